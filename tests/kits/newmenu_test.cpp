/*
 * Exercises the menu, dialog and toolbar kit on real Windows menus and windows. MakeIcon draws
 * icons with known pixels, which pass through an image list into a menu and are read back from the
 * item's bitmap to check colour and alpha. Further tests look up, change and remove items by
 * command, with lookups of item data staying in one menu while text changes reach submenus.
 * UpdateDialog records which update handlers run when a popup opens, both from sent messages and
 * from a tracked menu. The toolbar test loads buttons from a resource and switches them by command
 * id.
 */
#include "kits/newmenu.h"
#include "kits/newmenu_test_ids.h"
#include "menu_bitmaps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 16 x 16 icon: the left half opaque in `left` (ARGB; alpha 0 means "use the mask"), the
// right half transparent.
HICON MakeIcon(DWORD left) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 16;
    // A negative height makes the bitmap top-down, so px[y * 16 + x] counts rows from the top.
    bi.bmiHeader.biHeight = -16;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    DWORD* px = static_cast<DWORD*>(bits);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            px[y * 16 + x] = x < 8 ? left : 0;
    // Mask rows are WORD-aligned: 16 pixels = 2 bytes; 0 is opaque, 1 transparent.
    std::vector<BYTE> maskBits(32);
    for (int y = 0; y < 16; ++y) {
        // The first byte of a row covers x = 0 to 7, the opaque half; the second covers 8 to 15.
        maskBits[y * 2] = 0x00;
        maskBits[y * 2 + 1] = 0xFF;
    }
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, maskBits.data());
    ICONINFO info = {TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the originals remain ours to delete.
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

// The zeroed buffer gives an empty string when the menu has no such item. Submenus are searched
// too, since the lookup is by command.
CString ItemText(HMENU menu, UINT id) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, id, text, 128, MF_BYCOMMAND);
    return text;
}

class NewMenuTest : public testing::Test {
protected:
    void SetUp() override {
        // The list keeps no alpha channel at 24 bits, so transparency can come only from the mask.
        // Red is image 0 and blue image 1, which the tests count on.
        ASSERT_TRUE(m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4));
        HICON red = MakeIcon(0x00FF0000);
        HICON blue = MakeIcon(0x000000FF);
        ASSERT_EQ(m_images.Add(red), 0);
        ASSERT_EQ(m_images.Add(blue), 1);
        DestroyIcon(red);
        DestroyIcon(blue);
    }

    CImageList m_images;
};

TEST_F(NewMenuTest, IconsAreOwnCopiesWithTheMaskAsAlpha) {
    CNewMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 7000, L"Red", m_images, 0));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 7001, L"Blue", m_images, 1));
    ASSERT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 118, L"No icon", -1));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 119, L"Last list", 1));
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(MenuItemBitmap(menu, 118, FALSE), nullptr);
    ASSERT_NE(MenuItemBitmap(menu, 119, FALSE), nullptr) << "an index alone uses the last list";

    m_images.DeleteImageList(); // the menu keeps its own copies
    struct Case {
        UINT id;
        // The pixels went in with alpha 0; opaque by the mask, 0x00FF0000 must come out as
        // 0xFFFF0000.
        DWORD left;
    } cases[] = {{7000, 0xFFFF0000}, {7001, 0xFF0000FF}, {119, 0xFF0000FF}};
    for (const Case& c : cases) {
        HBITMAP bitmap = MenuItemBitmap(menu, c.id, FALSE);
        ASSERT_NE(bitmap, nullptr) << c.id;
        BITMAP bm = {};
        ASSERT_EQ(GetObjectW(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
        EXPECT_EQ(bm.bmWidth, 16);
        EXPECT_EQ(bm.bmHeight, 16);
        EXPECT_EQ(bm.bmBitsPixel, 32);
        const std::vector<DWORD> px = BitmapPixels(bitmap);
        EXPECT_EQ(px[5 * 16 + 2], c.left) << c.id;
        EXPECT_EQ(px[5 * 16 + 12], 0u) << "transparent, premultiplied";
    }
}

TEST(NewMenuAlphaTest, AnAlphaChannelIsKeptPremultiplied) {
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
    HICON icon = MakeIcon(0x80FF0000);
    ASSERT_EQ(images.Add(icon), 0);
    DestroyIcon(icon);
    HBITMAP bitmap = CNewMenu::MakeIconBitmap(images, 0);
    ASSERT_NE(bitmap, nullptr);
    const std::vector<DWORD> px = BitmapPixels(bitmap);
    // Alpha 0x80 is 128 of 255, so full red is scaled to 255 * 128 / 255 = 128: 0x80FF0000 becomes
    // 0x80800000.
    EXPECT_EQ(px[3 * 16 + 1], 0x80800000u);
    EXPECT_EQ(px[3 * 16 + 9], 0u);
    // A bitmap from MakeIconBitmap belongs to the caller, unlike the ones a menu keeps for its
    // items.
    DeleteObject(bitmap);
    EXPECT_EQ(CNewMenu::MakeIconBitmap(images, 1), nullptr) << "no such image";
    EXPECT_EQ(CNewMenu::MakeIconBitmap(nullptr, 0), nullptr);
}

// Item data is looked up in the one menu only. An item of that menu without data gives 0, while an
// id found elsewhere or nowhere gives -1, so the two cases stay apart.
TEST_F(NewMenuTest, ItemDataIsFoundByIdInTheMenuThatHoldsIt) {
    CNewMenu top, folder;
    ASSERT_TRUE(top.CreatePopupMenu());
    ASSERT_TRUE(folder.CreatePopupMenu());
    ASSERT_TRUE(top.AppendMenu(MF_STRING, 7000, L"String", m_images, 0));
    ASSERT_TRUE(folder.AppendMenu(MF_STRING, 7001, L"Inside", m_images, 0));
    ASSERT_TRUE(top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(folder.m_hMenu), L"Folder",
                               m_images, 1));
    ASSERT_TRUE(top.AppendMenu(MF_STRING, 7002, L"Plain", -1));

    const DWORD_PTR item = reinterpret_cast<DWORD_PTR>(&top) + 1; // any pointer-sized value
    EXPECT_TRUE(top.SetItemData(7000, item));
    EXPECT_TRUE(folder.SetItemData(7001, 77));
    EXPECT_FALSE(top.SetItemData(7001, 5)) << "the submenu's item is not the top menu's";
    EXPECT_FALSE(top.SetItemData(9999, 5));

    const DWORD_PTR none = static_cast<DWORD_PTR>(-1);
    struct Case {
        CNewMenu* menu;
        UINT id;
        DWORD_PTR data;
    } cases[] = {
        {&top, 7000, item},  {&top, 7001, none},    {&top, 7002, 0},       {&top, 9999, none},
        {&folder, 7001, 77}, {&folder, 7000, none}, {&folder, 7002, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.menu->GetItemData(c.id), c.data) << c.id;
    // The popup entry's own id (its handle) is no command.
    EXPECT_EQ(top.GetItemData(static_cast<UINT>(reinterpret_cast<UINT_PTR>(folder.m_hMenu))), none);
}

TEST_F(NewMenuTest, ItemsAreChangedByCommandAlsoInSubmenus) {
    CNewMenu top, folder, history;
    ASSERT_TRUE(top.CreatePopupMenu());
    ASSERT_TRUE(folder.CreatePopupMenu());
    ASSERT_TRUE(history.CreatePopupMenu());
    ASSERT_TRUE(folder.AppendMenu(MF_STRING, 32878, L"Mark", -1));
    ASSERT_TRUE(top.AppendMenu(MF_STRING, 7000, L"One", m_images, 0));
    ASSERT_TRUE(top.AppendMenu(MF_STRING, 7001, L"Two", m_images, 0));
    ASSERT_TRUE(top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(folder.m_hMenu), L"Folder"));

    // Text alone keeps the icon; text with an index replaces it; -1 takes it away.
    HBITMAP icon = MenuItemBitmap(top, 7000, FALSE);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(top.SetMenuText(7000, L"One\tEnter"));
    EXPECT_EQ(ItemText(top, 7000), L"One\tEnter");
    // The same handle, not just an equal picture: a text-only change must leave the bitmap in
    // place.
    EXPECT_EQ(MenuItemBitmap(top, 7000, FALSE), icon);
    EXPECT_TRUE(top.SetMenuText(7001, L"Two!", m_images, 1));
    // Index 2 is row 0, column 2, inside the blue half.
    EXPECT_EQ(BitmapPixels(MenuItemBitmap(top, 7001, FALSE))[2], 0xFF0000FFu);
    EXPECT_TRUE(top.SetMenuText(7001, L"Two!", nullptr, -1));
    EXPECT_EQ(MenuItemBitmap(top, 7001, FALSE), nullptr);
    // The item lives in `folder`; the call on `top` finds it through the submenu.
    EXPECT_TRUE(top.SetMenuText(32878, L"Mark &Bold"));
    EXPECT_EQ(ItemText(folder, 32878), L"Mark &Bold");
    EXPECT_FALSE(top.SetMenuText(4242, L"none"));

    // A popup inserted by position, as the history submenu is.
    ASSERT_TRUE(top.InsertMenu(0, MF_BYPOSITION | MF_POPUP,
                               reinterpret_cast<UINT_PTR>(history.m_hMenu), L"History", m_images,
                               1));
    EXPECT_EQ(GetSubMenu(top, 0), history.m_hMenu);
    // TRUE looks the entry up by position, since a popup entry has no command id to search for.
    EXPECT_NE(MenuItemBitmap(top, 0, TRUE), nullptr);
    EXPECT_EQ(GetMenuItemCount(top), 4);

    // Removing the popup's entry leaves the popup to its owner.
    EXPECT_TRUE(top.RemovePopup(history.m_hMenu));
    EXPECT_EQ(GetMenuItemCount(top), 3);
    EXPECT_TRUE(IsMenu(history.m_hMenu));
    // The entry is already gone, so a second removal has nothing to find.
    EXPECT_FALSE(top.RemovePopup(history.m_hMenu));

    EXPECT_TRUE(top.DeleteMenu(7001));
    EXPECT_EQ(GetMenuItemCount(top), 2);
    EXPECT_EQ(GetMenuState(top, 7001, MF_BYCOMMAND), static_cast<UINT>(-1));

    // Destroyed and made again, as the tray menu is rebuilt.
    EXPECT_TRUE(folder.DestroyMenu());
    // `folder` had to go first: it is still attached, and destroying `top` destroys attached
    // submenus with it, leaving `folder` with a dead handle.
    EXPECT_TRUE(top.DestroyMenu());
    EXPECT_EQ(top.m_hMenu, nullptr);
    ASSERT_TRUE(top.CreatePopupMenu());
    EXPECT_EQ(GetMenuItemCount(top), 0);
}

TEST(NewMenuResourceTest, LoadedMenuGivesItsPopupsAsKitMenus) {
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    EXPECT_FALSE(menu.LoadMenu(IDR_TEST_MENU)) << "already holds a menu";
    CNewMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // Repeated calls return the same object, so a pointer taken earlier stays usable.
    EXPECT_EQ(menu.GetSubMenu(0), popup);
    EXPECT_EQ(menu.GetSubMenu(1), nullptr);
    EXPECT_EQ(GetMenuItemCount(*popup), 5);
    // Text changes through the top menu reach the nested popup; the item data below does not cross
    // from popup to top.
    EXPECT_TRUE(menu.SetMenuText(ID_TEST_INNER, L"Deep"));
    EXPECT_EQ(ItemText(menu, ID_TEST_INNER), L"Deep");
    EXPECT_TRUE(popup->SetItemData(ID_TEST_SECOND, 12));
    EXPECT_EQ(menu.GetItemData(ID_TEST_SECOND), static_cast<DWORD_PTR>(-1));
    EXPECT_EQ(popup->GetItemData(ID_TEST_SECOND), 12u);
    CNewMenu missing;
    EXPECT_FALSE(missing.LoadMenu(4711));
}

// A kit dialog with update handlers that record their calls.
class UpdateDialog : public CNewDialog {
public:
    UpdateDialog() : CNewDialog(IDD_TEST_MENU_DIALOG) {}
    std::vector<UINT> m_calls;
    // Lets a test change the handler's answer between two openings of the same menu.
    bool m_bEnableSecond = true;

protected:
    void OnUpdateFirst(CCmdUI* pCmdUI) {
        m_calls.push_back(pCmdUI->m_nID);
        pCmdUI->Enable(FALSE);
    }
    void OnUpdateSecond(CCmdUI* pCmdUI) {
        m_calls.push_back(pCmdUI->m_nID);
        pCmdUI->Enable(m_bEnableSecond);
        pCmdUI->SetCheck(1);
        pCmdUI->SetText(L"Second (updated)");
    }
    void OnUpdateInner(CCmdUI* pCmdUI) { m_calls.push_back(pCmdUI->m_nID); }

    DECLARE_MESSAGE_MAP()
};

// ID_TEST_NO_HANDLER is left without an entry; the dialog test relies on that to see an untouched
// item.
BEGIN_MESSAGE_MAP(UpdateDialog, CNewDialog)
ON_UPDATE_COMMAND_UI(ID_TEST_FIRST, OnUpdateFirst)
ON_UPDATE_COMMAND_UI(ID_TEST_SECOND, OnUpdateSecond)
ON_UPDATE_COMMAND_UI(ID_TEST_INNER, OnUpdateInner)
END_MESSAGE_MAP()

void CALLBACK EndMenuSoon(HWND, UINT, UINT_PTR id, DWORD) {
    // With no window SetTimer picks a fresh id, passed in here. The timer would repeat, so it is
    // stopped at the first call.
    KillTimer(nullptr, id);
    EndMenu();
}

TEST(NewDialogTest, OpeningPopupRunsTheUpdateHandlersOfItsCommands) {
    UpdateDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_MENU_DIALOG));
    ASSERT_NE(dlg.GetMenu(), nullptr);
    ASSERT_NE(dlg.GetSystemMenu(), nullptr);
    EXPECT_EQ(dlg.GetMenu()->m_hMenu, GetMenu(dlg.m_hWnd));
    CNewMenu* popup = dlg.GetMenu()->GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    HMENU nested = GetSubMenu(*popup, 3);
    // Both start grayed: a handler must enable the first, while the second must be left alone.
    EnableMenuItem(*popup, ID_TEST_SECOND, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(*popup, ID_TEST_NO_HANDLER, MF_BYCOMMAND | MF_GRAYED);

    // The low word of lParam is the popup's position in its parent; the high word is nonzero for
    // the system menu.
    dlg.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), MAKELPARAM(0, 0));
    // ID_TEST_INNER is absent: it sits in the nested popup, whose items are updated when that
    // popup opens.
    EXPECT_EQ(dlg.m_calls, (std::vector<UINT>{ID_TEST_FIRST, ID_TEST_SECOND}));
    EXPECT_TRUE(GetMenuState(*popup, ID_TEST_FIRST, MF_BYCOMMAND) & MF_GRAYED);
    const UINT second = GetMenuState(*popup, ID_TEST_SECOND, MF_BYCOMMAND);
    EXPECT_FALSE(second & MF_GRAYED);
    EXPECT_TRUE(second & MF_CHECKED);
    EXPECT_EQ(ItemText(*popup, ID_TEST_SECOND), L"Second (updated)");
    EXPECT_TRUE(GetMenuState(*popup, ID_TEST_NO_HANDLER, MF_BYCOMMAND) & MF_GRAYED)
        << "an item without a handler keeps its state";

    dlg.m_calls.clear();
    dlg.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(nested), MAKELPARAM(3, 0));
    EXPECT_EQ(dlg.m_calls, (std::vector<UINT>{ID_TEST_INNER}));

    dlg.m_calls.clear();
    dlg.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), MAKELPARAM(0, 1));
    EXPECT_TRUE(dlg.m_calls.empty()) << "not for the system menu";

    // A tracked popup owned by the dialog asks the same handlers.
    dlg.m_calls.clear();
    dlg.m_bEnableSecond = false;
    SetForegroundWindow(dlg.m_hWnd);
    // Set before the menu is shown, because TrackPopupMenu does not return until the menu closes.
    // Its message loop delivers the timer, which ends it after about 100 ms.
    SetTimer(nullptr, 0, 100, EndMenuSoon);
    TrackPopupMenu(*popup, TPM_RETURNCMD, 10, 10, 0, dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_calls, (std::vector<UINT>{ID_TEST_FIRST, ID_TEST_SECOND}));
    // The flag is now false, so the item turns from enabled, as the sent message left it, to
    // grayed.
    EXPECT_TRUE(GetMenuState(*popup, ID_TEST_SECOND, MF_BYCOMMAND) & MF_GRAYED);

    dlg.DestroyWindow();
    EXPECT_EQ(dlg.GetMenu(), nullptr);
}

TEST(NewToolBarTest, ButtonsComeFromTheResourceAndAreEnabledByCommand) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"toolbar test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                nullptr, nullptr));
    CNewToolBar bar;
    ASSERT_TRUE(bar.Create(&parent));
    EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(CNewToolBar::kDefaultId));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
    // Separators count as buttons. Index 1 is one, so the second command is at index 2 yet uses
    // image 1.
    EXPECT_EQ(bar.SendMessage(TB_BUTTONCOUNT), 5);
    TBBUTTON button = {};
    bar.SendMessage(TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&button));
    EXPECT_TRUE(button.fsStyle & BTNS_SEP);
    bar.SendMessage(TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(button.idCommand, ID_TEST_SECOND);
    EXPECT_EQ(button.iBitmap, 1) << "separators take no image";

    EXPECT_TRUE(bar.IsButtonEnabled(ID_TEST_FIRST));
    EXPECT_TRUE(bar.EnableButton(ID_TEST_FIRST, false));
    EXPECT_FALSE(bar.IsButtonEnabled(ID_TEST_FIRST));
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TEST_SECOND));
    EXPECT_TRUE(bar.EnableButton(ID_TEST_FIRST, true));
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TEST_FIRST));
    // An unknown command reads as disabled, not as an error.
    EXPECT_FALSE(bar.IsButtonEnabled(4242));

    CNewToolBar other;
    ASSERT_TRUE(other.Create(&parent, WS_CHILD | TBSTYLE_FLAT, 5));
    EXPECT_FALSE(other.LoadToolBar(4711));
}

} // namespace

#include "engine/engine_globals.h"
#include "menu_bitmaps.h"
#include "seldlg_fixture.h"
#include "settings/globals.h"

#include <cstring>
#include <string>

namespace {

using Lines = std::vector<CString>;

// What a timer saw of the popup menu it closed.
struct MenuWatch {
    bool seen = false;
    RECT rect = {};
    UINT clipHistoryState = 0;
    HMENU trayMenu = nullptr;
};
MenuWatch g_watch;

// Runs inside the menu's own loop: notes the open popup and ends the menu.
void CALLBACK CloseMenuTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup && IsWindowVisible(popup)) {
        g_watch.seen = true;
        GetWindowRect(popup, &g_watch.rect);
        if (g_watch.trayMenu)
            g_watch.clipHistoryState =
                GetMenuState(g_watch.trayMenu, ID_TOGGLE_CLIP_HISTORY, MF_BYCOMMAND);
        EndMenu();
    }
    // Until the menu has come up; a call that shows none kills the timer itself.
    (void)id;
}

// The dialog against the tree: folder A (a1, a2), empty folder B, string c, an RTF string r
// and two clipboard-history entries h1 and h2.
class SelDlgMenusTest : public SelDlgFixture {
protected:
    void Start(const CString& mainLines = CString()) {
        if (!mainLines.IsEmpty())
            WriteSettings(L"[Main]\r\n" + mainLines);
        StartDialog();
        ExecuteOnCommon(L"DELETE FROM common;");
        PutCommonRows(CommonDb(), {
                                      L"100,0,1,0,'A',''",
                                      L"101,100,1,2,'a1','one'",
                                      L"102,100,2,2,'a2','two'",
                                      L"103,0,2,0,'B',''",
                                      L"104,0,3,2,'c','three'",
                                  });
        ClipboardEntryList none;
        tree().AddHistoryItem(L"h1", none);
        tree().AddHistoryItem(L"h2", none);
        m_dlg->BuildTree();
        // What the next display does with the menu the rebuild left stale.
        ASSERT_TRUE(m_dlg->m_bTrayMenuStale);
        m_dlg->BuildTrayMenu(nullptr, nullptr);
    }

    void AddRtfString() {
        PutCommonRows(CommonDb(), {L"105,0,4,1,'r','{\\rtf1 rich}'"});
        m_dlg->BuildTree();
    }

    // The image-list index whose pixels the item's icon shows: "" for m_imageList, "m" for
    // m_menuImageList (searched first when asked), "none" without icon, "?" for another one.
    CString IconOf(HMENU menu, int position, bool menuImagesFirst) {
        HBITMAP bitmap = MenuItemBitmap(menu, static_cast<UINT>(position), TRUE);
        if (!bitmap)
            return L"none";
        const std::vector<DWORD> pixels = BitmapPixels(bitmap);
        struct List {
            HIMAGELIST list;
            const wchar_t* prefix;
        };
        std::vector<List> lists = {{m_dlg->m_imageList, L""}};
        if (menuImagesFirst)
            lists.insert(lists.begin(), {m_dlg->m_menuImageList, L"m"});
        for (const List& l : lists) {
            for (int i = 0; i < ImageList_GetImageCount(l.list) && i < 6; ++i) {
                HBITMAP candidate = CNewMenu::MakeIconBitmap(l.list, i);
                const bool same = BitmapPixels(candidate) == pixels;
                DeleteObject(candidate);
                if (same) {
                    CString name = l.prefix;
                    name.AppendFormat(L"%d", i);
                    return name;
                }
            }
        }
        return L"?";
    }

    // Every entry as "path id [icon]", submenus as "name/..." before their entries;
    // separators as "-". A command entry whose item data is not the tree item of its name
    // is marked "<data>".
    Lines Describe(HMENU menu, bool menuImagesFirst = false, const CString& prefix = CString()) {
        Lines lines;
        for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
            wchar_t text[256] = {};
            MENUITEMINFOW info = {};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
            info.dwTypeData = text;
            info.cch = 255;
            GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
            if (info.fType & MFT_SEPARATOR) {
                lines.push_back(L"-");
                continue;
            }
            const CString name = prefix + text;
            const CString icon = L" [" + IconOf(menu, i, menuImagesFirst) + L"]";
            if (info.hSubMenu) {
                lines.push_back(name + L"/" + icon);
                for (const CString& line : Describe(info.hSubMenu, menuImagesFirst, name + L"/"))
                    lines.push_back(line);
                continue;
            }
            CString line = name;
            line.AppendFormat(L" %u", info.wID);
            line += icon;
            if (info.wID >= ID_TRAY_FIRST_STRING && info.wID <= ID_TRAY_LAST_STRING) {
                HTREEITEM item = reinterpret_cast<HTREEITEM>(info.dwItemData);
                if (!item || tree().GetItemText(item) != text)
                    line += L" <data>";
            }
            lines.push_back(line);
        }
        return lines;
    }

    Lines TrayMenu() { return Describe(m_dlg->m_trayMenu); }

    // Runs a call that may track a popup menu; the timer closes the menu as soon as it shows.
    template <typename Call> void WithMenuClosed(Call call) {
        g_watch = MenuWatch{};
        g_watch.trayMenu = m_dlg->m_trayMenu;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseMenuTimer);
        call();
        KillTimer(nullptr, timer);
    }

    const Lines kServiceItems = {L"-", L"Open Main Window 119 [1]",
                                 L"Open String Selection Dialog Box 118 [none]",
                                 L"&Enable Clipboard History 117 [none]", L"Exit 32792 [0]"};

    static Lines Join(Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(SelDlgMenusTest, TrayMenuHoldsTheTreeWithIdsInWalkOrder) {
    Start(L"UseVistaClipboardAPI=1\r\n");
    ASSERT_TRUE(g_bUseVistaClipboardAPI) << "the format listener is in use";
    // Built from the tree; the history comes with the first display.
    EXPECT_FALSE(m_dlg->m_bTrayMenuStale);
    EXPECT_EQ(TrayMenu(),
              Join({L"A/ [3]", L"A/a1 7000 [4]", L"A/a2 7001 [4]", L"B 7002 [3]", L"c 7003 [4]"},
                   kServiceItems));
    EXPECT_EQ(m_dlg->m_nTrayTopCount, 3);
    EXPECT_EQ(m_dlg->m_nLastTrayCmd, 7003);

    m_dlg->BuildClipHistoryMenu();
    EXPECT_EQ(TrayMenu(), Join({L"A/ [3]", L"A/a1 7000 [4]", L"A/a2 7001 [4]", L"B 7002 [3]",
                                L"c 7003 [4]", L"Clipboard history/ [2]",
                                L"Clipboard history/h1 7004 [4]", L"Clipboard history/h2 7005 [4]"},
                               kServiceItems));
    EXPECT_EQ(GetMenuDefaultItem(m_dlg->m_trayMenu, FALSE, 0), ID_OPEN_MAIN_WINDOW);
    RECT rect = m_dlg->m_trayMenu.GetMenuRect();
    EXPECT_EQ(rect.left, 500);
    EXPECT_EQ(rect.bottom, 500);
    StopDialog();
}

TEST_F(SelDlgMenusTest, HistorySubmenuReusesItsIdsOnEveryDisplay) {
    Start();
    for (int display = 0; display < 3; ++display) {
        m_dlg->BuildClipHistoryMenu();
        EXPECT_EQ(m_dlg->m_nLastTrayCmd, 7005) << display;
    }
    ClipboardEntryList none;
    tree().AddHistoryItem(L"h3", none);
    m_dlg->BuildClipHistoryMenu();
    const Lines menu = TrayMenu();
    const Lines history(menu.begin() + 5, menu.begin() + 9);
    EXPECT_EQ(history, (Lines{L"Clipboard history/ [2]", L"Clipboard history/h1 7004 [4]",
                              L"Clipboard history/h2 7005 [4]", L"Clipboard history/h3 7006 [4]"}));
    EXPECT_EQ(menu.size(), 9 + kServiceItems.size()) << "one history submenu only";
    StopDialog();
}

TEST_F(SelDlgMenusTest, ClipHistoryOnTopPutsTheHistorySubmenuFirst) {
    Start(L"ClipHistoryOnTop=1\r\n");
    m_dlg->BuildClipHistoryMenu();
    const Lines menu = TrayMenu();
    ASSERT_GE(menu.size(), 4u);
    EXPECT_EQ(Lines(menu.begin(), menu.begin() + 4),
              (Lines{L"Clipboard history/ [2]", L"Clipboard history/h1 7004 [4]",
                     L"Clipboard history/h2 7005 [4]", L"A/ [3]"}));
    StopDialog();
}

TEST_F(SelDlgMenusTest, ReconnectOnlyWhileTheViewerChainIsInUse) {
    struct Case {
        const wchar_t* lines;
        bool reconnect;
    } cases[] = {{L"UseVistaClipboardAPI=1\r\n", false}, {L"UseVistaClipboardAPI=0\r\n", true}};
    for (const Case& c : cases) {
        Start(c.lines);
        const Lines menu = TrayMenu();
        const Lines tail(menu.end() - 3, menu.end());
        if (c.reconnect)
            EXPECT_EQ(tail, (Lines{L"&Enable Clipboard History 117 [none]",
                                   L"Reconnect to Clipboard 120 [none]", L"Exit 32792 [0]"}));
        else
            EXPECT_EQ(tail, (Lines{L"Open String Selection Dialog Box 118 [none]",
                                   L"&Enable Clipboard History 117 [none]", L"Exit 32792 [0]"}));
        StopDialog();
    }
}

TEST_F(SelDlgMenusTest, SearchLeavesTheTrayMenuToTheNextDisplay) {
    Start();
    m_dlg->m_editSearch.SetWindowText(L"a1");
    ASSERT_TRUE(m_dlg->m_bSearchMode);
    EXPECT_TRUE(m_dlg->m_bTrayMenuStale);
    EXPECT_EQ(TrayMenu().size(), 5 + kServiceItems.size()) << "the old menu stays until shown";

    WithMenuClosed([&] { m_dlg->ShowTrayMenu(); });
    EXPECT_TRUE(g_watch.seen);
    EXPECT_FALSE(m_dlg->m_bTrayMenuStale);
    // The filtered tree, without history; the new menu carries the history's check mark.
    EXPECT_EQ(TrayMenu(), Join({L"A/ [3]", L"A/a1 7000 [4]"}, kServiceItems));
    EXPECT_TRUE(GetMenuState(m_dlg->m_trayMenu, ID_TOGGLE_CLIP_HISTORY, MF_BYCOMMAND) & MF_CHECKED);
    StopDialog();
}

TEST_F(SelDlgMenusTest, ShowingTheTrayMenuAddsTheHistoryAndTheCheckMark) {
    struct Case {
        const wchar_t* lines;
        bool checked;
        const wchar_t* afterStrings; // the entry after c
    } cases[] = {
        {L"NeedClipHistory=1\r\n", true, L"Clipboard history/ [2]"},
        // Without history there is no folder for the entries.
        {L"NeedClipHistory=0\r\n", false, L"-"},
    };
    for (const Case& c : cases) {
        Start(c.lines);
        WithMenuClosed([&] { m_dlg->ShowTrayMenu(); });
        EXPECT_TRUE(g_watch.seen) << c.lines;
        EXPECT_EQ((g_watch.clipHistoryState & MF_CHECKED) != 0, c.checked) << c.lines;
        const Lines menu = TrayMenu();
        ASSERT_GT(menu.size(), 5u);
        EXPECT_EQ(menu[5].ToUtf8(), CString(c.afterStrings).ToUtf8()) << c.lines;
        StopDialog();
    }
}

TEST_F(SelDlgMenusTest, EntriesWithoutAStringToPasteDoNothing) {
    Start();
    m_dlg->BuildClipHistoryMenu();
    g_hLastPastedItem = nullptr;
    const int inserts = g_nInsertCount;
    const int clipInserts = g_nClipInsertCount;
    // The empty folder B, an id that no entry has, and a history entry deleted after the menu
    // was built (its handle may already belong to the entry that replaced it).
    HTREEITEM h1 = Find(L"h1");
    ASSERT_NE(h1, nullptr);
    tree().DeleteItem(h1);
    ClipboardEntryList none;
    tree().AddHistoryItem(L"h3", none);
    for (UINT id : {7002u, 7999u, 7004u}) {
        m_dlg->SendMessage(WM_COMMAND, id, 0);
        EXPECT_EQ(g_hLastPastedItem, nullptr) << id;
        EXPECT_EQ(g_nInsertCount, inserts) << id;
        EXPECT_EQ(g_nClipInsertCount, clipInserts) << id;
        EXPECT_FALSE(m_dlg->m_bInPaste) << id;
    }
    StopDialog();
}

TEST_F(SelDlgMenusTest, ContextMenuCarriesTextsHintsAndIcons) {
    Start();
    HMENU popup = GetSubMenu(m_dlg->m_contextMenu, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(
        Describe(popup, true),
        (Lines{L"&Paste\tEnter 32854 [m1]", L"&Copy\tCtrl+C 32855 [m0]", L"-",
               L"Paste &as plain text 32853 [none]", L"Copy a&s plain text 32856 [none]", L"-",
               L"Open in &template viewer\tF8 32857 [none]",
               L"Switch &hot key label mode\tF3 32858 [none]", L"Open main window\tF4 119 [1]"}));
    EXPECT_EQ(GetMenuDefaultItem(popup, FALSE, 0), ID_CONTEXT_PASTE);
    StopDialog();
}

TEST_F(SelDlgMenusTest, ContextMenuEnablesWhatFitsTheSelectedItem) {
    Start();
    AddRtfString();
    HMENU popup = GetSubMenu(m_dlg->m_contextMenu, 0);
    const UINT ids[] = {ID_CONTEXT_PASTE,      ID_CONTEXT_COPY,         ID_PASTE_AS_PLAIN_TEXT,
                        ID_COPY_AS_PLAIN_TEXT, ID_OPEN_TEMPLATE_VIEWER, ID_SWITCH_LABEL_MODE,
                        ID_OPEN_MAIN_WINDOW};
    struct Case {
        const wchar_t* item;
        std::string enabled; // one letter per id above
    } cases[] = {
        {L"A", "-----++"}, {L"Clipboard history", "-----++"}, {L"h1", "++++-++"}, {L"c", "++--+++"},
        {L"r", "++--+++"},
    };
    for (const Case& c : cases) {
        HTREEITEM item = Find(c.item);
        ASSERT_NE(item, nullptr) << CString(c.item).ToUtf8();
        tree().SelectItem(item);
        // What the menu loop sends when the popup opens.
        m_dlg->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        std::string enabled;
        for (UINT id : ids)
            enabled += (GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED) ? '-' : '+';
        EXPECT_EQ(enabled, c.enabled) << CString(c.item).ToUtf8();
    }
    StopDialog();
}

TEST_F(SelDlgMenusTest, ContextMenuComesUpOnlyForAnItem) {
    Start();
    HTREEITEM c = Find(L"c");
    ASSERT_NE(c, nullptr);
    tree().SelectItem(Find(L"A"));
    RECT row = {};
    memcpy(&row, &c, sizeof(c)); // TVM_GETITEMRECT takes the item in the rectangle
    ASSERT_TRUE(tree().SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row)));
    POINT onC = {row.left + 2, (row.top + row.bottom) / 2};
    ClientToScreen(tree(), &onC);
    RECT client = {};
    GetClientRect(tree(), &client);
    POINT empty = {client.left + 5, client.bottom - 5};
    ClientToScreen(tree(), &empty);
    const LPARAM treeWnd = reinterpret_cast<LPARAM>(tree().GetSafeHwnd());

    // Empty space: no menu, the selection stays.
    WithMenuClosed([&] {
        m_dlg->SendMessage(WM_CONTEXTMENU, static_cast<WPARAM>(treeWnd),
                           MAKELPARAM(empty.x, empty.y));
    });
    EXPECT_FALSE(g_watch.seen);
    EXPECT_EQ(tree().GetSelectedItem(), Find(L"A"));

    // On an item: it becomes the selection and the menu opens at the pointer.
    WithMenuClosed([&] {
        m_dlg->SendMessage(WM_CONTEXTMENU, static_cast<WPARAM>(treeWnd), MAKELPARAM(onC.x, onC.y));
    });
    EXPECT_TRUE(g_watch.seen);
    EXPECT_EQ(tree().GetSelectedItem(), c);
    EXPECT_EQ(g_watch.rect.left, onC.x);
    EXPECT_EQ(g_watch.rect.top, onC.y);

    // The menu key: for the selected item, which stays selected.
    tree().SelectItem(Find(L"a1"));
    WithMenuClosed([&] { m_dlg->SendMessage(WM_CONTEXTMENU, static_cast<WPARAM>(treeWnd), -1); });
    EXPECT_TRUE(g_watch.seen);
    EXPECT_EQ(tree().GetSelectedItem(), Find(L"a1"));

    // Another window's context menu is not the tree's.
    WithMenuClosed([&] {
        m_dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_dlg->GetSafeHwnd()),
                           MAKELPARAM(onC.x, onC.y));
    });
    EXPECT_FALSE(g_watch.seen);
    StopDialog();
}

TEST_F(SelDlgMenusTest, EachCommandRunsOnce) {
    Start(L"LabelMode=2\r\nNeedClipHistory=1\r\n");
    // Each of these would undo itself if it ran twice.
    m_dlg->SendMessage(WM_COMMAND, ID_SWITCH_LABEL_MODE, 0);
    EXPECT_EQ(g_nLabelMode, 0);
    m_dlg->SendMessage(WM_COMMAND, ID_TOGGLE_CLIP_HISTORY, 0);
    EXPECT_FALSE(g_bNeedClipHistory);
    m_dlg->SendMessage(WM_COMMAND, ID_TOGGLE_CLIP_HISTORY, 0);
    EXPECT_TRUE(g_bNeedClipHistory);

    // The search buttons go through the dialog's own routing.
    m_dlg->m_editSearch.SetWindowText(L"a1");
    ASSERT_TRUE(m_dlg->m_bSearchMode);
    m_dlg->SendMessage(WM_COMMAND, ID_SELDLG_CLEAR_SEARCH, 0);
    EXPECT_FALSE(m_dlg->m_bSearchMode);
    EXPECT_EQ(m_dlg->m_editSearch.GetWindowText(), L"");
    StopDialog();
}

} // namespace

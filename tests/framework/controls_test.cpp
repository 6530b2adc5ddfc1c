// Control wrappers against the real controls: the tree view's texts, data and navigation,
// the rich edit's limits and streams; wrappers never destroy their controls.
#include "framework/controls.h"
#include "framework/imagelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Each test gets a fresh visible popup as the parent of its controls. The wrappers are locals of
// the test body, so they go away before TearDown does its work.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, L"controls", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                                      300, nullptr, nullptr));
    }
    // Destroying the parent destroys its child windows too, so no test has to destroy its controls
    // itself.
    void TearDown() override { m_parent.DestroyWindow(); }
    // For a child window the menu parameter carries the control id, here 100 for each control made
    // this way.
    HWND CreateChild(const wchar_t* className, DWORD style) {
        return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 280, 280,
                               m_parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100)),
                               GetModuleHandleW(nullptr), nullptr);
    }
    CWnd m_parent;
};

TEST_F(ControlsTest, TreeItemsKeepLongTextsPointerDataAndTheirPlace) {
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Attach(CreateChild(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES)));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
    // Add returns the index of the new image. The indices 0 and 1 checked here are the image
    // numbers given to InsertItem below.
    EXPECT_EQ(images.Add(LoadIconW(nullptr, IDI_APPLICATION)), 0);
    EXPECT_EQ(images.Add(LoadIconW(nullptr, IDI_QUESTION)), 1);
    tree.SetImageList(images, TVSIL_NORMAL);

    // A thousand characters would be cut by a small fixed buffer, so GetItemText has to return the
    // whole text to pass.
    const std::wstring longText(1000, L'x');
    HTREEITEM folder = tree.InsertItem(L"folder", 0, 1);
    HTREEITEM first = tree.InsertItem(longText.c_str(), 1, 0, folder);
    HTREEITEM second = tree.InsertItem(L"second", 0, 0, folder);
    ASSERT_TRUE(folder && first && second);
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_EQ(tree.GetItemText(first).str(), longText);
    EXPECT_EQ(tree.GetItemText(second), L"second");
    EXPECT_TRUE(tree.SetItemText(second, L"renamed"));
    EXPECT_EQ(tree.GetItemText(second), L"renamed");

    // Item data is pointer-sized.
    const DWORD_PTR data = reinterpret_cast<DWORD_PTR>(&tree) | 1;
    // On a 64-bit build an address can need more than 32 bits, so a wrapper that narrowed the data
    // to a DWORD could return another value.
    EXPECT_TRUE(tree.SetItemData(second, data));
    EXPECT_EQ(tree.GetItemData(second), data);

    EXPECT_EQ(tree.GetRootItem(), folder);
    EXPECT_EQ(tree.GetChildItem(folder), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), second);
    EXPECT_EQ(tree.GetPrevSiblingItem(second), first);
    EXPECT_EQ(tree.GetParentItem(second), folder);
    EXPECT_TRUE(tree.ItemHasChildren(folder));
    EXPECT_FALSE(tree.ItemHasChildren(first));
    int image = -1, selected = -1;
    // The item was inserted with image 1 and selected image 0, so the two results would differ
    // from the expected ones if they were swapped. The start values of -1 match neither.
    EXPECT_TRUE(tree.GetItemImage(first, image, selected));
    EXPECT_EQ(image, 1);
    EXPECT_EQ(selected, 0);

    EXPECT_TRUE(tree.SetItemState(second, TVIS_BOLD, TVIS_BOLD));
    EXPECT_EQ(tree.GetItemState(second, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
    EXPECT_EQ(tree.GetItemState(second, TVIS_EXPANDED), 0u); // masked

    // The control gives no rectangle for an item under a collapsed parent, so the folder is opened
    // before GetItemRect is called.
    tree.Expand(folder, TVE_EXPAND);
    EXPECT_TRUE(tree.SelectItem(second));
    EXPECT_EQ(tree.GetSelectedItem(), second);
    RECT rect = {};
    // TRUE asks for the rectangle of the text alone, not of the whole row, so its centre lies on
    // the label and the hit test below must find the item.
    ASSERT_TRUE(tree.GetItemRect(second, &rect, TRUE));
    EXPECT_GT(rect.right, rect.left);
    UINT flags = 0;
    EXPECT_EQ(
        tree.HitTest(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, &flags),
        second);
    // TVHT_ONITEM combines several bits (icon, label, state icon) and a hit sets just one of them,
    // so the test is for a common bit, not for equality.
    EXPECT_NE(flags & TVHT_ONITEM, 0u);

    // With the first child gone its sibling must move up to be the folder's first child.
    EXPECT_TRUE(tree.DeleteItem(first));
    EXPECT_EQ(tree.GetChildItem(folder), second);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
}

// Stream-in callback: the cookie is the address of the source string. Each call hands out at most
// size bytes and erases them from the front, so the next call goes on where this one ended. The 29
// bytes of RTF below fit one large buffer; the call after that finds an empty string and reports 0
// bytes read, which ends the stream.
DWORD CALLBACK ReadFromString(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
    std::string& source = *reinterpret_cast<std::string*>(cookie);
    const LONG n = std::min<LONG>(size, static_cast<LONG>(source.size()));
    memcpy(buffer, source.data(), n);
    source.erase(0, n);
    *read = n;
    return 0;
}

// Stream-out callback: the text can arrive in several pieces, so each is appended. Reporting the
// full size as written and returning 0 tells the control to continue.
DWORD CALLBACK WriteToString(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* written) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<char*>(buffer), size);
    *written = size;
    return 0;
}

TEST_F(ControlsTest, RichEditIsVersionTwoWithLimitsAndStreams) {
    // The handle is declared outside the inner block so that it can still be checked after the
    // wrapper's destructor has run.
    HWND hWnd;
    {
        CRichEditCtrl edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{0, 0, 200, 100},
                                &m_parent, 200));
        hWnd = edit;
        wchar_t className[64] = {};
        GetClassNameW(edit, className, 64);
        EXPECT_STREQ(className, L"RichEdit20W");

        edit.LimitText(100000); // beyond the 64K of EM_LIMITTEXT
        EXPECT_EQ(edit.GetLimitText(), 100000);

        std::string rtf = "{\\rtf1\\ansi hello {\\b world}}";
        // The control passes the first field back to the callback as its cookie, so the string
        // must live until StreamIn returns. The second field is the error code, 0 at the start.
        EDITSTREAM in = {reinterpret_cast<DWORD_PTR>(&rtf), 0, ReadFromString};
        edit.StreamIn(SF_RTF, in);
        // Only the text counts: "hello " gives 6 and "world" 5. The blanks after \ansi and \b end
        // those control words and are not text.
        EXPECT_EQ(edit.GetTextLength(), 11);
        EXPECT_EQ(edit.GetTextLengthEx(GTL_NUMCHARS), 11);

        // The end position is exclusive, so 6 to 11 covers exactly "world", which ReplaceSel then
        // turns into "there".
        edit.SetSel(6, 11);
        long start = 0, end = 0;
        edit.GetSel(start, end);
        EXPECT_EQ(start, 6);
        EXPECT_EQ(end, 11);
        edit.ReplaceSel(L"there");
        std::string text;
        EDITSTREAM out = {reinterpret_cast<DWORD_PTR>(&text), 0, WriteToString};
        edit.StreamOut(SF_TEXT, out);
        EXPECT_EQ(text, "hello there");
        EXPECT_TRUE(edit.GetModify());
        edit.SetModify(FALSE);
        EXPECT_FALSE(edit.GetModify());
    }
    EXPECT_TRUE(IsWindow(hWnd)); // the wrapper left its control to the parent
}

TEST_F(ControlsTest, HotKeyControlKeepsTheExtendedFlagApartFromTheModifiers) {
    CHotKeyCtrl hotKey;
    ASSERT_TRUE(hotKey.Attach(CreateChild(HOTKEY_CLASSW, 0)));
    struct Case {
        WORD key;
        WORD modifiers;
        bool extended;
    };
    const Case cases[] = {
        {'U', HOTKEYF_CONTROL | HOTKEYF_ALT, false},
        {VK_RIGHT, HOTKEYF_CONTROL, true},
        {VK_INSERT, HOTKEYF_SHIFT | HOTKEYF_CONTROL, true},
        {VK_F9, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The key and its flag go in separately; the raw message and then the wrapper are used to
        // read them back.
        hotKey.SetHotKey(c.key, c.modifiers, c.extended);
        // The control itself holds the flag in its modifier byte.
        const LRESULT raw = hotKey.SendMessage(HKM_GETHOTKEY);
        // HKM_GETHOTKEY returns the key in the low byte and the modifiers in the high byte of the
        // low word. VK_RIGHT (0x27) with Ctrl (2) and the extended flag (8) reads as 0x0A27.
        EXPECT_EQ((HIBYTE(LOWORD(raw)) & HOTKEYF_EXT) != 0, c.extended);
        WORD key = 0, modifiers = 0xFF;
        // The outputs start with values that differ from the expected ones, so the checks pass
        // only if GetHotKey writes them.
        bool extended = !c.extended;
        hotKey.GetHotKey(key, modifiers, &extended);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(modifiers, c.modifiers);
        EXPECT_EQ(extended, c.extended);
        // Without the third argument the caller does not learn of the flag, but it must still be
        // kept out of the modifiers.
        hotKey.GetHotKey(key, modifiers);
        EXPECT_EQ(modifiers & HOTKEYF_EXT, 0);
    }
    // A flag passed among the modifiers is not taken for a modifier either.
    hotKey.SetHotKey(VK_HOME, HOTKEYF_ALT | HOTKEYF_EXT);
    WORD key = 0, modifiers = 0;
    bool extended = true;
    hotKey.GetHotKey(key, modifiers, &extended);
    EXPECT_EQ(modifiers, HOTKEYF_ALT);
    EXPECT_FALSE(extended);
}

TEST_F(ControlsTest, SpinButtonKeepsItsPositionInRangeAndShowsItInTheBuddy) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_NUMBER, 0, 0, 60, 20,
                                m_parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    CSpinButtonCtrl spin;
    // UDS_SETBUDDYINT makes the control write its position into the buddy as text and read it back
    // from there, which is why the test can set the position through the edit.
    ASSERT_TRUE(spin.Attach(CreateChild(UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ARROWKEYS)));
    spin.SetBuddy(edit);
    EXPECT_EQ(spin.GetBuddy(), edit);
    spin.SetRange32(1, 500);
    int lower = 0, upper = 0;
    spin.GetRange32(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 500);
    spin.SetPos32(42);
    wchar_t text[16] = {};
    GetWindowTextW(edit, text, 16);
    EXPECT_STREQ(text, L"42");
    SetWindowTextW(edit, L"77");
    // Starts as TRUE so that the check for FALSE shows that GetPos32 wrote it.
    BOOL error = TRUE;
    EXPECT_EQ(spin.GetPos32(&error), 77);
    EXPECT_FALSE(error);
    // 9999 lies above the upper limit of 500, so the position is reported with an error. The value
    // returned in that case is not checked.
    SetWindowTextW(edit, L"9999");
    spin.GetPos32(&error);
    EXPECT_TRUE(error);
}

TEST_F(ControlsTest, FontComboBoxListsTheInstalledFacesOnce) {
    const std::vector<CString> faces = InstalledFontFaces();
    ASSERT_FALSE(faces.empty());
    // Strictly ascending order without regard to case proves sorting and uniqueness at once: two
    // equal neighbours would compare as 0 and fail.
    for (size_t i = 1; i < faces.size(); ++i)
        EXPECT_LT(faces[i - 1].CompareNoCase(faces[i]), 0) << faces[i].ToUtf8();
    // GDI lists the vertical variants of fonts under names that begin with @; they must be left
    // out.
    for (const CString& face : faces)
        EXPECT_NE(face[0], L'@');
    CFontComboBox combo;
    ASSERT_TRUE(combo.Attach(CreateChild(WC_COMBOBOXW, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL)));
    // One entry is there before the fill. Whether or not it is also an installed face, it must
    // stay single, hence the upper bound on added and the count of added + 1.
    combo.AddString(L"MS Shell Dlg 2");
    const int added = combo.FillWithInstalledFonts();
    EXPECT_GT(added, 0);
    EXPECT_LE(added, static_cast<int>(faces.size()));
    EXPECT_EQ(combo.GetCount(), added + 1);
    EXPECT_NE(combo.FindStringExact(-1, faces.front()), CB_ERR);
    EXPECT_EQ(combo.FillWithInstalledFonts(), 0); // nothing twice
}

TEST_F(ControlsTest, TreeCheckBoxesRoundTrip) {
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Attach(CreateChild(WC_TREEVIEWW, TVS_CHECKBOXES)));
    HTREEITEM first = tree.InsertItem(L"one", 0, 0);
    HTREEITEM second = tree.InsertItem(L"two", 0, 0);
    EXPECT_FALSE(tree.GetCheck(first));
    // SetCheck checks the item when its second argument is omitted. The other item is read again
    // to show that the state belongs to one item only.
    EXPECT_TRUE(tree.SetCheck(second));
    EXPECT_TRUE(tree.GetCheck(second));
    EXPECT_FALSE(tree.GetCheck(first));
    tree.SetCheck(second, FALSE);
    EXPECT_FALSE(tree.GetCheck(second));
}
} // namespace

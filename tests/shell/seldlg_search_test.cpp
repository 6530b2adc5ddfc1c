/*
 * Drives a hidden String Selection dialog through its search box, tooltip, tree font and caption
 * row, and compares what the windows then hold. A dialog test calls Start first, which runs the
 * real start-up, adds rows to the common database and rebuilds the tree; the test then sends
 * commands or calls the dialog directly and reads the result back. Nothing waits for a message
 * loop, because the calls return when their work is done. Settings reach the dialog through the
 * settings file, at start-up or when a method rereads them. The ToolTipText tests need no dialog.
 */
#include "kits/clipboard_format_entry.h"
#include "seldlg_fixture.h"
#include "settings/globals.h"
#include "settings/settings_file.h"

#include <algorithm>
#include <string>

namespace {

using Names = std::vector<CString>;

// The dialog against a common database with a folder of strings whose names and texts carry
// non-ASCII capitals, and a clipboard-history entry.
class SelDlgSearchTest : public SelDlgFixture {
protected:
    // The settings must be written before StartDialog, since start-up reads them. The rows go in
    // afterwards through a connection of their own, so the tree shows them only after BuildTree.
    void Start(const CString& mainLines = CString()) {
        if (!mainLines.IsEmpty())
            WriteSettings(L"[Main]\r\n" + mainLines);
        StartDialog();
        PutCommonRows(CommonDb(), {
                                      L"100,0,2,0,'Notes',''",
                                      L"101,100,1,2,'\x00C4rger im B\x00FCro','one'",
                                      L"102,100,2,2,'Plain','mit \x00D6L drin'",
                                      L"103,0,3,2,'Other','nothing'",
                                  });
        ClipboardEntryList none;
        tree().AddHistoryItem(L"kept entry", none);
        m_dlg->BuildTree();
    }

    // Every item as "name" or "parent/name", depth first.
    Names Items() {
        Names names;
        Walk(tree().GetRootItem(), CString(), names);
        return names;
    }
    // Takes siblings in a loop and children by recursion, handing the path down as prefix: "Notes"
    // passes "Notes/" and its child becomes "Notes/Plain". An empty tree has a null root and
    // yields no names.
    void Walk(HTREEITEM item, const CString& prefix, Names& names) {
        for (; item; item = tree().GetNextSiblingItem(item)) {
            const CString name = prefix + tree().GetItemText(item);
            names.push_back(name);
            Walk(tree().GetChildItem(item), name + L"/", names);
        }
    }

    CString SearchText() { return m_dlg->m_editSearch.GetWindowText(); }
    bool ClearButtonEnabled() { return m_dlg->m_searchToolbar.IsButtonEnabled(0); }
    // A zero high word and a zero lParam make this look like a menu command. SendMessage returns
    // after the handler has run, so the tree can be compared straight away.
    void Command(UINT id) { m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Hands the key press to PreTranslateMessage directly, as a message loop would; the test runs
    // no loop that could do it.
    void Key(WPARAM vk) {
        MSG msg = {};
        msg.hwnd = tree().GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        static_cast<CWnd*>(m_dlg.get())->PreTranslateMessage(&msg);
    }

    // "Demo" comes from the demo database of the fixture. The top level follows the pos column (1,
    // 2, 3), and the history folder comes last.
    const Names kFullTree = {L"Demo",
                             L"Notes",
                             L"Notes/\x00C4rger im B\x00FCro",
                             L"Notes/Plain",
                             L"Other",
                             L"Clipboard history",
                             L"Clipboard history/kept entry"};
};

TEST_F(SelDlgSearchTest, TypedTextNarrowsTheTreeAndFindsNonAsciiCapitals) {
    Start();
    ASSERT_EQ(Items(), kFullTree);
    EXPECT_FALSE(ClearButtonEnabled());
    // The case "o" leaves out Plain although its folder's name matches: each string has to match
    // by itself, and the \x00D6 in its text does not count as an o.
    struct Case {
        const wchar_t* typed;
        Names expected;
    } cases[] = {
        // The box keeps what is typed in lower case.
        {L"\x00C4R", {L"Notes", L"Notes/\x00C4rger im B\x00FCro"}},
        {L"\x00E4rger im b\x00FC", {L"Notes", L"Notes/\x00C4rger im B\x00FCro"}},
        // Found by its text.
        {L"\x00F6l", {L"Notes", L"Notes/Plain"}},
        {L"o", {L"Demo", L"Notes", L"Notes/\x00C4rger im B\x00FCro", L"Other"}},
        {L"no match", {}},
    };
    // No search is cleared between cases, so each one must filter the full data and not the tree
    // already narrowed. The third case finds Plain, which the second had removed.
    for (const Case& c : cases) {
        m_dlg->m_editSearch.SetWindowText(c.typed);
        EXPECT_EQ(Items(), c.expected) << CString(c.typed).ToUtf8();
        EXPECT_TRUE(m_dlg->m_bSearchMode);
        EXPECT_TRUE(ClearButtonEnabled());
    }
    EXPECT_EQ(SearchText(), L"no match");
    EXPECT_EQ(tree().GetCount(), 0u);
    StopDialog();
}

// All four endings run in one dialog, so each round also relies on the previous one having
// restored the tree, the box and the button.
TEST_F(SelDlgSearchTest, EndingTheSearchRestoresTheTreeAndTheHistory) {
    Start();
    const char* endings[] = {"emptied box", "clear button", "F9", "hiding"};
    for (const char* how : endings) {
        m_dlg->m_editSearch.SetWindowText(L"other");
        ASSERT_EQ(Items(), (Names{L"Other"})) << how;
        // The filtered tree has no history folder, so a handle kept from the full tree would name
        // a deleted item.
        EXPECT_EQ(m_dlg->m_hHistoryFolder, nullptr) << how;
        const std::string ending = how;
        if (ending == "emptied box")
            m_dlg->m_editSearch.SetWindowText(L"");
        else if (ending == "clear button")
            Command(ID_SELDLG_CLEAR_SEARCH);
        else if (ending == "F9")
            Key(VK_F9);
        else
            m_dlg->HideSelDlg();
        EXPECT_EQ(Items(), kFullTree) << how;
        EXPECT_FALSE(m_dlg->m_bSearchMode) << how;
        EXPECT_EQ(SearchText(), L"") << how;
        EXPECT_FALSE(ClearButtonEnabled()) << how;
        EXPECT_NE(m_dlg->m_hHistoryFolder, nullptr) << how;
    }
    StopDialog();
}

TEST_F(SelDlgSearchTest, ClearingOutsideSearchModeChangesNothing) {
    Start();
    // Remembered to detect a rebuild, which would insert the items anew. The command, the key and
    // the direct call must each return early when no search is on.
    HTREEITEM root = tree().GetRootItem();
    Command(ID_SELDLG_CLEAR_SEARCH);
    Key(VK_F9);
    m_dlg->ClearSearch();
    EXPECT_EQ(tree().GetRootItem(), root) << "the tree was not rebuilt";
    EXPECT_FALSE(m_dlg->m_bSearchMode);
    EXPECT_FALSE(ClearButtonEnabled());
    StopDialog();
}

TEST_F(SelDlgSearchTest, RunSearchCommandFiltersByTheBoxText) {
    Start();
    // The box's notification carries another id for a moment: the text arrives unsearched.
    ::SetWindowLongPtrW(m_dlg->m_editSearch, GWLP_ID, 9999);
    m_dlg->m_editSearch.SetWindowText(L"plain");
    ::SetWindowLongPtrW(m_dlg->m_editSearch, GWLP_ID, IDC_EDIT_SEARCH);
    // The tree must still be full here; otherwise the narrowing below could come from the typing
    // and not from the command.
    ASSERT_EQ(Items(), kFullTree);
    Command(ID_SELDLG_RUN_SEARCH);
    EXPECT_EQ(Items(), (Names{L"Notes", L"Notes/Plain"}));
    EXPECT_TRUE(ClearButtonEnabled());
    StopDialog();
}

// ---- Tooltip text ----

CString Repeat(const wchar_t* piece, int times) {
    CString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A run without any blank, cycling through the alphabet: index 26 is "a" again. The changing
// letters make a break at a wrong position visible in the comparison.
CString Letters(int count) {
    CString text;
    for (int i = 0; i < count; ++i)
        text += static_cast<wchar_t>(L'a' + i % 26);
    return text;
}

// Covers the three steps of ToolTipText: cutting text over 1000 characters, putting blanks into
// long runs, and breaking lines when asked to.
TEST(ToolTipTextTest, CutsBreaksAndMarks) {
    // Text over 1000 characters is cut at the last blank between 500 and 1000, and that blank is
    // dropped: with blanks up to 800, Left(800) remains. Without a blank in that range the first
    // 500 characters stay.
    const CString note = L"\n \x2026[text is truncated]";
    // Blanks every ten characters up to position 499, none from 500 on.
    const CString blanksTo499 = Repeat(L"abcdefghi ", 50);
    // Blanks every ten characters up to position 800, none after it.
    const CString blanksTo800 = L"a" + Repeat(L"bcdefghij ", 80);
    // The first run may have 50 characters and the following ones 49, so 120 letters become 50, 49
    // and 21. A line feed does not end a run: 30 letters, the line feed and 19 more letters make
    // up the first 50.
    const CString letters120 = Letters(120);
    // Each line has 7 characters and a line feed, so 100 lines make 800 characters and escape the
    // length cut. With line breaking on, 56 lines are kept, joined without a trailing line feed
    // before the note.
    CString lines100;
    CString lines56;
    for (int i = 0; i < 100; ++i) {
        CString line;
        line.Format(L"line %02d", i);
        lines100 += line + L"\n";
        if (i < 56)
            lines56 += (i ? L"\n" : L"") + line;
    }
    // Breaks go by column, not by word: 59 characters on the first line, then 60, then the
    // remaining 11. In the tab case 8 columns and 51 characters fill the same 59, which splits
    // "abcd" after its "a".
    const CString long130 = Repeat(L"abcdefghi ", 13);
    struct Case {
        const char* what;
        CString text;
        bool breakLines;
        CString expected;
    } cases[] = {
        {"empty", L"", false, L"Empty string"},
        {"empty, lines", L"", true, L"Empty string"},
        {"no blank from 500 to 1000", blanksTo499 + CString(L'x', 700), false, blanksTo499 + note},
        {"last blank at 800", blanksTo800 + CString(L'x', 400), false,
         blanksTo800.Left(800) + note},
        {"1000 characters are kept", Repeat(L"abcdefghi ", 100), false, Repeat(L"abcdefghi ", 100)},
        {"a 120-letter word", letters120, false,
         letters120.Left(50) + L" " + letters120.Mid(50, 49) + L" " + letters120.Mid(99)},
        {"tab, CR and blank end a run", Letters(49) + L"\t" + Letters(49) + L"\r" + Letters(49),
         false, Letters(49) + L"\t" + Letters(49) + L"\r" + Letters(49)},
        {"a line feed is no blank", Letters(30) + L"\n" + Letters(30), false,
         Letters(30) + L"\n" + Letters(19) + L" " + Letters(30).Mid(19)},
        {"100 lines, unbroken", lines100, false, lines100},
        {"100 lines, broken", lines100, true, lines56 + L"\n ...[text is truncated] "},
        {"lines broken at column 60", long130, true,
         long130.Left(59) + L"\n" + long130.Mid(59, 60) + L"\n" + long130.Mid(119)},
        {"a tab counts 8 columns", L"\t" + Repeat(L"abcd ", 12), true,
         L"\t" + Repeat(L"abcd ", 12).Left(51) + L"\n" + Repeat(L"abcd ", 12).Mid(51)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSelDlg::ToolTipText(c.text, c.breakLines), c.expected) << c.what;
}

TEST(ToolTipTextTest, NoRunLongerThanFiftyCharacters) {
    const CString text = CSelDlg::ToolTipText(Letters(1000), false);
    int run = 0;
    int longest = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Only a blank resets the count, which is enough here because the input consists of
        // letters alone.
        run = text[i] == L' ' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 50);
    // After the first 50 letters 950 remain: 19 full runs of 49 and a rest of 19. That makes 20
    // gaps between the 21 runs.
    EXPECT_EQ(text.GetLength(), 1000 + 20)
        << "one blank for every 49 characters after the first 50";
}

// ---- Tooltip window ----

class SelDlgToolTipTest : public SelDlgSearchTest {
protected:
    // Works on a copy of m_toolInfo, so the dialog's own structure never points into this local
    // buffer. The copy still carries the window and id by which the control finds the tool.
    CString ToolTipShows() {
        std::wstring buffer(8192, L'\0');
        TTTOOLINFOW info = m_dlg->m_toolInfo;
        info.lpszText = buffer.data();
        ::SendMessageW(m_dlg->m_hToolTip, TTM_GETTEXTW, buffer.size(),
                       reinterpret_cast<LPARAM>(&info));
        return CString(buffer.c_str());
    }
    bool ToolTipVisible() { return ::IsWindowVisible(m_dlg->m_hToolTip) != FALSE; }
    RECT ToolTipRect() {
        RECT rc = {};
        ::GetWindowRect(m_dlg->m_hToolTip, &rc);
        return rc;
    }
    // ShowItemToolTip takes no item and works from the selection, so the item is selected first. A
    // failed assertion leaves this helper only; the calling test goes on.
    void ShowFor(HTREEITEM item) {
        ASSERT_NE(item, nullptr);
        tree().SelectItem(item);
        m_dlg->ShowItemToolTip();
    }
    // Changes the row in the file without rebuilding the tree. The tooltip must therefore fetch
    // the text when it is shown.
    void SetText(int id, const CString& text) {
        CString sql;
        sql.Format(L"UPDATE common SET data='%s' WHERE id=%d;", EscapeSqlString(text).GetString(),
                   id);
        ExecuteOnCommon(sql);
    }
    // The tooltip is switched off while its window still exists, then the dialog goes, and only
    // then are the fixture's paths and handlers taken away. Stopping the dialog here also covers
    // tests that an ASSERT ended early.
    void TearDown() override {
        if (m_dlg && m_dlg->m_hToolTip)
            ::SendMessageW(m_dlg->m_hToolTip, TTM_TRACKACTIVATE, FALSE,
                           reinterpret_cast<LPARAM>(&m_dlg->m_toolInfo));
        StopDialog();
        SelDlgSearchTest::TearDown();
    }
};

TEST_F(SelDlgToolTipTest, CreatedAtStartUpOnlyWhenSwitchedOn) {
    Start(L"ShowToolTip=0\r\n");
    EXPECT_EQ(m_dlg->m_hToolTip, nullptr);
    // The setting governs start-up only; a direct call creates the window even with ShowToolTip=0.
    m_dlg->CreateToolTip();
    HWND created = m_dlg->m_hToolTip;
    ASSERT_NE(created, nullptr);
    m_dlg->CreateToolTip();
    EXPECT_EQ(m_dlg->m_hToolTip, created) << "created once";
    wchar_t cls[64] = {};
    GetClassNameW(created, cls, 64);
    EXPECT_STREQ(cls, L"tooltips_class32");
    // A maximum width also makes the control honour line feeds in the text; without one it would
    // show a single line.
    EXPECT_EQ(::SendMessageW(created, TTM_GETMAXTIPWIDTH, 0, 0), 450);
    EXPECT_EQ(m_dlg->m_toolInfo.uFlags & (TTF_TRACK | TTF_ABSOLUTE | TTF_PARSELINKS),
              static_cast<UINT>(TTF_TRACK | TTF_ABSOLUTE | TTF_PARSELINKS));
    EXPECT_EQ(::GetWindowLongPtrW(created, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
}

TEST_F(SelDlgToolTipTest, ShowsTheSelectedStringsTextAndHidesForContainers) {
    Start();
    ASSERT_NE(m_dlg->m_hToolTip, nullptr);
    ShowFor(Find(L"Plain"));
    EXPECT_TRUE(ToolTipVisible());
    EXPECT_EQ(ToolTipShows(), L"mit \x00D6L drin");

    ShowFor(Find(L"Notes"));
    EXPECT_FALSE(ToolTipVisible()) << "a folder hides the tooltip";

    // Row 103 is "Other". An empty string still gets a visible tooltip with a placeholder, whereas
    // a folder gets none.
    SetText(103, L"");
    ShowFor(Find(L"Other"));
    EXPECT_EQ(ToolTipShows(), L"Empty string");
    EXPECT_TRUE(ToolTipVisible());

    ShowFor(m_dlg->m_hHistoryFolder);
    EXPECT_FALSE(ToolTipVisible());
}

TEST_F(SelDlgToolTipTest, HistoryEntryShowsItsSavedUnicodeText) {
    Start();
    ClipboardEntryList withText;
    // Three characters and no terminating null: nothing beyond the saved size is read.
    withText.push_back(MakeClipboardFormatEntry(CF_UNICODETEXT, L"abcXYZ", 3 * sizeof(wchar_t)));
    // The label differs from the saved text on purpose, so the tooltip cannot pass by showing the
    // label.
    HTREEITEM entry = tree().AddHistoryItem(L"label text", withText);
    ShowFor(entry);
    EXPECT_EQ(ToolTipShows(), L"abc");

    ClipboardEntryList withNull;
    // Five characters are saved with a null as the third, so the text ends after "ab" although the
    // saved size goes further.
    withNull.push_back(MakeClipboardFormatEntry(CF_UNICODETEXT, L"ab\0cd", 5 * sizeof(wchar_t)));
    ShowFor(tree().AddHistoryItem(L"other", withNull));
    EXPECT_EQ(ToolTipShows(), L"ab");

    // An entry without CF_UNICODETEXT counts as empty; its ANSI text is not converted.
    ClipboardEntryList onlyAnsi;
    onlyAnsi.push_back(MakeClipboardFormatEntry(CF_TEXT, "ansi", 5));
    ShowFor(tree().AddHistoryItem(L"ansi only", onlyAnsi));
    EXPECT_EQ(ToolTipShows(), L"Empty string");
}

TEST_F(SelDlgToolTipTest, StaysWithinItsWidthBesideTheDialog) {
    Start();
    // Lines far wider than 450 pixels, with blanks to wrap at.
    SetText(103, Repeat(L"WWWW ", 60));
    HTREEITEM item = Find(L"Other");
    ShowFor(item);
    const RECT tip = ToolTipRect();
    const int width = tip.right - tip.left;
    EXPECT_LE(width, 450 + 16);
    EXPECT_GT(width, 300) << "wrapped near the limit, not at every word";

    RECT dialog = {};
    m_dlg->GetWindowRect(&dialog);
    RECT row = {};
    // FALSE asks for the whole row instead of the text alone. The tooltip's top edge is expected
    // to line up with it, so the rectangle is turned into screen coordinates.
    tree().GetItemRect(item, &row, FALSE);
    tree().ClientToScreen(&row);
    EXPECT_NEAR(tip.left, dialog.right + 5, 2);
    EXPECT_NEAR(tip.top, row.top, 2);

    // Near the right edge of the work area it opens to the left of the dialog.
    const RECT work = m_dlg->m_monitorInfo.rcWork;
    // The dialog's right edge ends 20 pixels before the work area does, too little for a tooltip
    // more than 300 pixels wide, so it has to change sides.
    m_dlg->SetWindowPos(nullptr, work.right - 320, work.top + 10, 300, 400,
                        SWP_NOZORDER | SWP_NOACTIVATE);
    m_dlg->ShowItemToolTip();
    m_dlg->GetWindowRect(&dialog);
    RECT moved = ToolTipRect();
    EXPECT_NEAR(moved.right, dialog.left - 5, 3);

    // Maximized, it opens inside the dialog's right edge.
    g_bSelDlgMaximized = true;
    // Only the flag is set; the window keeps its size. It is a global that outlives this test, so
    // it is reset right after the call.
    m_dlg->ShowItemToolTip();
    g_bSelDlgMaximized = false;
    moved = ToolTipRect();
    EXPECT_NEAR(moved.right, dialog.right - 30, 3);
}

// ---- Font and colours ----

LOGFONTW TreeFont(const MyCTreeCtr& tree) {
    LOGFONTW font = {};
    GetObjectW(tree.GetFont(), sizeof(font), &font);
    return font;
}

TEST_F(SelDlgSearchTest, TreeFontAndColoursComeFromTheSettings) {
    Start(L"FontName=Tahoma\r\nFontSize=14\r\nFontColor=255\r\nFontBGColor=65280\r\n");
    LOGFONTW font = TreeFont(tree());
    EXPECT_STREQ(font.lfFaceName, L"Tahoma");
    // A negative lfHeight means character height in pixels, so FontSize=14 becomes -14. The
    // colours are COLORREF values: 255 is pure red and 65280 pure green.
    EXPECT_EQ(font.lfHeight, -14);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_EQ(tree().GetFont(), m_dlg->m_treeFont.GetSafeHandle());
    EXPECT_EQ(tree().GetTextColor(), 255u);
    EXPECT_EQ(tree().GetBkColor(), 65280u);

    // One filled font key is enough to build a new font. An empty or non-numeric size gives height
    // 0, and a long face name is cut to 31 characters, because lfFaceName holds 32 with its null.
    struct Case {
        const wchar_t* name;
        const wchar_t* size;
        const wchar_t* face;
        LONG height;
    } cases[] = {
        {L"", L"14", L"", -14},
        {L"Tahoma", L"", L"Tahoma", 0},
        {L"Tahoma", L"big", L"Tahoma", 0},
        {L"A face name far longer than thirty-one characters", L"9",
         L"A face name far longer than thi", -9},
    };
    for (const Case& c : cases) {
        WriteSettingText(L"Main", L"FontName", c.name);
        WriteSettingText(L"Main", L"FontSize", c.size);
        // Empty colour keys leave the colours as they are.
        WriteSettingText(L"Main", L"FontColor", L"");
        WriteSettingText(L"Main", L"FontBGColor", L"");
        m_dlg->ApplyTreeFont(FALSE);
        font = TreeFont(tree());
        EXPECT_STREQ(font.lfFaceName, c.face) << c.name << " " << c.size;
        EXPECT_EQ(font.lfHeight, c.height) << c.name << " " << c.size;
        // Still the colours from start-up, as the emptied keys must not reset them.
        EXPECT_EQ(tree().GetTextColor(), 255u);
        EXPECT_EQ(tree().GetBkColor(), 65280u);
    }

    // TRUE goes back to the dialog's font and the default colours, even though the settings still
    // name a font.
    m_dlg->ApplyTreeFont(TRUE);
    EXPECT_EQ(tree().GetFont(), m_dlg->GetFont());
    EXPECT_EQ(tree().GetTextColor(), m_dlg->m_clrDefaultText);
    EXPECT_EQ(tree().GetBkColor(), m_dlg->m_clrDefaultBk);

    // Both font keys empty: the tree keeps the font it has.
    WriteSettingText(L"Main", L"FontName", L"");
    WriteSettingText(L"Main", L"FontSize", L"");
    m_dlg->ApplyTreeFont(FALSE);
    EXPECT_EQ(tree().GetFont(), m_dlg->GetFont());
    StopDialog();
}

// A missing FontSize gives 11 pixels, unlike the empty key in the test above, which gives height
// 0.
TEST_F(SelDlgSearchTest, DefaultSizeIsElevenPixelsOfTheDefaultFace) {
    Start();
    const LOGFONTW font = TreeFont(tree());
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_STREQ(font.lfFaceName, L"");
    StopDialog();
}

// ---- Caption style ----

class SelDlgCaptionTest : public SelDlgSearchTest {
protected:
    // Reads the control's own style bit. IsWindowVisible would report false for every control
    // here, because the parent dialog is hidden.
    bool Visible(int id) {
        return (::GetWindowLongW(m_dlg->GetDlgItem(id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole mask is compared; a
    // border alone must not count as a caption.
    bool HasCaption() { return (m_dlg->GetStyle() & WS_CAPTION) == WS_CAPTION; }
    void ExpectCaption(bool shown, const char* when) {
        for (int id : {IDC_EDIT_SEARCH, IDC_TOOLBAR, IDC_SEARCH_TOOLBAR, IDC_CHECK_HIDE_AFTER})
            EXPECT_EQ(Visible(id), shown) << when << ", control " << id;
        EXPECT_EQ(HasCaption(), shown) << when;
        RECT client = {};
        m_dlg->GetClientRect(&client);
        RECT treeRect = {};
        tree().GetWindowRect(&treeRect);
        m_dlg->ScreenToClient(&treeRect);
        EXPECT_EQ(treeRect.top, client.top) << when;
        EXPECT_EQ(treeRect.right - treeRect.left, client.right - client.left) << when;
        // With the caption on, the bottom 59 pixels belong to the search row; without it the tree
        // takes the full height.
        EXPECT_EQ(treeRect.bottom, shown ? client.bottom - 59 : client.bottom) << when;
        EXPECT_FALSE(m_dlg->IsWindowVisible()) << when << ": the hidden dialog stays hidden";
    }
};

TEST_F(SelDlgCaptionTest, OffAtStartUpHidesTheBottomRowAndTheTreeFillsTheDialog) {
    Start(L"ShowCaption=0\r\n");
    ExpectCaption(false, "start-up");
    // A second call with the same setting must not move or toggle anything.
    m_dlg->ApplyCaptionStyle();
    ExpectCaption(false, "applied again");
    StopDialog();
}

TEST_F(SelDlgCaptionTest, ApplyingToTheHiddenDialogNeverShowsIt) {
    Start();
    ExpectCaption(true, "start-up");
    // As after the dialog was shown once and hidden again.
    m_dlg->m_bMayShow = true;
    // F12 flips the stored setting and applies it at once. No ShowCaption was written before, and
    // the missing key counted as on, so the first press stores 0.
    Key(VK_F12);
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"ShowCaption"), L"0");
    ExpectCaption(false, "F12");
    Key(VK_F12);
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"ShowCaption"), L"1");
    ExpectCaption(true, "F12 again");
    WriteSettingInt(L"Main", L"ShowCaption", 0);
    m_dlg->ApplyCaptionStyle();
    ExpectCaption(false, "applied from the settings");
    // Changing the style must not activate the dialog either, since that would take the focus from
    // the window the user works in.
    EXPECT_NE(::GetForegroundWindow(), m_dlg->GetSafeHwnd());
    StopDialog();
}

} // namespace

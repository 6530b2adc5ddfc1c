// The configuration window's views, editors, placement and splitter on a real window.
#include "conf_dlg_fixture.h"
#include "config/splitter.h"
#include "settings/globals.h"
#include "store/database_copy.h"

namespace {

using Names = std::vector<CString>;

// Puts the standard rows into the common database before each test. The tests choose their own
// settings through Open, so a window is not opened here.
class ConfDlgWindowTest : public ConfDlgFixture {
protected:
    void SetUp() override {
        ConfDlgFixture::SetUp();
        PutStandardRows();
    }
};

TEST_F(ConfDlgWindowTest, LeavingAStringSavesItsTextOnce) {
    Open();
    Select(L"Single");
    // The quotes would break an SQL statement that took the text unescaped.
    TypeText(L"edited 'text'");
    EXPECT_TRUE(conf()->m_bTextChanged);
    // Moving the selection is what triggers the save; no save command is sent.
    Select(L"Rich");
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), L"edited 'text'");
    EXPECT_FALSE(conf()->m_bTextChanged);
    Select(L"Single");
    EXPECT_EQ(conf()->m_edit.GetWindowText(), L"edited 'text'");
    // The style bit is the control's own visibility flag, independent of whether its parent is
    // shown. One editor must be hidden whenever the other is in use.
    EXPECT_TRUE(conf()->m_edit.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(conf()->m_richEdit.GetStyle() & WS_VISIBLE);
}

TEST_F(ConfDlgWindowTest, FailedSaveKeepsTheTextAndTheItem) {
    Open();
    Select(L"Single");
    TypeText(L"must not be lost");
    {
        DatabaseWriteLock lock(CommonDb());
        // The save runs before the selection moves. Its failure has to cancel the move, since
        // loading Alpha would overwrite the unsaved text in the editor.
        Select(L"Alpha");
        EXPECT_TRUE(ShownStartingWith(L"Verbantine: Can't update text.\n Error # 1  - "));
        // Still on the item, the text still in the editor and still unsaved.
        EXPECT_EQ(ctree().GetItemText(ctree().GetSelectedItem()), L"Single");
        EXPECT_EQ(conf()->m_edit.GetWindowText(), L"must not be lost");
        EXPECT_TRUE(conf()->m_bTextChanged);
        // Closing cannot lose it either: the window stays.
        conf()->OnExit();
        ASSERT_NE(conf(), nullptr);
        EXPECT_TRUE(::IsWindow(conf()->m_hWnd));
    }
    // The lock is gone, so the same move now saves the text kept in the editor.
    Select(L"Alpha");
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), L"must not be lost");
}

TEST_F(ConfDlgWindowTest, RtfTextIsSavedAsRtfAndConvertsBothWays) {
    Open();
    Select(L"Rich");
    EXPECT_TRUE(conf()->m_richEdit.GetStyle() & WS_VISIBLE);
    conf()->m_richEdit.GetRichEditCtrl().ReplaceSel(L"rich words", TRUE);
    EXPECT_TRUE(conf()->SaveCurrentItemText(nullptr));
    const CString rtf = Cell(CommonDb(), L"select data from common where id=5");
    // A stored RTF text begins with these five characters, the doubled backslash being one.
    EXPECT_EQ(rtf.Left(5), L"{\\rtf");
    EXPECT_NE(rtf.Find(L"rich words"), -1);

    conf()->OnConvertToText();
    // In the database, type 2 is plain text and type 1 is RTF. A conversion has to change the
    // row's type, its text, the tree item and the shown editor together.
    EXPECT_EQ(Number(CommonDb(), L"select type from common where id=5"), 2);
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=5"), L"rich words");
    EXPECT_EQ(ctree().GetItemType(Item(L"Rich")), ItemType::TextString);
    EXPECT_EQ(conf()->m_edit.GetWindowText(), L"rich words");

    conf()->OnConvertToRtf();
    EXPECT_EQ(Number(CommonDb(), L"select type from common where id=5"), 1);
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=5").Left(5), L"{\\rtf");

    {
        DatabaseWriteLock lock(CommonDb());
        conf()->OnConvertToText();
    }
    EXPECT_TRUE(ShownStartingWith(L"Verbantine: Can't convert to Plane Text.. .\n Error #26  - "));
    // After the failed conversion the tree and the window must still say RTF, or the next save
    // would write the text in the wrong format.
    EXPECT_EQ(ctree().GetItemType(Item(L"Rich")), ItemType::RtfString);
    EXPECT_EQ(conf()->m_nItemType, 1);
}

TEST_F(ConfDlgWindowTest, ReadOnlyViewWritesNothing) {
    Open(L"asReadOnly=1\r\n");
    Select(L"Single");
    EXPECT_TRUE(conf()->m_edit.GetStyle() & ES_READONLY);
    // Set by hand, because a read-only editor takes no typing. The save must still report success,
    // otherwise the user could not leave the item.
    conf()->m_bTextChanged = true;
    EXPECT_TRUE(conf()->SaveCurrentItemText(nullptr));
    conf()->OnMarkBold();
    conf()->OnAddItem();
    // Five is the number of standard rows, so nothing was added.
    EXPECT_EQ(Number(CommonDb(), L"select count(*) from common"), 5);
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), L"single");
}

TEST_F(ConfDlgWindowTest, ViewsSetTitleChecksAndTable) {
    const CString local = m_root.File(L"Roaming\\Mine.db");
    // One row with a name of its own shows at a glance which database the tree was loaded from.
    PutCommonRows(local, {L"1,0,1,2,'Local only','mine'"});
    Open(L"UseLocalDB=1\r\nLocalDBPath=" + local + L"\r\n");
    EXPECT_EQ(conf()->GetWindowText(), L"Verbantine - Common database");
    conf()->SwitchView(LocalDatabase);
    EXPECT_EQ(conf()->GetWindowText(), L"Verbantine - Local database");
    EXPECT_EQ(Level(nullptr), (Names{L"Local only"}));
    HMENU menu = ::GetMenu(conf()->m_hWnd);
    // The check mark has to move with the view, so both the new and the former item are looked at.
    EXPECT_TRUE(::GetMenuState(menu, ID_VIEW_LOCAL_DB, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(menu, ID_VIEW_COMMON_DB, MF_BYCOMMAND) & MF_CHECKED);
    conf()->SwitchView(CommonDictionary);
    EXPECT_EQ(conf()->GetWindowText(), L"Verbantine - Common Dictionary");
    EXPECT_TRUE(Level(nullptr).empty());
    // The view is remembered for the next opening.
    CloseWindow();
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"ViewLocalBD"), L"16");
}

TEST_F(ConfDlgWindowTest, CachingCopiesBackOnViewSwitchAndRetriesAFailure) {
    Open(L"UseCachingDB=1\r\n");
    // If both paths were the same file, the comparisons below could not tell the working copy from
    // the original.
    ASSERT_NE(g_strCommonDbWorkPath, g_strCommonDbPath);
    Select(L"Single");
    TypeText(L"cached edit");
    Select(L"Alpha");
    // Written to the working copy only.
    EXPECT_EQ(Cell(g_strCommonDbWorkPath, L"select data from common where id=4"), L"cached edit");
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), L"single");

    {
        DatabaseWriteLock lock(CommonDb());
        // The lock is held for the whole block, so waiting is pointless. The short timeout makes
        // the copy give up soon, and the longer one is set again afterwards.
        SetDatabaseCopyBusyTimeout(50);
        m_answers = {IDCANCEL};
        conf()->SwitchView(LocalDatabase);
        SetDatabaseCopyBusyTimeout(60000);
    }
    // Cancel in the retry question keeps the view and the change.
    EXPECT_EQ(conf()->m_nView, CommonDatabase);
    EXPECT_TRUE(conf()->m_bModified);
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), L"single");

    // No new edit is needed for the retry, because the modified flag survived the failed attempt.
    conf()->SwitchView(LocalDatabase);
    EXPECT_EQ(conf()->m_nView, LocalDatabase);
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), L"cached edit");
}

TEST_F(ConfDlgWindowTest, ShutDownOffersOnlyRetryAndDiscard) {
    Open(L"UseCachingDB=1\r\n");
    Select(L"Single");
    TypeText(L"at the end");
    {
        DatabaseWriteLock lock(CommonDb());
        SetDatabaseCopyBusyTimeout(50);
        // Yes tries again and fails on the same lock, which brings the second question; No then
        // gives the changes up and lets the window close.
        m_answers = {IDYES, IDNO};
        CloseWindow();
        SetDatabaseCopyBusyTimeout(60000);
    }
    EXPECT_EQ(conf(), nullptr);
    std::vector<UINT> buttons;
    CString lastQuestion;
    for (const ShownBox& box : m_shown) {
        // The mask strips the icon bits, leaving the button set. Boxes with OK alone are messages
        // and are skipped.
        if ((box.type & MB_TYPEMASK) != MB_OK) {
            buttons.push_back(box.type & MB_TYPEMASK);
            lastQuestion = box.text;
        }
    }
    EXPECT_EQ(buttons, (std::vector<UINT>{MB_YESNO, MB_YESNO}));
    EXPECT_EQ(lastQuestion.Find(L"Cancel"), -1);
}

TEST_F(ConfDlgWindowTest, PlacementAndSplitterFromTheSettings) {
    // The first position lies far off the screen, so the window is centred. Splitter positions 600
    // and 100 are out of range and fall back to 120, while 550 and 121 are accepted as stored.
    struct Case {
        const wchar_t* lines;
        bool centred;
        int splitter;
        bool maximized;
    } cases[] = {
        {L"ConfDlgX=-5000\r\nConfDlgY=40\r\n", true, 120, false},
        {L"ConfDlgX=30\r\nConfDlgY=40\r\nSplitterPos=600\r\n", false, 120, false},
        {L"ConfDlgX=30\r\nConfDlgY=40\r\nSplitterPos=100\r\n", false, 120, false},
        {L"ConfDlgX=30\r\nConfDlgY=40\r\nSplitterPos=550\r\n", false, 550, false},
        {L"ConfDlgX=30\r\nConfDlgY=40\r\nSplitterPos=121\r\nConfDlgMAXIMIZED=1\r\n", false, 121,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.lines).ToUtf8());
        Open(CString(c.lines) + L"ConfDlgWidth=700\r\nConfDlgHeight=400\r\n");
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        ::GetWindowPlacement(conf()->m_hWnd, &placement);
        // The normal rectangle is checked because it keeps the 700 by 400 size even while the
        // window is maximized.
        const RECT& r = placement.rcNormalPosition;
        EXPECT_EQ(r.right - r.left, 700);
        EXPECT_EQ(r.bottom - r.top, 400);
        if (c.centred) {
            MONITORINFO info = {};
            info.cbSize = sizeof(info);
            ::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
            // For a work area from 0 to 1920, the left edge would be (1920 - 700) / 2 = 610.
            EXPECT_EQ(r.left, info.rcWork.left + (info.rcWork.right - info.rcWork.left - 700) / 2);
        } else {
            EXPECT_EQ(r.left, 30);
            EXPECT_EQ(r.top, 40);
        }
        EXPECT_EQ(conf()->m_splitter.m_nPos, c.splitter);
        EXPECT_EQ(::IsZoomed(conf()->m_hWnd) != FALSE, c.maximized);
        // The layout follows the bar: the tree ends where it starts.
        RECT tree;
        ::GetWindowRect(conf()->m_tree.m_hWnd, &tree);
        ::MapWindowPoints(nullptr, conf()->m_hWnd, reinterpret_cast<POINT*>(&tree), 2);
        // The rectangle is in the window's client coordinates by now, the same ones the splitter
        // position uses.
        EXPECT_EQ(tree.right, c.splitter);
        CloseWindow();
        CString pos;
        pos.Format(L"%i", c.splitter);
        // The corrected position is written back, so a stored 600 becomes 120.
        EXPECT_EQ(ReadRaw(Settings(), L"Main", L"SplitterPos"), pos);
        EXPECT_EQ(ReadRaw(Settings(), L"Main", L"ConfDlgMAXIMIZED"), c.maximized ? L"1" : L"0");
        EXPECT_EQ(ReadRaw(Settings(), L"Main", L"ConfDlgWidth"), L"700");
        // The next case writes other settings, which need a fresh start to be read.
        StopDialog();
    }
}

TEST_F(ConfDlgWindowTest, WindowKeepsItsMinimumSize) {
    Open();
    // The proposed size is 290 by 190. The handler enlarges the rectangle in place through the
    // pointer in lParam.
    RECT proposed = {10, 10, 300, 200};
    conf()->SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed.right - proposed.left, 680);
    EXPECT_EQ(proposed.bottom - proposed.top, 350);
}

// The window and its tree draw once they are filled, and the tree's scroll bar follows every
// reload, also one that empties the tree on the way.
TEST_F(ConfDlgWindowTest, WindowAndTreeDrawAfterOpeningAndEveryReload) {
    {
        // Sixty more folders after the standard rows, more than the tree shows.
        CppSQLite3DB db;
        db.Open(CommonDb());
        for (int folder = 1; folder <= 60; ++folder) {
            CString sql;
            // Ids run from 101 to 160 and positions from 11 to 70, clear of those of the standard
            // rows.
            sql.Format(L"INSERT INTO common (id, pid, pos, type, name, data) "
                       L"VALUES (%d, 0, %d, 0, 'Folder %d', '');",
                       100 + folder, 10 + folder, folder);
            db.ExecuteCommand(sql);
        }
        // Parent 101 is Folder 1. The search word is in the text and not in the name, so finding
        // it proves that texts are searched too.
        db.ExecuteCommand(L"INSERT INTO common (id, pid, pos, type, name, data) "
                          L"VALUES (200, 101, 1, 2, 'Wanted', 'needle');");
    }
    const auto scrolls = [this] {
        return (::GetWindowLongW(ctree().m_hWnd, GWL_STYLE) & WS_VSCROLL) != 0;
    };
    // A window can be visible while its redraw is switched off, so IsDrawing is asked as well.
    // TreeView_GetItemRect fails for an item that is not visible, which covers a tree that was
    // filled but not laid out.
    const auto drawn = [this] {
        RECT first = {};
        return ::IsWindowVisible(conf()->m_hWnd) && ::IsWindowVisible(ctree().m_hWnd) &&
               ctree().IsDrawing() &&
               TreeView_GetItemRect(ctree().m_hWnd, ctree().GetRootItem(), &first, TRUE);
    };
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximized" : "normal");
        Open(maximized ? L"ConfDlgMAXIMIZED=1\r\n" : L"");
        EXPECT_EQ(::IsZoomed(conf()->m_hWnd) != FALSE, maximized);
        EXPECT_TRUE(drawn());
        EXPECT_TRUE(scrolls());
        conf()->SwitchView(CommonDictionary); // empty
        // An empty tree has nothing to scroll; a bar still there would be left over from the
        // previous view.
        EXPECT_FALSE(scrolls());
        EXPECT_TRUE(ctree().IsDrawing());
        conf()->SwitchView(CommonDatabase);
        EXPECT_TRUE(drawn());
        EXPECT_TRUE(scrolls());
        conf()->m_editSearch.SetWindowText(L"needle");
        EXPECT_EQ(Level(nullptr), (Names{L"Folder 1"}));
        EXPECT_TRUE(drawn());
        // One folder with one string fits into the tree, so the bar has to go again.
        EXPECT_FALSE(scrolls());
        conf()->ClearSearch();
        // Three standard items at the top level plus the sixty folders.
        EXPECT_EQ(Level(nullptr).size(), 63u);
        EXPECT_TRUE(drawn());
        EXPECT_TRUE(scrolls());
        EXPECT_EQ(conf()->GetWindowText(), L"Verbantine - Common database");
        CloseWindow();
        StopDialog();
    }
}

// A bound of zero or less counts back from the extent: with 1000, a maximum of -50 means 950, 0
// means 1000, and a minimum of -100 means 900. In the last case the maximum is 1000 - 950 = 50,
// below the minimum of 120, so the result is 120.
TEST(SplitterTest, PositionStaysWithinItsBounds) {
    struct Case {
        int coordinate, min, max, extent, expected;
    } cases[] = {
        {50, 120, 550, 1000, 120},   {700, 120, 550, 1000, 550}, {300, 120, 550, 1000, 300},
        {990, 120, 0, 1000, 990},    {990, 120, -50, 1000, 950}, {100, -100, 0, 1000, 900},
        {700, 120, -950, 1000, 120}, // the bounds cross: the minimum wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSplitter::ClampPosition(c.coordinate, c.min, c.max, c.extent), c.expected)
            << c.coordinate << " " << c.min << " " << c.max << " " << c.extent;
}

TEST_F(ConfDlgWindowTest, SplitterDragLaysOutOnceAtTheEnd) {
    // The size is fixed so that position 300 lies within the splitter's range.
    Open(L"ConfDlgX=30\r\nConfDlgY=40\r\nConfDlgWidth=900\r\nConfDlgHeight=500\r\n");
    CSplitter& bar = conf()->m_splitter;
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 10));
    EXPECT_TRUE(bar.m_bDragging);
    // The mouse at x = 300 of the parent: the bar's left edge goes there.
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300 - bar.m_nPos, 10));
    // Mouse coordinates are relative to the bar, so the test subtracts the bar's position to aim
    // at 300 in the parent.
    EXPECT_EQ(bar.m_nPos, 300);
    RECT tree;
    ::GetWindowRect(conf()->m_tree.m_hWnd, &tree);
    EXPECT_NE(tree.right - tree.left, 300 - 5); // not laid out during the drag
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 10));
    EXPECT_FALSE(bar.m_bDragging);
    ::GetWindowRect(conf()->m_tree.m_hWnd, &tree);
    // The tree ends at the bar and starts 5 from the window's left edge, which makes it 295 wide.
    EXPECT_EQ(tree.right - tree.left, 300 - 5);

    // A lost capture ends the drag too.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 10));
    ::ReleaseCapture();
    // Releasing the capture sends WM_CAPTURECHANGED to the bar, with no button message. Without
    // handling it, the bar would go on following the mouse.
    EXPECT_FALSE(bar.m_bDragging);
}

} // namespace

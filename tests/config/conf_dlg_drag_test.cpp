// Dragging in the configuration window's tree, driven by the tree's own messages: the edited
// text saved first, the rows moved or copied, and the change copied back with the working copy.
#include "conf_dlg_fixture.h"
#include "settings/globals.h"

namespace {

using Names = std::vector<CString>;

// Replays a mouse drag as the messages a tree control would produce and checks the result in the
// tree's labels and, through a separate connection, in the database rows. Each test opens the
// window over the same five rows, and drags by label through Drag, which ends early if the window
// refuses. The thread's key state is shared by the whole run, so Ctrl is released after every drag
// and again on tear-down.
class ConfDlgDragTest : public ConfDlgFixture {
protected:
    void SetUp() override {
        ConfDlgFixture::SetUp();
        PutStandardRows();
    }
    void TearDown() override {
        HoldControl(false);
        ConfDlgFixture::TearDown();
    }

    // The result is in the tree's client coordinates, as the mouse messages expect. TRUE limits
    // the rectangle to the label. The call fails for an item inside a collapsed parent, so a test
    // expands Folder before it drags Alpha or Beta.
    POINT Centre(HTREEITEM item) {
        RECT rect = {};
        EXPECT_TRUE(ctree().GetItemRect(item, &rect, TRUE));
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // The user drags the item onto the target, holding Ctrl or not.
    void Drag(const wchar_t* name, const wchar_t* target, bool control) {
        HTREEITEM item = Item(name);
        ASSERT_NE(item, nullptr);
        NMTREEVIEWW info = {};
        info.hdr.hwndFrom = ctree().m_hWnd;
        info.hdr.idFrom = IDC_CONF_TREE;
        info.hdr.code = TVN_BEGINDRAGW;
        info.itemNew.hItem = item;
        info.ptDrag = Centre(item);
        ::SendMessageW(conf()->m_hWnd, WM_NOTIFY, IDC_CONF_TREE, reinterpret_cast<LPARAM>(&info));
        // The window decides during the notification whether a drag starts. When it refuses, no
        // mouse messages follow, so a test can also call this for a drag that must not happen.
        if (!ctree().m_bDragging)
            return;
        const POINT point = Centre(Item(target));
        // Ctrl has to be down before the move and the release are sent, and stays down until both
        // have returned.
        HoldControl(control);
        ::SendMessageW(ctree().m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        ::SendMessageW(ctree().m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        HoldControl(false);
    }
    // Changes the key state of this thread only, not the real keyboard. The current state is read
    // first so that the other keys keep theirs; the high bit, 0x80, means that the key is down.
    static void HoldControl(bool down) {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
};

TEST_F(ConfDlgDragTest, DropsReachTheDatabaseFileThroughTheWorkingCopy) {
    Open(L"UseCachingDB=1\r\n");
    // With one path for both, the later check that the file still has the old rows would mean
    // nothing.
    ASSERT_NE(g_strCommonDbWorkPath, g_strCommonDbPath);
    Select(L"Single");
    TypeText(L"typed before the drag");
    ctree().Expand(Item(L"Folder"), TVE_EXPAND);
    // Without Ctrl the row moves: Alpha leaves Folder and lands right after Single, on Single's
    // level.
    Drag(L"Alpha", L"Single", false);
    // With Ctrl the row is copied, and a drop on a folder goes inside it, so Folder then holds
    // Beta twice.
    Drag(L"Beta", L"Folder", true);
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Alpha", L"Rich"}));
    EXPECT_EQ(Level(Item(L"Folder")), (Names{L"Beta", L"Beta"}));
    EXPECT_EQ(ctree().GetItemText(ctree().GetSelectedItem()), L"Beta");
    EXPECT_TRUE(conf()->m_bModified);
    // The edit was written before anything moved.
    EXPECT_EQ(Cell(g_strCommonDbWorkPath, L"select data from common where id=4"),
              L"typed before the drag");
    // Alpha has already left Folder in the tree, but the database file still gives its old parent,
    // 1, until the view is switched.
    EXPECT_EQ(Cell(CommonDb(), L"select pid from common where id=2"), L"1");

    conf()->SwitchView(LocalDatabase);
    // The inner select sorts by pos so that the names are joined in tree order. The parameter is
    // the parent id: 0 for the top level, 1 for Folder.
    const CString order = L"select group_concat(name || ':' || data, ',') from (select * from "
                          L"common where pid=%i order by pos)";
    EXPECT_EQ(Cell(CommonDb(), Sql(order, 0)),
              L"Folder:,Single:typed before the drag,Alpha:alpha text,Rich:");
    EXPECT_EQ(Cell(CommonDb(), Sql(order, 1)), L"Beta:beta text,Beta:beta text");
    // Two distinct ids show that the copy is a row of its own.
    EXPECT_EQ(Number(CommonDb(), L"select count(distinct id) from common where name='Beta'"), 2);
}

TEST_F(ConfDlgDragTest, DraggingFollowsTheView) {
    struct Case {
        const wchar_t* settings;
        int view;
        bool filtered;
        bool allowed;
    } cases[] = {
        {L"", CommonDatabase, false, true},    {L"", LocalDatabase, false, true},
        {L"", CommonDatabase, true, false},    {L"asReadOnly=1\r\n", CommonDatabase, false, false},
        {L"", CommonDictionary, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Open(c.settings);
        conf()->SwitchView(c.view);
        // The filter flag is set directly, so UpdateEditState has to run for the tree's drag
        // permission to follow it.
        conf()->m_bFiltered = c.filtered;
        conf()->UpdateEditState(nullptr);
        EXPECT_EQ(ctree().m_bDragAllowed, c.allowed);
        if (c.view == CommonDatabase) {
            Drag(L"Single", L"Folder", false);
            // Single ends up under Folder exactly when dragging is allowed; in the refused cases
            // it must still exist and keep its place.
            EXPECT_EQ(Item(L"Single") != nullptr &&
                          ctree().GetParentItem(Item(L"Single")) == Item(L"Folder"),
                      c.allowed);
        }
        conf()->m_bFiltered = false;
        CloseWindow();
        StopDialog();
        // The first case really moves Single into Folder, so the next one needs the rows put back.
        PutStandardRows();
    }
}

TEST_F(ConfDlgDragTest, ATextThatCannotBeSavedStopsTheDrag) {
    Open();
    Select(L"Single");
    TypeText(L"not yet saved");
    ctree().Expand(Item(L"Folder"), TVE_EXPAND);
    {
        // Another connection holds the write lock, so saving the typed text fails after the short
        // busy timeout set by Open. The lock ends with this block, which lets the second drag
        // succeed.
        DatabaseWriteLock lock(CommonDb());
        Drag(L"Alpha", L"Rich", false);
    }
    EXPECT_FALSE(ctree().m_bDragging);
    EXPECT_TRUE(conf()->HasUnsavedText());
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Rich"}));
    EXPECT_EQ(Cell(CommonDb(), L"select pid from common where id=2"), L"1");
    // Once the database is free the same drag goes through, the text saved first.
    Drag(L"Alpha", L"Rich", false);
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Rich", L"Alpha"}));
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), L"not yet saved");
}

TEST_F(ConfDlgDragTest, AFailedCopyShowsOneMessageOfItsView) {
    struct Case {
        int view;
        const wchar_t* dragged;
        const wchar_t* target;
        bool locked;
        const wchar_t* message;
    } cases[] = {
        // The row copy itself fails and says so; the drop adds nothing.
        {CommonDatabase, L"Single", L"Rich", true,
         L"Verbantine: Can't update database after drag&drop operation.\n Error #31  - "},
        // Dictionary entries have no row copy: the drop says that it failed.
        {CommonDictionary, L"key a", L"key b", false,
         L"Verbantine: Can't drag&drop item. Database error.\n Error # 34  - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        ExecuteOnCommon(L"CREATE TABLE IF NOT EXISTS dictionary (id INTEGER PRIMARY KEY, pid "
                        L"INTEGER, pos INTEGER, type integer, name TEXT, data TEXT, int1 INTEGER, "
                        L"int2 INTEGER, t1 TEXT, t2 TEXT);");
        // Both statements can be repeated, as the loop runs them again on the same database for
        // the second case.
        ExecuteOnCommon(L"INSERT OR REPLACE INTO dictionary VALUES(1,0,0,2,'key a','a',0,0,'',''),"
                        L"(2,0,0,2,'key b','b',0,0,'','');");
        Open();
        conf()->SwitchView(c.view);
        const Names before = Level(nullptr);
        // Joins both row counts into one text, such as 5,2 for five strings and two entries, so
        // one comparison covers both tables.
        const CString rows = L"select (select count(*) from common) || ',' || (select count(*) "
                             L"from dictionary)";
        const CString rowsBefore = Cell(CommonDb(), rows);
        // Leaves only the messages of the drop itself to be counted.
        m_shown.clear();
        {
            // Empty unless the case asks for a lock, and released before the rows are counted
            // again.
            std::unique_ptr<DatabaseWriteLock> lock;
            if (c.locked)
                lock = std::make_unique<DatabaseWriteLock>(CommonDb());
            // The drop is called directly because the dictionary view does not let a drag begin. A
            // null result means that no item was added.
            EXPECT_EQ(ctree().DropItem(Item(c.dragged), Item(c.target), true), nullptr);
        }
        ASSERT_EQ(m_shown.size(), 1u);
        EXPECT_TRUE(ShownStartingWith(c.message));
        EXPECT_EQ(Level(nullptr), before);
        EXPECT_EQ(Cell(CommonDb(), rows), rowsBefore);
        CloseWindow();
        StopDialog();
    }
}

} // namespace

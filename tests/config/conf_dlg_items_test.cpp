// Item commands of the configuration window on a real window and a real database.
#include "conf_dlg_fixture.h"

namespace {

using Names = std::vector<CString>;

// These tests run the item commands and compare the tree with the rows, since a command has to
// change both or neither. Failures are provoked with DatabaseWriteLock: its second connection
// holds the write lock, so the window's own write fails once the short busy timeout set in Open
// runs out. The lock lives in an inner block and ends before the results are checked. Answers for
// the small dialogs are set in the fixture's members before the command is called.
class ConfDlgItemsTest : public ConfDlgFixture {
protected:
    void SetUp() override {
        ConfDlgFixture::SetUp();
        PutStandardRows();
    }

    CString Db() const { return CommonDb(); }

    // Whether adding, deleting, moving up and moving down are open. The case table and
    // CurrentGates fill the fields by position, so their order must stay the same in all three
    // places.
    struct Gates {
        bool add, del, up, down;
        bool operator==(const Gates& o) const {
            return add == o.add && del == o.del && up == o.up && down == o.down;
        }
    };
    Gates CurrentGates() const {
        return {conf()->IsGateOpen(ID_ADD_ITEM), conf()->IsGateOpen(ID_DELETE_ITEM),
                conf()->IsGateOpen(ID_MOVE_UP), conf()->IsGateOpen(ID_MOVE_DOWN)};
    }
};

TEST_F(ConfDlgItemsTest, GatingFollowsSelectionAndView) {
    // The rows decide the expected gates. Alpha is first in its folder and cannot go up, Beta is
    // last and cannot go down, and Single stands between Folder and Rich and can do both. Word is
    // followed by Xylo, yet both moves are closed, because the dictionary is kept in name order.
    struct Case {
        const wchar_t* settings;
        int view;
        const wchar_t* select; // null: nothing selected
        Gates expected;
    } cases[] = {
        {L"", CommonDatabase, L"Folder", {true, true, false, true}},
        {L"", CommonDatabase, L"Alpha", {true, true, false, true}},
        {L"", CommonDatabase, L"Beta", {true, true, true, false}},
        {L"", CommonDatabase, L"Single", {true, true, true, true}},
        {L"", CommonDatabase, nullptr, {true, false, false, false}},
        {L"asReadOnly=1\r\n", CommonDatabase, L"Single", {false, false, false, false}},
        {L"", CommonDictionary, L"Word", {true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select ? CString(c.select).ToUtf8() : "nothing");
        PutCommonRows(Db(), {});
        CppSQLite3DB db;
        db.Open(Db());
        // The same database file serves every case, so the table is created only if absent and the
        // rows below replace those of the round before.
        db.ExecuteCommand(L"CREATE TABLE IF NOT EXISTS dictionary (id INTEGER PRIMARY KEY, pid "
                          L"INTEGER, pos INTEGER, type integer, name TEXT, data TEXT, int1 "
                          L"INTEGER, int2 INTEGER, t1 TEXT, t2 TEXT);");
        db.ExecuteCommand(
            L"INSERT OR REPLACE INTO dictionary VALUES(1,0,0,2,'Word','w',0,0,'','')");
        db.ExecuteCommand(
            L"INSERT OR REPLACE INTO dictionary VALUES(2,0,0,2,'Xylo','x',0,0,'','')");
        // The test's connection is closed before the window opens the file.
        db.Close();
        Open(c.settings);
        conf()->SwitchView(c.view);
        if (c.select)
            Select(c.select);
        else
            ctree().SelectItem(nullptr);
        EXPECT_TRUE(CurrentGates() == c.expected);
        // The keys and menus go through the same gates: a closed gate changes nothing.
        if (!c.expected.up) {
            // Calls the handler itself, as a key would, to show that the closed gate is checked
            // there too.
            const Names before = Level(nullptr);
            conf()->OnMoveUp();
            EXPECT_EQ(Level(nullptr), before);
        }
        // Each case needs its own settings, so the window and then the dialog are closed before
        // the next Open starts new ones.
        CloseWindow();
        StopDialog();
    }
}

TEST_F(ConfDlgItemsTest, AddAppendsToFolderAndNumbersPositions) {
    Open();
    // A string is selected, not a folder: the new item goes to the end of the folder that holds
    // it.
    Select(L"Alpha");
    m_addAnswer = {L"Gamma", 2, false};
    CopyTextToClipboardForTest(L"pasted text");
    conf()->OnAddItem();
    HTREEITEM folder = Item(L"Folder");
    EXPECT_EQ(Level(folder), (Names{L"Alpha", L"Beta", L"Gamma"}));
    const int id = ctree().GetItemId(Item(L"Gamma"));
    // Ids 1 to 5 belong to the standard rows, so the new row must have a higher one.
    ASSERT_GT(id, 5);
    // The pasted text is written by the next save.
    EXPECT_TRUE(conf()->SaveCurrentItemText(nullptr));
    EXPECT_EQ(Cell(Db(), Sql(L"select data from common where id=%i", id)), L"pasted text");
    // The inner query sorts by position before the names are joined, so the result shows order and
    // numbering at once: "Gamma" with position 3 gives "Gamma3".
    EXPECT_EQ(Cell(Db(), L"select group_concat(name || pos, ',') from (select * from common "
                         L"where pid=1 order by pos)"),
              L"Alpha1,Beta2,Gamma3");
    EXPECT_TRUE(conf()->m_bModified);

    // With nothing selected, and to the root, a folder goes to the end of the top level.
    ctree().SelectItem(nullptr);
    // Type 0 makes a folder; 2, used above, makes a string.
    m_addAnswer = {L"Top", 0, false};
    conf()->OnAddItem();
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Rich", L"Top"}));
    // Folder, Single and Rich hold positions 1 to 3 of the top level.
    EXPECT_EQ(Number(Db(), L"select pos from common where name='Top' and pid=0"), 4);
}

TEST_F(ConfDlgItemsTest, FailedAddLeavesNoItemWithoutRow) {
    Open();
    Select(L"Single");
    m_addAnswer = {L"Lost", 2, false};
    {
        DatabaseWriteLock lock(Db());
        conf()->OnAddItem();
    }
    // Only the start of the message is compared, because the database's own error text follows it.
    EXPECT_TRUE(ShownStartingWith(L"Verbantine: Can't add new item.\n Error # 27  - "));
    EXPECT_EQ(Item(L"Lost"), nullptr);
    EXPECT_EQ(Number(Db(), L"select count(*) from common"), 5);
}

TEST_F(ConfDlgItemsTest, RenameWritesTheRowOrKeepsTheLabel) {
    Open();
    Select(L"Single");
    // The quotes would end an SQL string literal early if the name were put into the statement
    // without escaping.
    m_renameText = L"Renamed 'quoted'";
    conf()->OnRenameItem();
    EXPECT_EQ(m_renameInitial, L"Single");
    EXPECT_EQ(Cell(Db(), L"select name from common where id=4"), L"Renamed 'quoted'");
    EXPECT_NE(Item(L"Renamed 'quoted'"), nullptr);

    m_renameText = L"Blocked";
    {
        DatabaseWriteLock lock(Db());
        conf()->OnRenameItem();
    }
    EXPECT_TRUE(
        ShownStartingWith(L"Verbantine: Can't update the item after rename.\n Error #31  - "));
    // The tree is checked as well as the row: after the failed write the label must be the old one
    // again.
    EXPECT_EQ(Item(L"Blocked"), nullptr);
    EXPECT_EQ(Cell(Db(), L"select name from common where id=4"), L"Renamed 'quoted'");

    // A blank entry renames nothing.
    m_renameText = L"   ";
    // The prompt still reports a confirmed entry, so it is the blank text, not a cancel, that
    // stops the rename.
    conf()->OnRenameItem();
    EXPECT_EQ(Cell(Db(), L"select name from common where id=4"), L"Renamed 'quoted'");
}

TEST_F(ConfDlgItemsTest, DeleteRemovesTheSubtreeAfterYes) {
    Open();
    Select(L"Folder");
    // The next question box takes this answer from the queue. With an empty queue the fixture
    // answers Yes.
    m_answers = {IDNO};
    conf()->OnDeleteItem();
    EXPECT_EQ(Number(Db(), L"select count(*) from common"), 5);

    {
        DatabaseWriteLock lock(Db());
        m_answers = {IDYES};
        // The question is answered with Yes, so it is the failed write that keeps the folder in
        // the tree and all five rows in the table.
        conf()->OnDeleteItem();
    }
    EXPECT_NE(Item(L"Folder"), nullptr);
    EXPECT_EQ(Number(Db(), L"select count(*) from common"), 5);

    m_answers = {IDYES};
    conf()->OnDeleteItem();
    EXPECT_EQ(Item(L"Folder"), nullptr);
    EXPECT_EQ(Item(L"Alpha"), nullptr);
    // There is no filter on the parent, so a child row left behind would show up here. Single and
    // Rich move from positions 2 and 3 to 1 and 2.
    EXPECT_EQ(Cell(Db(), L"select group_concat(name || pos, ',') from (select * from common "
                         L"order by pos)"),
              L"Single1,Rich2");
}

TEST_F(ConfDlgItemsTest, MovesChangeTreeAndPositionsTogether) {
    Open();
    Select(L"Rich");
    conf()->OnMoveUp();
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Rich", L"Single"}));
    EXPECT_EQ(ctree().GetItemText(ctree().GetSelectedItem()), L"Rich");
    // This undoes the move up, and Rich is last again.
    conf()->OnMoveDown();
    conf()->OnMoveDown(); // the last item: nothing
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Rich"}));
    EXPECT_EQ(ctree().GetItemText(ctree().GetSelectedItem()), L"Rich");
    EXPECT_EQ(Cell(Db(), L"select group_concat(name, ',') from (select * from common where "
                         L"pid=0 order by pos)"),
              L"Folder,Single,Rich");
    // The moved string stays in its editor, and a change typed after the move is its own.
    Select(L"Single");
    conf()->OnMoveDown();
    EXPECT_EQ(ctree().GetItemText(ctree().GetSelectedItem()), L"Single");
    EXPECT_EQ(conf()->m_edit.GetWindowText(), L"single");
    TypeText(L"single, edited");
    // Leaving the item saves its text. It must reach row 4, although Single has changed places
    // with Rich since it was loaded.
    Select(L"Rich");
    EXPECT_EQ(Cell(Db(), L"select data from common where id=4"), L"single, edited");
    Select(L"Single");
    conf()->OnMoveUp();
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Rich"}));

    {
        DatabaseWriteLock lock(Db());
        // Single is in second place, so moving up is allowed and only the lock can stop it.
        conf()->OnMoveUp();
    }
    EXPECT_TRUE(ShownStartingWith(L"Verbantine: Can't move up item.\n Error # 32  - "));
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Rich"}));
    EXPECT_EQ(Cell(Db(), L"select group_concat(name, ',') from (select * from common where "
                         L"pid=0 order by pos)"),
              L"Folder,Single,Rich");
}

TEST_F(ConfDlgItemsTest, SortStoresTheOrderUnlessAskedNotTo) {
    Open();
    Select(L"Single");
    // The target keeps its default, which sorts the level of the selected item: the top level, in
    // descending order.
    m_sortAnswer.descending = true;
    m_sortAnswer.dontSave = true;
    conf()->OnSortItems();
    EXPECT_FALSE(m_sortHadChildren);
    EXPECT_EQ(Level(nullptr), (Names{L"Single", L"Rich", L"Folder"}));
    EXPECT_EQ(Cell(Db(), L"select group_concat(name, ',') from (select * from common where "
                         L"pid=0 order by pos)"),
              L"Folder,Single,Rich");

    // Cleared so that the last check shows the flag being set by the stored sort and not by
    // something earlier.
    conf()->m_bModified = false;
    Select(L"Folder");
    m_sortAnswer = SortAnswer();
    // Target 1 sorts the children of the selected folder instead of its own level.
    m_sortAnswer.target = 1;
    m_sortAnswer.descending = true;
    conf()->OnSortItems();
    EXPECT_TRUE(m_sortHadChildren);
    EXPECT_EQ(Level(Item(L"Folder")), (Names{L"Beta", L"Alpha"}));
    EXPECT_EQ(Cell(Db(), L"select group_concat(name, ',') from (select * from common where "
                         L"pid=1 order by pos)"),
              L"Beta,Alpha");
    // A stored order is copied back with the working copy like any other change.
    EXPECT_TRUE(conf()->m_bModified);
}

TEST_F(ConfDlgItemsTest, BoldIsStoredAndFailureKeepsTheOldState) {
    Open();
    Select(L"Single");
    conf()->OnMarkBold();
    EXPECT_TRUE(ctree().IsItemBold(Item(L"Single")));
    EXPECT_EQ(Number(Db(), L"select int1 from common where id=4"), 1);
    {
        DatabaseWriteLock lock(Db());
        // The item is already bold. After the failed call both the tree and int1 must still say
        // so.
        conf()->OnMarkBold();
    }
    EXPECT_TRUE(ShownStartingWith(L"Verbantine: Can't mark item bold.\n Error # 158 - "));
    EXPECT_TRUE(ctree().IsItemBold(Item(L"Single")));
    EXPECT_EQ(Number(Db(), L"select int1 from common where id=4"), 1);
}

TEST_F(ConfDlgItemsTest, CopyRecordDuplicatesTheRowOrThrows) {
    Open();
    // Copies row 2 to parent 0 at position 7 and returns the id of the new row. Name and data come
    // from the source, parent and position from the arguments.
    const int id = conf()->CopyRecord(2, 0, 7);
    EXPECT_EQ(Cell(Db(), Sql(L"select name || '|' || data || '|' || pid || '|' || pos from "
                             L"common where id=%i",
                             id)),
              L"Alpha|alpha text|0|7");
    {
        DatabaseWriteLock lock(Db());
        // The failure is both shown in a box and thrown, so a caller learns that there is no new
        // row to work with.
        EXPECT_THROW(conf()->CopyRecord(2, 0, 8), CppSQLite3Exception);
    }
    EXPECT_TRUE(ShownStartingWith(
        L"Verbantine: Can't update database after drag&drop operation.\n Error #31  - "));
}

} // namespace

// Moving, copying, renumbering, sorting and deleting on a real configuration tree whose owner
// window lends a real database file; failures of the database in the middle of an operation.
#include "store/schema.h"
#include "store/tree_editing.h"
#include "store/tree_owner.h"
#include "tree_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Start of the message only. The tests append the database's own text, such as kLocked, to get the
// whole of it.
const wchar_t kUpdatePositionsError[] =
    L"Verbantine: Can't update position items in folder. Database error.\n Error # 35  - ";
const wchar_t kDeleteError[] = L"Verbantine: Can't delete record.\n Error # 1  - ";
// The error texts have the form name, code in brackets, message. The code is the one that
// GetErrorCode returns, here 8, and 5 for a locked database.
const wchar_t kReadOnly[] = L"SQLITE_READONLY[8]: attempt to write a readonly database";
const wchar_t kLocked[] = L"SQLITE_BUSY[5]: database is locked";

// The configuration window's part in moves and copies: its connection and its row copy.
class OwnerWindow : public CWnd, public TreeOwner {
public:
    // Set by the fixture once its connection is open. GetOwnerDb dereferences it, so no tree
    // operation may run before that.
    CppSQLite3DB* db = nullptr;
    int copies = 0;
    // Runs before each row copy with its number (1 for the first).
    std::function<void(int)> beforeCopy;
    // Replaces the row copy's result when set.
    std::function<int(int)> copyResult;

    CppSQLite3DB& GetOwnerDb() override { return *db; }
    int CopyRecord(int oldId, int newPid, int position) override {
        // Counted before the hooks run, so they get 1 for the first row. beforeCopy also runs when
        // copyResult replaces the real copy, which lets a hook insert a row whose id copyResult
        // then returns.
        ++copies;
        if (beforeCopy)
            beforeCopy(copies);
        if (copyResult)
            return copyResult(copies);
        return CopyCommonRow(*db, oldId, newPid, position);
    }
    // Counts the requests and answers as the test chose, so the drag tests can see whether a drag
    // asked for the save and what a refusal does.
    bool SaveCurrentItemText() override {
        ++saves;
        return saveSucceeds;
    }
    void SetModified() override { ++modified; }
    int saves = 0;
    bool saveSucceeds = true;
    int modified = 0;
};

// Folders of two levels and some strings, with positions that differ from the ids; a bold
// string; a log of every write to table common, filled by triggers.
//
//   1 Letters            pos 1
//     2 Opening          pos 1
//     3 Closing          pos 2
//     4 Drafts           pos 3
//       5 Draft A        pos 1
//       6 Draft B        pos 2
//   7 Signature (bold)   pos 2
//   8 Archive            pos 3
//     9 Old              pos 1
//   10 Notes             pos 4
void FillCommon(CppSQLite3DB& db) {
    // The values are id, parent id, position, type, name and text, with the bold flag last;
    // columns left out get the defaults of InsertRows.
    InsertRows(db, L"common",
               {
                   {1, 0, 1, 0, L"Letters"},
                   {2, 1, 1, 2, L"Opening", L"Dear 'Sir'"},
                   {3, 1, 2, 2, L"Closing", L"Kind regards"},
                   {4, 1, 3, 0, L"Drafts"},
                   {5, 4, 1, 2, L"Draft A", L"first"},
                   {6, 4, 2, 1, L"Draft B", L"{\\rtf1 second}"},
                   {7, 0, 2, 2, L"Signature", L"J. Doe", 1},
                   {8, 0, 3, 0, L"Archive"},
                   {9, 8, 1, 2, L"Old", L"old"},
                   {10, 0, 4, 2, L"Notes", L"notes"},
               });
    // Fills two columns that InsertRows leaves at their defaults, so a row copy that forgets one
    // of them is noticed. It runs before the triggers exist and is therefore not logged.
    db.ExecuteCommand(L"UPDATE common SET int2=7, t1='x''y' WHERE id=2");
    db.ExecuteCommand(L"CREATE TABLE log (entry TEXT)");
    // An entry holds the row's id, parent and position after the write: "I 11 0 5" is row 11
    // inserted at the top level at position 5. The triggers write within the same transaction, so
    // a rollback takes their entries away too.
    db.ExecuteCommand(L"CREATE TRIGGER log_insert AFTER INSERT ON common BEGIN INSERT INTO log "
                      L"VALUES('I ' || NEW.id || ' ' || NEW.pid || ' ' || NEW.pos); END");
    db.ExecuteCommand(L"CREATE TRIGGER log_update AFTER UPDATE ON common BEGIN INSERT INTO log "
                      L"VALUES('U ' || NEW.id || ' ' || NEW.pid || ' ' || NEW.pos); END");
    // A deleted row leaves only its id, for example "D 6".
    db.ExecuteCommand(L"CREATE TRIGGER log_delete AFTER DELETE ON common BEGIN INSERT INTO log "
                      L"VALUES('D ' || OLD.id); END");
}

// The form of DumpTree: two blanks for each level, then the name, row id, type and image, and
// "bold" where it applies. In this tree type 0 goes with image 3, type 2 with 4 and type 1 with 5.
const wchar_t kLoadedTree[] = L"Letters id=1 type=0 img=3\n"
                              L"  Opening id=2 type=2 img=4\n"
                              L"  Closing id=3 type=2 img=4\n"
                              L"  Drafts id=4 type=0 img=3\n"
                              L"    Draft A id=5 type=2 img=4\n"
                              L"    Draft B id=6 type=1 img=5\n"
                              L"Signature id=7 type=2 img=4 bold\n"
                              L"Archive id=8 type=0 img=3\n"
                              L"  Old id=9 type=2 img=4\n"
                              L"Notes id=10 type=2 img=4\n";

using Strings = std::vector<std::string>;

class TreeEditingTest : public testing::Test {
public:
    TreeEditingTest() {
        // The steps depend on each other: the owner window gives the tree its parent handle, and
        // the connection must be open before rows are inserted and loaded. The checks are EXPECT
        // because ASSERT returns from the function, which GoogleTest does not allow in a
        // constructor.
        m_selDlg = std::make_unique<CSelDlg>();
        g_pSelDlg = m_selDlg.get();
        EXPECT_TRUE(m_owner.CreateEx(0, nullptr, L"Tree editing test",
                                     WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 520, nullptr,
                                     nullptr));
        EXPECT_TRUE(CreateTree(m_tree, true));
        m_tree.m_bConfigTree = true;
        m_db.Open(m_folder.File(L"edit.db"));
        m_owner.db = &m_db;
        FillCommon(m_db);
        m_tree.LoadCommon(m_db, false, 0, nullptr);
        EXPECT_EQ(DumpTree(m_tree), kLoadedTree);
        // Lowered after loading, so a test that finds the flag raised knows that its own operation
        // did it.
        m_selDlg->m_bTreeStale = false;
    }

    ~TreeEditingTest() override {
        // The child window goes before its owner. The global pointer is cleared here because
        // m_selDlg frees the dialog right after this body.
        m_tree.DestroyWindow();
        m_owner.DestroyWindow();
        g_pSelDlg = nullptr;
    }

    bool CreateTree(MyCTreeCtr& tree, bool visible) {
        const DWORD style = WS_CHILD | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                            TVS_SHOWSELALWAYS | (visible ? WS_VISIBLE : 0);
        // The control id 1002 is repeated in TreeDragTest::BeginDrag, whose notification has to
        // name the same control.
        return tree.CreateEx(0, WC_TREEVIEWW, L"", style, 0, 0, 400, 480, m_owner.m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1002))) != FALSE;
    }

    // Looks the handle up at each call. Moves and Refill make new tree items, so a handle must not
    // be kept across them, whereas the row id stays.
    HTREEITEM Item(int id) const { return m_tree.FindItemById(id, false); }

    // The tree that a fresh load of the database gives.
    CString Reloaded() {
        // Loads the rows into a second, hidden tree. Comparing its dump with that of m_tree shows
        // whether the window and the database still agree after an operation.
        MyCTreeCtr fresh;
        EXPECT_TRUE(CreateTree(fresh, false));
        fresh.LoadCommon(m_db, false, 0, nullptr);
        CString dump = DumpTree(fresh);
        fresh.DestroyWindow();
        return dump;
    }

    // Rows of a query, the columns joined by blanks.
    Strings Query(const wchar_t* sql) {
        Strings rows;
        // The query lives only as long as the loop, so no open read statement is left on the
        // connection when the rows are returned.
        for (CppSQLite3Query q = m_db.ExecuteQuery(sql); !q.IsEof(); q.MoveNext()) {
            CString row;
            // An empty column still adds its blank, so two blanks in a row in an expected line
            // stand around an empty value, as in "11 0 5 0 Letters  0 0 0 0  ".
            for (int i = 0; i < q.GetColumnCount(); ++i)
                row += (i ? L" " : L"") + CString(q.GetText(i));
            rows.push_back(row.ToUtf8());
        }
        return rows;
    }
    // id, pid, pos and name of every row.
    Strings Rows() { return Query(L"SELECT id, pid, pos, name FROM common ORDER BY id"); }
    // Also shows the columns that Rows leaves out, such as the text, int2 and t1, and so serves to
    // prove that nothing at all changed.
    Strings AllColumns() { return Query(L"SELECT * FROM common ORDER BY id"); }
    // Rows of the log get ascending rowids, so this is the order in which the writes happened.
    Strings Log() { return Query(L"SELECT entry FROM log ORDER BY rowid"); }
    void ClearLog() { m_db.ExecuteCommand(L"DELETE FROM log"); }

    // The rows, the log and the tree as the fixture made them.
    void Refill() {
        // The triggers have to go first: with log dropped and log_delete still there, deleting
        // from common would fail. FillCommon then creates the table and the triggers again.
        for (const wchar_t* sql :
             {L"DROP TRIGGER log_insert", L"DROP TRIGGER log_update", L"DROP TRIGGER log_delete",
              L"DROP TABLE log", L"DELETE FROM common"})
            m_db.ExecuteCommand(sql);
        FillCommon(m_db);
        // Makes every item handle taken before invalid; tests look their items up after this call.
        m_tree.DeleteAllItems();
        m_tree.LoadCommon(m_db, false, 0, nullptr);
    }

    // No transaction is left open on the connection.
    void ExpectNoOpenTransaction() {
        // A second begin on a connection with an open transaction is an error in SQLite, so the
        // first statement throws if an operation forgot to commit or roll back.
        EXPECT_NO_THROW({
            m_db.ExecuteCommand(L"begin transaction;");
            m_db.ExecuteCommand(L"rollback transaction;");
        });
    }

    // A second connection on the same file, holding a lock by the given statements.
    void LockFrom2ndConnection(std::initializer_list<const wchar_t*> statements) {
        m_other = std::make_unique<CppSQLite3DB>();
        m_other->Open(m_folder.File(L"edit.db"));
        for (const wchar_t* sql : statements) {
            // A plain begin takes no lock yet. The SELECT has to be run to read from the file, and
            // the open transaction then keeps the shared lock until Unlock.
            if (CString(sql).Left(6) == L"SELECT")
                m_other->ExecuteScalarInt(sql);
            else
                m_other->ExecuteCommand(sql);
        }
        // With the usual waiting time a test would stand still for a minute before it got the busy
        // error; 100 ms are enough while the lock is held on purpose.
        m_db.SetBusyTimeout(100);
    }
    void Unlock() {
        // Does nothing to the lock when none was taken, so loops can call it after every case. The
        // waiting time is put back in either case.
        if (m_other)
            m_other->ExecuteCommand(L"rollback transaction;");
        m_other.reset();
        m_db.SetBusyTimeout(60000);
    }

    // Members are destroyed in reverse order: both connections are gone before m_folder, and the
    // recorder, being first, outlives the rest.
    MessageBoxRecorder m_boxes;
    TestFolder m_folder;
    std::unique_ptr<CSelDlg> m_selDlg;
    OwnerWindow m_owner;
    MyCTreeCtr m_tree;
    CppSQLite3DB m_db;
    std::unique_ptr<CppSQLite3DB> m_other;
};

// ---- Moving and copying ----

TEST_F(TreeEditingTest, TheTreeFindsItsOwnerThroughItsParentWindow) {
    EXPECT_EQ(m_tree.GetOwner(), static_cast<TreeOwner*>(&m_owner));
    // No window was created for this one, so there is no parent to ask.
    MyCTreeCtr unowned;
    EXPECT_EQ(unowned.GetOwner(), nullptr);
}

TEST_F(TreeEditingTest, MoveWithinItsFolderKeepsTheIdAndRenumbersTheFolderOnce) {
    HTREEITEM opening = Item(2);
    const UINT count = m_tree.GetCount();
    // The arguments are the item, the new parent, the item to insert after, and true for a move or
    // false for a copy.
    HTREEITEM moved = m_tree.MoveOrCopy(opening, Item(1), Item(4), true);

    ASSERT_NE(moved, nullptr);
    // A move inserts a new tree item and removes the old one, which the unchanged count below
    // confirms. Only the row id is carried over.
    EXPECT_NE(moved, opening);
    EXPECT_EQ(m_tree.GetItemId(moved), 2);
    EXPECT_EQ(m_tree.GetParentItem(moved), Item(1));
    EXPECT_EQ(m_tree.GetItemPosition(moved), 3);
    EXPECT_EQ(m_tree.GetCount(), count);
    // Opening lands behind Drafts, so Closing goes from position 2 to 1, Drafts from 3 to 2, and
    // Opening gets 3.
    EXPECT_EQ(Rows(), Strings({"1 0 1 Letters", "2 1 3 Opening", "3 1 1 Closing", "4 1 2 Drafts",
                               "5 4 1 Draft A", "6 4 2 Draft B", "7 0 2 Signature", "8 0 3 Archive",
                               "9 8 1 Old", "10 0 4 Notes"}));
    // The parent update, then one numbering of the folder.
    EXPECT_EQ(Log(), Strings({"U 2 1 1", "U 3 1 1", "U 4 1 2", "U 2 1 3"}));
    EXPECT_EQ(Reloaded(), DumpTree(m_tree));
    EXPECT_TRUE(m_selDlg->m_bTreeStale);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    ExpectNoOpenTransaction();
}

TEST_F(TreeEditingTest, MovingAFolderChangesOnlyItsParentAndThePositionsOfBothFolders) {
    HTREEITEM moved = m_tree.MoveOrCopy(Item(4), Item(8), TVI_LAST, true);

    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(m_tree.GetParentItem(moved), Item(8));
    EXPECT_EQ(DumpTree(m_tree), L"Letters id=1 type=0 img=3\n"
                                L"  Opening id=2 type=2 img=4\n"
                                L"  Closing id=3 type=2 img=4\n"
                                L"Signature id=7 type=2 img=4 bold\n"
                                L"Archive id=8 type=0 img=3\n"
                                L"  Old id=9 type=2 img=4\n"
                                L"  Drafts id=4 type=0 img=3\n"
                                L"    Draft A id=5 type=2 img=4\n"
                                L"    Draft B id=6 type=1 img=5\n"
                                L"Notes id=10 type=2 img=4\n");
    // Only Drafts gets another parent. Draft A and Draft B keep parent 4 and so follow their
    // folder without a write.
    EXPECT_EQ(Rows(), Strings({"1 0 1 Letters", "2 1 1 Opening", "3 1 2 Closing", "4 8 2 Drafts",
                               "5 4 1 Draft A", "6 4 2 Draft B", "7 0 2 Signature", "8 0 3 Archive",
                               "9 8 1 Old", "10 0 4 Notes"}));
    // The rows below the folder are not touched.
    EXPECT_EQ(Log(), Strings({"U 4 8 3", "U 2 1 1", "U 3 1 2", "U 9 8 1", "U 4 8 2"}));
    EXPECT_EQ(Reloaded(), DumpTree(m_tree));
}

TEST_F(TreeEditingTest, MoveToTheTopLevel) {
    // A null parent stands for the top level, whose rows have pid 0. Behind Letters the item gets
    // position 2, and the three items after it move up by one.
    HTREEITEM moved = m_tree.MoveOrCopy(Item(6), nullptr, Item(1), true);

    EXPECT_EQ(m_tree.GetParentItem(moved), nullptr);
    EXPECT_EQ(m_tree.GetItemType(moved), ItemType::RtfString);
    EXPECT_EQ(Rows(), Strings({"1 0 1 Letters", "2 1 1 Opening", "3 1 2 Closing", "4 1 3 Drafts",
                               "5 4 1 Draft A", "6 0 2 Draft B", "7 0 3 Signature", "8 0 4 Archive",
                               "9 8 1 Old", "10 0 5 Notes"}));
    EXPECT_EQ(Reloaded(), DumpTree(m_tree));
}

TEST_F(TreeEditingTest, CopyingAFolderGivesEveryRowANewIdFolderFirst) {
    const Strings before = AllColumns();
    HTREEITEM copy = m_tree.MoveOrCopy(Item(1), nullptr, TVI_LAST, false);

    ASSERT_NE(copy, nullptr);
    // One call for each row of the branch: Letters, Opening, Closing, Drafts and its two drafts.
    EXPECT_EQ(m_owner.copies, 6);
    // The folder's row has to be copied before its children, because their new rows need its new
    // id, 11, as their parent. Drafts becomes 14 in the same way, and its children point to 14.
    EXPECT_EQ(m_tree.GetItemId(copy), 11);
    EXPECT_EQ(DumpTree(m_tree), CString(kLoadedTree) + L"Letters id=11 type=0 img=3\n"
                                                       L"  Opening id=12 type=2 img=4\n"
                                                       L"  Closing id=13 type=2 img=4\n"
                                                       L"  Drafts id=14 type=0 img=3\n"
                                                       L"    Draft A id=15 type=2 img=4\n"
                                                       L"    Draft B id=16 type=1 img=5\n");
    // The source rows stay as they were; every column but id, pid and pos is copied.
    Strings after = AllColumns();
    // The rows come ordered by id, so the ten old ones lie in front and the copies behind them.
    EXPECT_EQ(Strings(after.begin(), after.begin() + 10), before);
    EXPECT_EQ(Strings(after.begin() + 10, after.end()),
              Strings({"11 0 5 0 Letters  0 0 0 0  ", "12 11 1 2 Opening Dear 'Sir' 0 7 0 0 x'y ",
                       "13 11 2 2 Closing Kind regards 0 0 0 0  ", "14 11 3 0 Drafts  0 0 0 0  ",
                       "15 14 1 2 Draft A first 0 0 0 0  ",
                       "16 14 2 1 Draft B {\\rtf1 second} 0 0 0 0  "}));
    // After the six inserts only the top level is numbered; the children already got their
    // positions with their copies.
    EXPECT_EQ(Log(),
              Strings({"I 11 0 5", "I 12 11 1", "I 13 11 2", "I 14 11 3", "I 15 14 1", "I 16 14 2",
                       "U 1 0 1", "U 7 0 2", "U 8 0 3", "U 10 0 4", "U 11 0 5"}));
    EXPECT_EQ(Reloaded(), DumpTree(m_tree));
    EXPECT_TRUE(m_selDlg->m_bTreeStale);
}

TEST_F(TreeEditingTest, CopyKeepsBoldAndRenumbersAFolderThatIsBothOldAndNewParentOnce) {
    HTREEITEM copy = m_tree.MoveOrCopy(Item(7), nullptr, Item(1), false);

    EXPECT_EQ(m_tree.GetItemId(copy), 11);
    EXPECT_TRUE(m_tree.IsItemBold(copy));
    // Bold is kept twice, in the item's record and in the state of the tree control that draws it,
    // so both are checked.
    EXPECT_NE(m_tree.GetItemState(copy, TVIS_BOLD), 0u);
    EXPECT_EQ(Query(L"SELECT id, pos, int1 FROM common WHERE pid=0 ORDER BY pos"),
              Strings({"1 1 0", "11 2 1", "7 3 1", "8 4 0", "10 5 0"}));
    // The top level is the old and the new parent at once. Its five rows appear once each after
    // the insert; numbering both parents blindly would give ten updates.
    EXPECT_EQ(Log(),
              Strings({"I 11 0 2", "U 1 0 1", "U 11 0 2", "U 7 0 3", "U 8 0 4", "U 10 0 5"}));
    EXPECT_EQ(Reloaded(), DumpTree(m_tree));
}

TEST_F(TreeEditingTest, AnItemIsNeverMovedIntoItself) {
    // The item itself and a folder inside it. Copying a folder into its own branch would keep
    // meeting the rows it has just made.
    for (HTREEITEM target : {Item(1), Item(4)}) {
        try {
            m_tree.MoveOrCopy(Item(1), target, TVI_LAST, false);
            ADD_FAILURE() << "no exception";
        } catch (const CppSQLite3Exception& e) {
            // A code of the wrapper, not of SQLite: the request was refused, and the empty log
            // below shows that no write remained.
            EXPECT_EQ(e.GetErrorCode(), CPPSQLITE_ERROR);
        }
    }
    EXPECT_EQ(DumpTree(m_tree), kLoadedTree);
    EXPECT_TRUE(Log().empty());
}

// A failure in the middle of a move or copy: the exception reaches the caller, the database
// and the tree are as they were, and no transaction is left open.
struct FailureCase {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    bool move;
    int source;
    int target; // the new parent's row id; 0: the top level
    // The cases are built before any fixture exists, so this step receives the fixture as an
    // argument and works on its public members.
    std::function<void(TreeEditingTest&)> arrange;
    int code;
    const wchar_t* message;
};

// Without this GoogleTest would print the bytes of the struct, as it knows no other way to show
// it.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class MoveOrCopyFailureTest : public TreeEditingTest,
                              public testing::WithParamInterface<FailureCase> {};

TEST_P(MoveOrCopyFailureTest, RollsBackAndLeavesTheTreeAsItWas) {
    const FailureCase& c = GetParam();
    // The rows, the handle and the count are taken before arrange runs, so they describe the state
    // that the rollback has to restore.
    const Strings before = AllColumns();
    HTREEITEM source = Item(c.source);
    const UINT count = m_tree.GetCount();
    c.arrange(*this);

    try {
        m_tree.MoveOrCopy(source, c.target ? Item(c.target) : nullptr, TVI_LAST, c.move);
        ADD_FAILURE() << "no exception";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.GetErrorCode(), c.code);
        EXPECT_EQ(CString(e.GetErrorMessage()), c.message);
    }
    // The obstacle is removed before the checks, so these see what the operation itself left
    // behind. Both calls do no harm in cases that used another obstacle.
    Unlock();
    m_db.ExecuteCommand(L"PRAGMA query_only = 0");

    EXPECT_EQ(DumpTree(m_tree), kLoadedTree);
    EXPECT_EQ(m_tree.GetCount(), count);
    // The same handle, not just the same id: the original item must not have been deleted and made
    // again.
    EXPECT_EQ(Item(c.source), source); // the item itself is still there
    EXPECT_EQ(AllColumns(), before);
    // The triggers did write during the attempt in some cases; an entry found here would mean that
    // part of the operation was committed.
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Reloaded(), DumpTree(m_tree));
    EXPECT_TRUE(m_boxes.Boxes().empty()); // the caller shows the message
    ExpectNoOpenTransaction();
}

// Each case stops the operation at another point: at the first write, between two row copies, at
// the commit, or while positions are being written.
INSTANTIATE_TEST_SUITE_P(
    Failures, MoveOrCopyFailureTest,
    testing::Values(
        FailureCase{"MoveIntoReadOnlyDatabase", true, 4, 8,
                    [](TreeEditingTest& t) { t.m_db.ExecuteCommand(L"PRAGMA query_only = 1"); }, 8,
                    kReadOnly},
        FailureCase{"CopyTurnedReadOnlyAfterTheFirstRow", false, 1, 8,
                    [](TreeEditingTest& t) {
                        t.m_owner.beforeCopy = [&t](int n) {
                            // Row 1 of the copy is already inserted when the database turns
                            // read-only, so the rollback has a real row to remove.
                            if (n == 2)
                                t.m_db.ExecuteCommand(L"PRAGMA query_only = 1");
                        };
                    },
                    8, kReadOnly},
        FailureCase{"CopyWhoseRowCopyFails", false, 1, 0,
                    [](TreeEditingTest& t) {
                        t.m_owner.copyResult = [&t](int n) {
                            // The fourth copy reports -1, which the caller must take as a failure.
                            // The earlier ones return the id of the row that beforeCopy has just
                            // inserted; the log trigger does not disturb it, since SQLite restores
                            // the last insert id when a trigger ends.
                            return n == 4 ? -1 : static_cast<int>(t.m_db.LastInsertId());
                        };
                        t.m_owner.beforeCopy = [&t](int) {
                            t.m_db.ExecuteCommand(L"INSERT INTO common (pid) VALUES (-5)");
                        };
                    },
                    CPPSQLITE_ERROR, L"CPPSQLITE_ERROR[1000]: Can't copy the item's row"},
        FailureCase{
            "MoveWhileAnotherConnectionWrites", true, 6, 0,
            [](TreeEditingTest& t) { t.LockFrom2ndConnection({L"begin immediate transaction;"}); },
            5, kLocked},
        FailureCase{
            "CopyWhoseCommitWaitsForAReader", false, 4, 8,
            [](TreeEditingTest& t) {
                // The reader's shared lock lets the copy write its rows but holds up the commit,
                // so the failure comes at the very last step, after everything else has succeeded.
                t.LockFrom2ndConnection({L"begin transaction;", L"SELECT count(*) FROM common"});
            },
            5, kLocked},
        FailureCase{"MoveFailingWhileTheNewFolderIsNumbered", true, 4, 8,
                    [](TreeEditingTest& t) {
                        // RAISE(ABORT) undoes only the statement that fired the trigger and leaves
                        // the transaction open. The parent update of row 4 and the new positions
                        // in Letters have been written by then, so the code under test has to roll
                        // them back itself.
                        t.m_db.ExecuteCommand(
                            L"CREATE TRIGGER keep BEFORE UPDATE OF pos ON common WHEN NEW.id = 9 "
                            L"BEGIN SELECT RAISE(ABORT, 'position kept'); END");
                    },
                    19, L"SQLITE_CONSTRAINT[19]: position kept"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// ---- Positions ----

TEST_F(TreeEditingTest, RenumberChildrenStoresTheTreeOrderDepthFirst) {
    // Positions are written even where they do not change, so the log lists every item that was
    // visited. In the recursive case a folder's row comes before its children: 4, then 5 and 6,
    // then 7.
    struct Case {
        bool recursive;
        Strings log;
    } cases[] = {
        {false, {"U 1 0 1", "U 7 0 2", "U 8 0 3", "U 10 0 4"}},
        {true,
         {"U 1 0 1", "U 2 1 1", "U 3 1 2", "U 4 1 3", "U 5 4 1", "U 6 4 2", "U 7 0 2", "U 8 0 3",
          "U 9 8 1", "U 10 0 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recursive);
        ClearLog();
        m_selDlg->m_bTreeStale = false;
        // The null item stands for the top level.
        RenumberChildren(m_db, m_tree, nullptr, c.recursive);
        EXPECT_EQ(Log(), c.log);
        EXPECT_TRUE(m_selDlg->m_bTreeStale);
    }
    // An empty folder writes nothing and still marks the selection tree stale.
    ClearLog();
    m_selDlg->m_bTreeStale = false;
    // Old is a string without children, so there is nothing to number below it.
    RenumberChildren(m_db, m_tree, Item(9), true);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(m_selDlg->m_bTreeStale);
}

TEST_F(TreeEditingTest, SortThenUpdatePositionsStoresTheNewOrder) {
    // Sorting rearranges the tree alone; the rows keep their old positions until UpdatePositions
    // stores them. With folders first Drafts leads, although Closing comes before it by name.
    m_tree.SortItems(Item(1), false, kSortByName, false, true);
    EXPECT_TRUE(UpdatePositions(m_db, m_tree, Item(1), false));

    EXPECT_EQ(Query(L"SELECT name, pos FROM common WHERE pid=1 ORDER BY pos"),
              Strings({"Drafts 1", "Closing 2", "Opening 3"}));
    EXPECT_EQ(Reloaded(), DumpTree(m_tree));
    EXPECT_TRUE(m_selDlg->m_bTreeStale);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    ExpectNoOpenTransaction();
}

TEST_F(TreeEditingTest, UpdatePositionsFailingShowsItsMessageAndKeepsEveryPosition) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const wchar_t* message;
    } cases[] = {
        {"read-only", [this] { m_db.ExecuteCommand(L"PRAGMA query_only = 1"); }, kReadOnly},
        {"locked", [this] { LockFrom2ndConnection({L"begin immediate transaction;"}); }, kLocked},
        {"failing in the middle",
         [this] {
             // In the tree sorted below, row 9 is visited last: Archive has the lowest name of the
             // top level, and Old is its only child. Nine updates have gone through by then and
             // must all be undone.
             m_db.ExecuteCommand(L"CREATE TRIGGER keep BEFORE UPDATE OF pos ON common WHEN "
                                 L"NEW.id = 9 BEGIN SELECT RAISE(ABORT, 'position kept'); END");
         },
         L"SQLITE_CONSTRAINT[19]: position kept"},
    };
    // Gives the tree another order than the rows have. Without it a successful update would write
    // the same positions again, and comparing the rows could not tell it from a failed one.
    m_tree.SortItems(nullptr, true, kSortByName, true, false);
    const Strings before = Rows();
    size_t shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_FALSE(UpdatePositions(m_db, m_tree, nullptr, true));
        Unlock();
        m_db.ExecuteCommand(L"PRAGMA query_only = 0");

        // The recorder keeps the boxes of all cases, so the count must grow by exactly one. The
        // check is an ASSERT because back() needs an element.
        ASSERT_EQ(m_boxes.Boxes().size(), ++shown);
        EXPECT_EQ(m_boxes.Boxes().back().text, CString(kUpdatePositionsError) + c.message);
        EXPECT_EQ(m_boxes.Boxes().back().type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(Rows(), before);
        EXPECT_TRUE(Log().empty());
        ExpectNoOpenTransaction();
    }
}

// ---- Sorting ----

// The labels of the items from first on, a folder's children in brackets.
CString Labels(const MyCTreeCtr& tree, HTREEITEM first) {
    CString labels;
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
        if (!labels.IsEmpty())
            labels += L" ";
        labels += tree.GetItemText(item);
        // A folder without children gets no brackets and looks like a string, as Zeta does in the
        // cases below.
        if (HTREEITEM child = tree.GetChildItem(item))
            labels += L"[" + Labels(tree, child) + L"]";
    }
    return labels;
}

TEST_F(TreeEditingTest, SortItemsOrdersByCodeUnitsOrIdWithFoldersFirstOnRequest) {
    struct Case {
        const char* name;
        bool inFolder;
        bool recursive;
        // The value 2 is neither of the two known keys, and the case using it expects the order of
        // insertion.
        int key;
        bool descending;
        // Stronger than the direction: sorted by id descending, the folders 33 and 31 still lead,
        // and the strings 36, 35, 34 and 32 follow.
        bool foldersFirst;
        const wchar_t* labels;
    } cases[] = {
        {"name", true, false, kSortByName, false, false,
         L"Alpha[b A] Beta Zeta alpha beta \u00c4pfel"},
        {"name, folders first, recursive", true, true, kSortByName, false, true,
         L"Alpha[A b] Zeta Beta alpha beta \u00c4pfel"},
        {"name descending", true, false, kSortByName, true, false,
         L"\u00c4pfel beta alpha Zeta Beta Alpha[b A]"},
        {"id", true, false, kSortById, false, false, L"Zeta beta Alpha[b A] alpha Beta \u00c4pfel"},
        {"id descending, folders first", true, false, kSortById, true, true,
         L"Alpha[b A] Zeta \u00c4pfel Beta alpha beta"},
        {"other key keeps the order", true, true, 2, false, false,
         L"beta Alpha[b A] Zeta alpha Beta \u00c4pfel"},
        {"top level", false, false, kSortByName, false, false,
         L"Mixed[beta Alpha[b A] Zeta alpha "
         L"Beta \u00c4pfel] Old top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, as the order left by one sort would otherwise be the starting
        // point of the next.
        m_tree.DeleteAllItems();
        // Names, ids and order of insertion disagree on purpose: Zeta has the lowest id in Mixed
        // but comes third, and Old top comes before Mixed with the higher id. A sort by the wrong
        // key therefore gives a wrong result.
        HTREEITEM top = m_tree.AddItem(L"Old top", 40, ItemType::TextString, false, false, nullptr);
        HTREEITEM mixed = m_tree.AddItem(L"Mixed", 30, ItemType::Folder, false, false, nullptr);
        ASSERT_NE(top, nullptr);
        m_tree.AddItem(L"beta", 32, ItemType::TextString, false, false, mixed);
        HTREEITEM alpha = m_tree.AddItem(L"Alpha", 33, ItemType::Folder, false, false, mixed);
        m_tree.AddItem(L"b", 38, ItemType::TextString, false, false, alpha);
        m_tree.AddItem(L"A", 39, ItemType::RtfString, false, false, alpha);
        m_tree.AddItem(L"Zeta", 31, ItemType::Folder, false, false, mixed);
        m_tree.AddItem(L"alpha", 34, ItemType::RtfString, false, false, mixed);
        m_tree.AddItem(L"Beta", 35, ItemType::TextString, false, true, mixed);
        m_tree.AddItem(L"\u00c4pfel", 36, ItemType::TextString, false, false, mixed);

        m_tree.SortItems(c.inFolder ? mixed : nullptr, c.recursive, c.key, c.descending,
                         c.foldersFirst);
        // Starts at the first child of the sorted folder or, for the top level, at the root item.
        // In that last case the children of Mixed must keep their order, as the sort is not
        // recursive.
        EXPECT_EQ(Labels(m_tree, c.inFolder ? m_tree.GetChildItem(mixed) : m_tree.GetRootItem()),
                  c.labels);
    }
}

TEST_F(TreeEditingTest, CompareItemsWithoutLabelsFindsTheItemsById) {
    const ItemRecord* closing = m_tree.GetItemRecord(Item(3));
    const ItemRecord* opening = m_tree.GetItemRecord(Item(2));
    // No labels are given to the context, so the comparison has to get them through the tree from
    // the ids in the two records.
    TreeSortContext context;
    context.tree = &m_tree;
    const LPARAM ctx = reinterpret_cast<LPARAM>(&context);
    // Closing has the higher id, 3 against 2, so a negative result also shows that a fresh context
    // compares names and not ids.
    EXPECT_LT(MyCTreeCtr::CompareItems(reinterpret_cast<LPARAM>(closing),
                                       reinterpret_cast<LPARAM>(opening), ctx),
              0);
    context.descending = true;
    EXPECT_GT(MyCTreeCtr::CompareItems(reinterpret_cast<LPARAM>(closing),
                                       reinterpret_cast<LPARAM>(opening), ctx),
              0);
    // Still descending here: turning the direction round must leave equal items equal.
    EXPECT_EQ(MyCTreeCtr::CompareItems(reinterpret_cast<LPARAM>(closing),
                                       reinterpret_cast<LPARAM>(closing), ctx),
              0);
}

// ---- Deleting ----

TEST_F(TreeEditingTest, DeleteRecordTreeDeletesTheSubtreeDeepestRowsFirst) {
    EXPECT_TRUE(DeleteRecordTree(m_db, 1));

    EXPECT_EQ(Rows(), Strings({"7 0 2 Signature", "8 0 3 Archive", "9 8 1 Old", "10 0 4 Notes"}));
    // The children of a folder go before the folder itself, in the order of the tree: 5 and 6
    // before 4, and everything before 1. An interruption would thus leave no row whose parent is
    // gone.
    EXPECT_EQ(Log(), Strings({"D 2", "D 3", "D 5", "D 6", "D 4", "D 1"}));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    ExpectNoOpenTransaction();
}

TEST_F(TreeEditingTest, DeleteRecordTreeFailingShowsItsMessageAndKeepsEveryRow) {
    struct Case {
        const char* name;
        // Ids of 0 and below are refused. Top-level rows have 0 as their parent, so following it
        // would reach the whole table.
        int id;
        std::function<void()> arrange;
        const wchar_t* message;
    } cases[] = {
        {"id 0", 0, [] {}, L"CPPSQLITE_ERROR[1000]: 0 is no row id"},
        {"negative id", -1, [] {}, L"CPPSQLITE_ERROR[1000]: -1 is no row id"},
        {"read-only", 1, [this] { m_db.ExecuteCommand(L"PRAGMA query_only = 1"); }, kReadOnly},
        {"locked", 1, [this] { LockFrom2ndConnection({L"begin immediate transaction;"}); },
         kLocked},
        {"failing at the last row of a branch", 1,
         [this] {
             // Rows 2, 3 and 5 are already deleted when row 6 raises the error, so the rollback
             // has to bring three rows back.
             m_db.ExecuteCommand(L"CREATE TRIGGER keep BEFORE DELETE ON common WHEN OLD.id = 6 "
                                 L"BEGIN SELECT RAISE(ABORT, 'row kept'); END");
         },
         L"SQLITE_CONSTRAINT[19]: row kept"},
    };
    const Strings before = AllColumns();
    size_t shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_FALSE(DeleteRecordTree(m_db, c.id));
        Unlock();
        m_db.ExecuteCommand(L"PRAGMA query_only = 0");
        // Only the last case creates this trigger; for the others IF EXISTS makes the statement do
        // nothing.
        m_db.ExecuteCommand(L"DROP TRIGGER IF EXISTS keep");

        ASSERT_EQ(m_boxes.Boxes().size(), ++shown);
        EXPECT_EQ(m_boxes.Boxes().back().text, CString(kDeleteError) + c.message);
        EXPECT_EQ(m_boxes.Boxes().back().type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(AllColumns(), before);
        EXPECT_TRUE(Log().empty());
        ExpectNoOpenTransaction();
    }
}

TEST_F(TreeEditingTest, DeleteChildrenRefusesIdsThatNameNoFolder) {
    for (int id : {0, -1}) {
        try {
            DeleteChildren(m_db, id);
            ADD_FAILURE() << "no exception for " << id;
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.GetErrorCode(), CPPSQLITE_ERROR);
        }
    }
    EXPECT_EQ(Rows().size(), 10u);
    // A row whose id is 0 is deleted alone: the top-level rows are not its children.
    m_db.ExecuteCommand(L"INSERT INTO common VALUES(0,8,2,0,'Zero','',0,0,0,0,'','')");
    // Removes Old and the new row 0, but not Archive itself: of eleven rows nine remain. Had the
    // function gone on to the children of 0, the four top-level rows would be gone as well.
    DeleteChildren(m_db, 8);
    EXPECT_EQ(Rows().size(), 9u);
    EXPECT_EQ(Query(L"SELECT count(*) FROM common WHERE pid=0"), Strings({"4"}));
}

TEST_F(TreeEditingTest, DeleteDictionaryRecordDeletesOneRow) {
    InsertRows(m_db, L"dictionary", {{1, 0, 0, 2, L"a", L"A"}, {2, 0, 0, 2, L"b", L"B"}});
    EXPECT_TRUE(DeleteDictionaryRecord(m_db, 1));
    EXPECT_EQ(Query(L"SELECT id, name FROM dictionary"), Strings({"2 b"}));
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // The second connection holds the write lock, so the delete runs into the busy error after the
    // short waiting time.
    LockFrom2ndConnection({L"begin immediate transaction;"});
    EXPECT_FALSE(DeleteDictionaryRecord(m_db, 2));
    Unlock();
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, CString(kDeleteError) + kLocked);
    EXPECT_EQ(Query(L"SELECT id, name FROM dictionary"), Strings({"2 b"}));
}

// ---- Dropping ----

// The tree as nested names: "Letters[Opening,Closing],Notes".
CString Outline(const MyCTreeCtr& tree, HTREEITEM first) {
    // Ids are left out, so one expected text fits a moved item and a copy alike. Whether the ids
    // are right is checked through DumpTree.
    CString out;
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
        if (!out.IsEmpty())
            out += L",";
        out += tree.GetItemText(item);
        if (HTREEITEM child = tree.GetChildItem(item))
            out += L"[" + Outline(tree, child) + L"]";
    }
    return out;
}

const wchar_t kLoadedOutline[] =
    L"Letters[Opening,Closing,Drafts[Draft A,Draft B]],Signature,Archive[Old],Notes";

TEST_F(TreeEditingTest, DropPutsTheItemAfterAStringOrAtTheEndOfAFolder) {
    struct Case {
        const char* name;
        int dragged;
        // A folder takes the item in as its last child; a string gets it as its next sibling, in
        // whatever folder the string lies. Notes dropped on Opening thus ends up in Letters,
        // between Opening and Closing.
        int target; // 0: the empty area below the last item
        bool copy;
        const wchar_t* outline; // of the tree and of a fresh load alike
    } cases[] = {
        {"string onto string", 2, 3, false,
         L"Letters[Closing,Opening,Drafts[Draft A,Draft B]],Signature,Archive[Old],Notes"},
        {"string onto folder", 7, 8, false,
         L"Letters[Opening,Closing,Drafts[Draft A,Draft B]],Archive[Old,Signature],Notes"},
        {"into the empty area", 9, 0, false,
         L"Letters[Opening,Closing,Drafts[Draft A,Draft B]],Signature,Archive,Notes,Old"},
        {"folder onto a string of another folder", 4, 9, false,
         L"Letters[Opening,Closing],Signature,Archive[Old,Drafts[Draft A,Draft B]],Notes"},
        {"folder onto a top-level string", 1, 10, false,
         L"Signature,Archive[Old],Notes,Letters[Opening,Closing,Drafts[Draft A,Draft B]]"},
        {"copy of a string into a folder", 10, 2, true,
         L"Letters[Opening,Notes,Closing,Drafts[Draft A,Draft B]],Signature,Archive[Old],Notes"},
        {"copy of a folder onto its own parent", 4, 1, true,
         L"Letters[Opening,Closing,Drafts[Draft A,Draft B],Drafts[Draft A,Draft B]],Signature,"
         L"Archive[Old],Notes"},
        {"onto itself", 4, 4, false, kLoadedOutline},
        {"copy onto itself", 2, 2, true, kLoadedOutline},
        {"into its own subtree", 1, 5, false, kLoadedOutline},
        {"copy into its own subtree", 4, 6, true, kLoadedOutline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Refill();
        m_owner.modified = 0;
        const int rowsBefore = m_db.ExecuteScalarInt(L"SELECT count(*) FROM common");
        // Looked up after Refill, which has replaced all items.
        HTREEITEM target = c.target ? Item(c.target) : nullptr;

        HTREEITEM dropped = m_tree.DropItem(Item(c.dragged), target, c.copy);

        EXPECT_EQ(Outline(m_tree, m_tree.GetRootItem()), c.outline);
        MyCTreeCtr fresh;
        ASSERT_TRUE(CreateTree(fresh, false));
        fresh.LoadCommon(m_db, false, 0, nullptr);
        EXPECT_EQ(Outline(fresh, fresh.GetRootItem()), c.outline);
        // Compares ids, types and images too, which the outline does not show.
        EXPECT_EQ(DumpTree(fresh), DumpTree(m_tree));
        fresh.DestroyWindow();
        // Cases whose drop is refused expect the loaded outline itself, so this comparison tells
        // them from the ones that must change something.
        const bool changes = CString(c.outline) != kLoadedOutline;
        EXPECT_EQ(dropped != nullptr, changes);
        // Every drop that changed rows makes the owner copy its database back.
        EXPECT_EQ(m_owner.modified, changes ? 1 : 0);
        if (!dropped)
            continue;
        EXPECT_EQ(m_tree.GetSelectedItem(), dropped);
        // Only a container is opened to show what was dropped in it; a string as the target has
        // nothing to expand.
        if (target && m_tree.IsContainer(target)) {
            EXPECT_TRUE(m_tree.IsExpanded(target));
        }
        const int rowsAfter = m_db.ExecuteScalarInt(L"SELECT count(*) FROM common");
        if (c.copy) {
            // A copy gets new rows; the dragged item keeps its own.
            EXPECT_GT(m_tree.GetItemId(dropped), 10);
            EXPECT_NE(Item(c.dragged), nullptr);
            EXPECT_GT(rowsAfter, rowsBefore);
        } else {
            EXPECT_EQ(m_tree.GetItemId(dropped), c.dragged);
            EXPECT_EQ(rowsAfter, rowsBefore);
        }
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(TreeEditingTest, AFailedDropShowsItsMessageAndLeavesTreeAndDatabaseAgreeing) {
    const Strings before = AllColumns();
    for (bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        // The second round must find its own message, not the one left by the first.
        m_boxes.Clear();
        LockFrom2ndConnection({L"begin immediate transaction;"});
        EXPECT_EQ(m_tree.DropItem(Item(7), Item(8), copy), nullptr);
        Unlock();
        EXPECT_EQ(DumpTree(m_tree), kLoadedTree);
        EXPECT_EQ(Reloaded(), kLoadedTree);
        EXPECT_EQ(AllColumns(), before);
        // A failed drop changed no row, so the owner must not be told to save anything.
        EXPECT_EQ(m_owner.modified, 0);
        ExpectNoOpenTransaction();
        ASSERT_FALSE(m_boxes.Boxes().empty());
        // Takes the last box, so the check does not depend on how many came before it.
        EXPECT_EQ(m_boxes.Boxes().back().text,
                  CString(L"Verbantine: Can't drag&drop item. Database error.\n Error # 34  - ") +
                      kLocked);
        // Compares the icon alone and leaves the other flags of the box open.
        EXPECT_EQ(m_boxes.Boxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
}

TEST_F(TreeEditingTest, ADropWhoseFailureTheOwnerShowedShowsNoSecondMessage) {
    const Strings before = AllColumns();
    // The owner shows its own message for a row copy that fails, then throws.
    m_owner.beforeCopy = [](int n) {
        // The first row has been copied when this is thrown, so there is something to roll back.
        // The type of the exception tells DropItem that the user has already seen a message.
        if (n == 2)
            throw ReportedDbFailure(CppSQLite3Exception(5, L"shown by the owner"));
    };
    EXPECT_EQ(m_tree.DropItem(Item(1), Item(8), true), nullptr);
    // The copying stopped at the row that failed; the other four were not tried.
    EXPECT_EQ(m_owner.copies, 2);
    EXPECT_EQ(DumpTree(m_tree), kLoadedTree);
    EXPECT_EQ(Reloaded(), kLoadedTree);
    EXPECT_EQ(AllColumns(), before);
    EXPECT_EQ(m_owner.modified, 0);
    ExpectNoOpenTransaction();
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// A drag driven by the tree's own messages: the notification that starts it, the pointer's
// moves and the button's release (with Ctrl held through the thread's key state).
class TreeDragTest : public TreeEditingTest {
public:
    // Dragging has to be switched on for these tests; the last but one switches it off again to
    // see that no drag starts.
    TreeDragTest() { m_tree.m_bDragAllowed = true; }
    // The key state belongs to the thread and not to the fixture. A test that stops early at an
    // ASSERT would otherwise leave Ctrl pressed for the tests after it.
    ~TreeDragTest() override { HoldControl(false); }

    POINT Centre(int id) {
        RECT rect = {};
        // TRUE asks for the rectangle of the label only, so the point lies on the text and hits
        // the item. The coordinates are those of the tree's client area, as the mouse messages
        // need them.
        EXPECT_TRUE(m_tree.GetItemRect(Item(id), &rect, TRUE));
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void BeginDrag(int id) {
        // Sends the owner window the notification that a tree control sends its parent when a drag
        // begins, so no real mouse is needed.
        NMTREEVIEWW info = {};
        info.hdr.hwndFrom = m_tree.m_hWnd;
        info.hdr.idFrom = 1002;
        info.hdr.code = TVN_BEGINDRAGW;
        info.itemNew.hItem = Item(id);
        info.ptDrag = Centre(id);
        ::SendMessageW(m_owner.m_hWnd, WM_NOTIFY, 1002, reinterpret_cast<LPARAM>(&info));
    }
    // SendMessage returns only after the window has handled the message, so the tests can check
    // the result on the next line.
    void Mouse(UINT message, POINT point) {
        ::SendMessageW(m_tree.m_hWnd, message, 0, MAKELPARAM(point.x, point.y));
    }
    static void HoldControl(bool down) {
        // The current table is read first, so that writing it back changes nothing but Ctrl. The
        // high bit of an entry means that the key is down.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    void ExpectIdle() {
        // Everything that a running drag changes must be back: the flag, the image, the mouse
        // capture, the highlight on each of the ten items, and the tooltips, which are switched
        // off during a drag.
        EXPECT_FALSE(m_tree.m_bDragging);
        EXPECT_EQ(m_tree.m_pDragImage, nullptr);
        EXPECT_NE(::GetCapture(), m_tree.m_hWnd);
        for (int id = 1; id <= 10; ++id)
            EXPECT_EQ(m_tree.GetItemState(Item(id), TVIS_DROPHILITED), 0u) << id;
        EXPECT_EQ(m_tree.GetStyle() & TVS_NOTOOLTIPS, 0u);
    }
};

TEST_F(TreeDragTest, ThePointerAndCtrlChooseTheDrop) {
    // Without these three checks the comparisons of the cursor below could succeed with handles
    // that are null or equal and prove nothing.
    ASSERT_NE(m_tree.m_hMoveCursor, nullptr);
    ASSERT_NE(m_tree.m_hCopyCursor, nullptr);
    ASSERT_NE(m_tree.m_hMoveCursor, m_tree.m_hCopyCursor);
    enum class Release { OnArchive, BelowTheItems, OutsideTheTree };
    struct Case {
        const char* name;
        Release release;
        bool control;
        const wchar_t* outline;
    } cases[] = {
        {"move onto a folder", Release::OnArchive, false,
         L"Letters[Opening,Closing,Drafts[Draft A,Draft B]],Archive[Old,Signature],Notes"},
        {"Ctrl copies", Release::OnArchive, true,
         L"Letters[Opening,Closing,Drafts[Draft A,Draft B]],Signature,Archive[Old,Signature],"
         L"Notes"},
        {"below the last item", Release::BelowTheItems, false,
         L"Letters[Opening,Closing,Drafts[Draft A,Draft B]],Archive[Old],Notes,Signature"},
        {"outside the tree", Release::OutsideTheTree, false, kLoadedOutline},
        {"outside the tree with Ctrl", Release::OutsideTheTree, true, kLoadedOutline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Refill();
        m_owner.saves = 0;
        m_owner.modified = 0;

        // Starting the drag asks the owner once to save the text being edited, before any row is
        // moved or copied.
        BeginDrag(7);
        EXPECT_EQ(m_owner.saves, 1);
        ASSERT_TRUE(m_tree.m_bDragging);
        EXPECT_NE(m_tree.m_pDragImage, nullptr);
        EXPECT_EQ(::GetCapture(), m_tree.m_hWnd);
        EXPECT_NE(m_tree.GetStyle() & TVS_NOTOOLTIPS, 0u);

        RECT client = {};
        m_tree.GetClientRect(&client);
        // The folder is the default. The other two points lie just above the lower edge, in the
        // empty area, and 30 pixels to the right of the tree, a position that a window with the
        // mouse captured can still be told of.
        POINT point = Centre(8);
        if (c.release == Release::BelowTheItems)
            point = {client.right / 2, client.bottom - 5};
        else if (c.release == Release::OutsideTheTree)
            point = {client.right + 30, client.bottom / 2};
        // Pressed before the pointer moves, because the cursor checked below depends on the key.
        HoldControl(c.control);
        // Over the folder first: the highlight follows the pointer.
        Mouse(WM_MOUSEMOVE, Centre(8));
        EXPECT_EQ(m_tree.GetDropHilightItem(), Item(8));
        EXPECT_EQ(m_tree.m_hDropTarget, Item(8));
        EXPECT_EQ(::GetCursor(), c.control ? m_tree.m_hCopyCursor : m_tree.m_hMoveCursor);
        // For a release on the folder this repeats the same point; otherwise the pointer now
        // leaves the item.
        Mouse(WM_MOUSEMOVE, point);
        if (c.release == Release::OutsideTheTree) {
            EXPECT_EQ(::GetCursor(), m_tree.m_hNoDropCursor);
        }
        Mouse(WM_LBUTTONUP, point);
        // Ctrl stays down until the release has been handled, as that message performs the drop.
        HoldControl(false);

        ExpectIdle();
        EXPECT_EQ(Outline(m_tree, m_tree.GetRootItem()), c.outline);
        EXPECT_EQ(DumpTree(m_tree), Reloaded());
        // A release outside the tree changes no row, with or without Ctrl, and so must not report
        // a modification.
        EXPECT_EQ(m_owner.modified, CString(c.outline) != kLoadedOutline ? 1 : 0);
    }
}

TEST_F(TreeDragTest, NoDragStartsWhenTheTextCannotBeSavedOrDraggingIsOff) {
    m_owner.saveSucceeds = false;
    BeginDrag(7);
    // The owner was asked and refused, so the drag ended before it took the capture or showed an
    // image.
    EXPECT_EQ(m_owner.saves, 1);
    ExpectIdle();
    m_owner.saveSucceeds = true;
    m_tree.m_bDragAllowed = false;
    BeginDrag(7);
    // Still 1: with dragging off, the tree does not even ask the owner to save.
    EXPECT_EQ(m_owner.saves, 1);
    ExpectIdle();
    // A button released without a drag must not drop anything.
    Mouse(WM_LBUTTONUP, Centre(8));
    EXPECT_EQ(DumpTree(m_tree), kLoadedTree);
}

TEST_F(TreeDragTest, ALostCaptureEndsTheDragWithoutADrop) {
    BeginDrag(7);
    ASSERT_TRUE(m_tree.m_bDragging);
    Mouse(WM_MOUSEMOVE, Centre(8));
    ::ReleaseCapture();
    // Windows tells the window that it has lost the capture before ReleaseCapture returns, so the
    // drag must already be over here.
    ExpectIdle();
    // The release that comes later finds no drag, although the pointer is still over a folder that
    // would have taken the item.
    Mouse(WM_LBUTTONUP, Centre(8));
    EXPECT_EQ(DumpTree(m_tree), kLoadedTree);
    EXPECT_EQ(m_owner.modified, 0);
}

} // namespace

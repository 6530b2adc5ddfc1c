// Loading trees from real database files into a real tree view, filtering, the text of one
// item, and the failures with their messages.
#include "store/item_text.h"
#include "store/schema.h"
#include "tree_fixture.h"

#include <fstream>

namespace {

// The tests append the error's own text to this prefix and compare the whole message exactly.
const wchar_t* const kLoadError = L"Verbantine: Can't load tree.\n Error # 1  - ";
const wchar_t* const kItemTextError = L"Verbantine: Can't get item's string.\n Error # 22  - ";

// An RTF string whose plain text is "Hello Wonderful Österreich" (the Ö as a Unicode escape).
const wchar_t* const kRtf = L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs20 "
                            L"Hello {\\b Wonderful} \\u214?sterreich\\par}";

// The common table of the tests: folders of two levels, positions that differ from the ids,
// one empty folder, a row whose parent does not exist and one with a NULL type.
void FillCommon(CppSQLite3DB& db) {
    InsertRows(db, L"common",
               {
                   {1, 0, 2, 0, L"Letters", L"", 1},
                   {2, 1, 2, 2, L"Closing", L"Kind regards"},
                   {3, 1, 1, 1, L"Opening", kRtf},
                   {4, 1, 3, 0, L"Drafts"},
                   {5, 4, 1, 2, L"Ärger", L"Ein Brief"},
                   {6, 0, 1, 2, L"Signature", L"J. Doe\r\nStreet 1", 1},
                   {7, 0, 3, 0, L"Empty"},
                   {8, 99, 1, 2, L"Orphan", L"never shown"},
                   {9, 0, 4, kNull, L"Untyped"},
                   {10, 9, 1, 2, L"In untyped", L"ÖL und Gas"},
               });
}

// The top level follows the positions: row 6 (1), row 1 (2), row 7 (3), row 9 (4). Inside folder
// 1, positions 1, 2, 3 give the ids 3, 2, 4. Row 9 has a NULL type, yet it shows as type 0 and
// holds row 10 like any folder. Row 8 is absent because no row has its parent id 99.
const wchar_t* const kWholeCommon = L"Signature id=6 type=2 img=4 bold\n"
                                    L"Letters id=1 type=0 img=3 bold\n"
                                    L"  Opening id=3 type=1 img=5\n"
                                    L"  Closing id=2 type=2 img=4\n"
                                    L"  Drafts id=4 type=0 img=3\n"
                                    L"    Ärger id=5 type=2 img=4\n"
                                    L"Empty id=7 type=0 img=3\n"
                                    L"Untyped id=9 type=0 img=3\n"
                                    L"  In untyped id=10 type=2 img=4\n";

class TreeLoadingTest : public TreeTest {
protected:
    // The base class is constructed first, so OpenDb can already use the temporary folder in this
    // initializer.
    TreeLoadingTest() : m_db(OpenDb(L"common.db")) { FillCommon(*m_db); }

    // Empties the tree before loading, so that the dump shows the result of this search alone and
    // calls can follow each other in a loop.
    CString Filtered(const wchar_t* search) {
        m_tree.DeleteAllItems();
        m_tree.LoadCommonFiltered(*m_db, search, false, 0, nullptr);
        return DumpTree(m_tree);
    }

    std::unique_ptr<CppSQLite3DB> m_db;
};

TEST_F(TreeLoadingTest, LoadsTheWholeTableOrderedByPosition) {
    m_tree.LoadCommon(*m_db, false, 0, nullptr);
    EXPECT_EQ(DumpTree(m_tree), kWholeCommon);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(TreeLoadingTest, LoadsLeaveTheDrawingStateAsTheyFoundIt) {
    for (bool drawing : {true, false}) {
        // Each loader has to put back the state it found: one that simply turned drawing on at its
        // end would pass the first round and fail the second. The items pile up over the loads,
        // which does not matter because only the flag is compared.
        m_tree.SendMessage(WM_SETREDRAW, drawing);
        m_tree.LoadCommon(*m_db, false, 0, nullptr);
        m_tree.LoadCommonFiltered(*m_db, L"a", false, 0, nullptr);
        m_tree.LoadDictionary(*m_db, false);
        m_tree.LoadDictionaryFiltered(*m_db, L"a", false);
        EXPECT_EQ(m_tree.IsDrawing(), drawing);
    }
    // The second round ends with drawing off, so it is turned on again before the window is torn
    // down.
    m_tree.SendMessage(WM_SETREDRAW, TRUE);
}

TEST_F(TreeLoadingTest, LoadsALocalDatabaseBelowTheLocalRoot) {
    // This item shares id 1 with a row of the local file, so the dump also shows that equal ids
    // stay separate items, told apart by the local flag.
    m_tree.AddItem(L"Common item", 1, ItemType::TextString, false, false, nullptr);
    HTREEITEM root = m_tree.AddItem(L"Local db", -1, ItemType::Folder, true, false, nullptr);
    auto local = OpenDb(L"local.db");
    InsertRows(*local, L"common",
               {{1, 0, 1, 0, L"Mine"}, {2, 1, 1, 2, L"Note", L"n"}, {3, 0, 2, 1, L"Rich", kRtf}});
    // The 0 selects the database rows by parent id, while root says where they go in the tree. The
    // two are independent: top-level rows end up one level below root.
    m_tree.LoadCommon(*local, true, 0, root);
    EXPECT_EQ(DumpTree(m_tree), L"Common item id=1 type=2 img=4\n"
                                L"Local db id=-1 type=0 img=3 local\n"
                                L"  Mine id=1 type=0 img=3 local\n"
                                L"    Note id=2 type=2 img=4 local\n"
                                L"  Rich id=3 type=1 img=5 local\n");
}

TEST_F(TreeLoadingTest, LoadsTheRowsOfOneFolder) {
    // With parent id 1 and no tree parent, the contents of folder 1 become top-level items. The
    // folder's own row is not loaded, and Drafts still brings its child along.
    m_tree.LoadCommon(*m_db, false, 1, nullptr);
    EXPECT_EQ(DumpTree(m_tree), L"Opening id=3 type=1 img=5\n"
                                L"Closing id=2 type=2 img=4\n"
                                L"Drafts id=4 type=0 img=3\n"
                                L"  Ärger id=5 type=2 img=4\n");
}

TEST_F(TreeLoadingTest, PositionsAndParentsCompareAsSqliteComparesThem) {
    auto db = OpenDb(L"order.db");
    CreateTables(*db);
    struct Case {
        const char* what;
        const wchar_t* values; // rows below folder 1: (id, pid, pos)
        const wchar_t* order;  // names of the loaded rows
    } cases[] = {
        {"integers: NULL first, ties by id", L"(30,1,2),(31,1,NULL),(33,1,1),(32,1,1)",
         L"31 32 33 30 "},
        {"mixed types", L"(20,1,'x'),(21,1,2),(22,1,1.5),(23,1,NULL),(24,1,'10')",
         L"23 22 21 24 20 "},
        {"parents that are no integers", L"(40,'1',1),(41,'one',2),(42,1.5,3),(43,NULL,4)", L"40 "},
    };
    for (const Case& c : cases) {
        // The cases share one table and reuse folder id 1, so each starts from an empty one.
        db->ExecuteCommand(L"DELETE FROM common;");
        db->ExecuteCommand(L"INSERT INTO common (id, pid, pos, type, name) VALUES "
                           L"(1, 0, 1, 0, 'folder');");
        CString sql;
        sql.Format(L"INSERT INTO common (id, pid, pos) VALUES %s;", c.values);
        db->ExecuteCommand(sql);
        // The ids become the names, so the loaded order can be read from the labels. The folder is
        // left out because it must keep its type to be entered.
        db->ExecuteCommand(L"UPDATE common SET type=2, name=id WHERE id<>1;");
        m_tree.DeleteAllItems();
        m_tree.LoadCommon(*db, false, 0, nullptr);
        CString order;
        // The folder is the only top-level item, so its children are exactly the rows of the case.
        for (HTREEITEM item = m_tree.GetChildItem(m_tree.GetRootItem()); item;
             item = m_tree.GetNextSiblingItem(item))
            order += m_tree.GetItemText(item) + L" ";
        EXPECT_EQ(order, c.order) << c.what;
    }
}

TEST_F(TreeLoadingTest, AFolderThatHoldsItsOwnParentIsEnteredOnce) {
    // Row 0 is a folder at the top level: its rows are the top level itself.
    InsertRows(*m_db, L"common", {{0, 0, 9, 0, L"Loop"}});
    // Entering row 0 means loading the rows with parent id 0 once more, and row 0 is among them,
    // so following it blindly would never end. The expected result is a childless Loop item,
    // placed last by its position 9.
    m_tree.LoadCommon(*m_db, false, 0, nullptr);
    EXPECT_EQ(DumpTree(m_tree), CString(kWholeCommon) + L"Loop id=0 type=0 img=3\n");
}

TEST_F(TreeLoadingTest, NewFileLoadsAsAnEmptyTreeWithBothTables) {
    auto fresh = OpenDb(L"fresh.db");
    // The new file has no tables yet; this load must create both instead of reporting an error.
    m_tree.LoadCommon(*fresh, false, 0, nullptr);
    EXPECT_EQ(m_tree.GetCount(), 0u);
    EXPECT_TRUE(fresh->HasTable(L"common"));
    EXPECT_TRUE(fresh->HasTable(L"dictionary"));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(TreeLoadingTest, AWholeLoadCreatesWhicheverTableIsMissingAndKeepsTheOther) {
    struct Case {
        const char* what;
        const wchar_t* existing; // the one table the file holds, with one row
    };
    const Case cases[] = {
        {"only common", kCommonTableDefinition},
        {"only dictionary", kDictionaryTableDefinition},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString name;
        name.Format(L"one_table_%d.db", ++file);
        auto db = OpenDb(name);
        db->ExecuteCommand(c.existing);
        const bool hasCommon = c.existing == kCommonTableDefinition;
        db->ExecuteCommand(hasCommon ? L"INSERT INTO common (id, pid, pos, type, name, data) "
                                       L"VALUES (1, 0, 1, 2, 'Kept', 'x');"
                                     : L"INSERT INTO dictionary (id, pid, pos, type, name, data) "
                                       L"VALUES (1, 0, 1, 2, 'Kept', 'x');");
        m_tree.DeleteAllItems();
        m_tree.LoadCommon(*db, false, 0, nullptr);
        EXPECT_TRUE(db->HasTable(L"common"));
        EXPECT_TRUE(db->HasTable(L"dictionary"));
        EXPECT_EQ(db->ExecuteScalarInt(hasCommon ? L"SELECT count(*) FROM common"
                                                 : L"SELECT count(*) FROM dictionary"),
                  1);
        EXPECT_EQ(DumpTree(m_tree), hasCommon ? CString(L"Kept id=1 type=2 img=4\n") : CString());
        EXPECT_TRUE(m_boxes.Boxes().empty());
    }
}

// The stored text is lower-cased before the comparison but the search text is not, so callers have
// to pass lower case: "öl" finds "ÖL und Gas", while "Kind" misses "Kind regards". A match keeps
// its chain of parents and drops the siblings: "ärger" hits row 5, which keeps folder 4 and then
// folder 1, but neither Opening nor Closing.
TEST_F(TreeLoadingTest, FilterKeepsMatchingStringsAndTheFoldersLeadingToThem) {
    struct Case {
        const wchar_t* search;
        const wchar_t* tree;
    } cases[] = {
        // By name, below two folders; the non-ASCII capital is lower-cased.
        {L"ärger", L"Letters id=1 type=0 img=3 bold\n"
                   L"  Drafts id=4 type=0 img=3\n"
                   L"    Ärger id=5 type=2 img=4\n"},
        // By plain text, across a line break.
        {L"doe\r\nstreet", L"Signature id=6 type=2 img=4 bold\n"},
        // By the plain text of an RTF string, written as a Unicode escape in the RTF.
        {L"wonderful österreich", L"Letters id=1 type=0 img=3 bold\n"
                                  L"  Opening id=3 type=1 img=5\n"},
        // RTF control words and font names are no text.
        {L"tahoma", L""},
        {L"rtf1", L""},
        // Upper-case searches never match.
        {L"Kind", L""},
        {L"öl", L"Untyped id=9 type=0 img=3\n"
                L"  In untyped id=10 type=2 img=4\n"},
        // Folder names do not match by themselves, rows outside the tree never.
        {L"letters", L""},
        {L"never", L""},
        {L"no such text", L""},
    };
    // The search text is added to a failure message as UTF-8, since it is the only thing that
    // identifies the case.
    for (const Case& c : cases)
        EXPECT_EQ(Filtered(c.search), CString(c.tree)) << CString(c.search).ToUtf8();
    // The empty search text is in every string: every non-empty folder stays.
    EXPECT_EQ(Filtered(L""), L"Signature id=6 type=2 img=4 bold\n"
                             L"Letters id=1 type=0 img=3 bold\n"
                             L"  Opening id=3 type=1 img=5\n"
                             L"  Closing id=2 type=2 img=4\n"
                             L"  Drafts id=4 type=0 img=3\n"
                             L"    Ärger id=5 type=2 img=4\n"
                             L"Untyped id=9 type=0 img=3\n"
                             L"  In untyped id=10 type=2 img=4\n");
    // A search without a result is no error and must not show a message.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(TreeLoadingTest, FilteredLocalLoadGoesBelowTheGivenParent) {
    HTREEITEM root = m_tree.AddItem(L"Local db", -1, ItemType::Folder, true, false, nullptr);
    // Only "Kind regards" in row 2 matches. Its folder Letters is added below root instead of at
    // the top level, and both items carry the local flag that was passed in.
    m_tree.LoadCommonFiltered(*m_db, L"kind", true, 0, root);
    EXPECT_EQ(DumpTree(m_tree), L"Local db id=-1 type=0 img=3 local\n"
                                L"  Letters id=1 type=0 img=3 bold local\n"
                                L"    Closing id=2 type=2 img=4 local\n");
}

class DictionaryLoadingTest : public TreeTest {
protected:
    DictionaryLoadingTest() : m_db(OpenDb(L"dict.db")) {
        // All positions are 0, so they cannot explain the order of the result. Row 1 is stored as
        // bold and row 5 has a parent other than 0; the dictionary loads are expected to ignore
        // the first and leave out the second.
        InsertRows(*m_db, L"dictionary",
                   {
                       {1, 0, 0, 2, L"zeta", L"last value", 1},
                       {2, 0, 0, 1, L"Alpha", kRtf},
                       {3, 0, 0, 0, L"group"},
                       {4, 0, 0, 2, L"beta", L"Ümlaut VALUE"},
                       {5, 7, 0, 2, L"nested", L"value"},
                   });
    }
    std::unique_ptr<CppSQLite3DB> m_db;
};

TEST_F(DictionaryLoadingTest, LoadsTopLevelRowsByNameNeverBold) {
    m_tree.LoadDictionary(*m_db, true);
    EXPECT_EQ(DumpTree(m_tree), L"Alpha id=2 type=1 img=5 local\n"
                                L"beta id=4 type=2 img=4 local\n"
                                L"group id=3 type=0 img=3 local\n"
                                L"zeta id=1 type=2 img=4 local\n");
}

// "value" finds "last value" and, after lower-casing, "Ümlaut VALUE", but not row 5, whose parent
// id is 7. "group" equals the name of row 3, which is dropped because it is a folder. The empty
// search therefore gives three items, not four.
TEST_F(DictionaryLoadingTest, FilterSkipsFoldersAndMatchesNamesAndPlainTexts) {
    struct Case {
        const wchar_t* search;
        const wchar_t* tree;
    } cases[] = {
        {L"value", L"beta id=4 type=2 img=4\nzeta id=1 type=2 img=4\n"},
        {L"ümlaut", L"beta id=4 type=2 img=4\n"},
        {L"wonderful", L"Alpha id=2 type=1 img=5\n"},
        {L"alpha", L"Alpha id=2 type=1 img=5\n"},
        {L"group", L""},
        {L"", L"Alpha id=2 type=1 img=5\nbeta id=4 type=2 img=4\nzeta id=1 type=2 img=4\n"},
    };
    for (const Case& c : cases) {
        m_tree.DeleteAllItems();
        m_tree.LoadDictionaryFiltered(*m_db, c.search, false);
        EXPECT_EQ(DumpTree(m_tree), CString(c.tree)) << CString(c.search).ToUtf8();
    }
}

TEST_F(DictionaryLoadingTest, DictionaryLoadCreatesAMissingTable) {
    auto fresh = OpenDb(L"fresh.db");
    // Unlike LoadCommon, which creates both tables, this loader creates only the one it reads.
    m_tree.LoadDictionary(*fresh, false);
    EXPECT_TRUE(fresh->HasTable(L"dictionary"));
    EXPECT_FALSE(fresh->HasTable(L"common"));
    EXPECT_EQ(m_tree.GetCount(), 0u);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// ---- The text of one item ----

class ItemTextTest : public TreeLoadingTest {
protected:
    // Both files have a row with id 2 in table common, so an id alone does not identify a text:
    // the item's local flag has to choose the connection. The tree holds the rows of both files,
    // the local ones below their own root.
    ItemTextTest() : m_local(OpenDb(L"local.db")) {
        InsertRows(*m_local, L"common", {{2, 0, 1, 2, L"Local two", L"local text"}});
        InsertRows(*m_local, L"dictionary", {{6, 0, 0, 2, L"key", L"dictionary value"}});
        m_tree.LoadCommon(*m_db, false, 0, nullptr);
        HTREEITEM root = m_tree.AddItem(L"Local db", -1, ItemType::Folder, true, false, nullptr);
        m_tree.LoadCommon(*m_local, true, 0, root);
    }

    // Hands over both connections and leaves the choice to the item; commonTable decides between
    // the tables common and dictionary.
    CString Text(HTREEITEM item, bool commonTable = true) {
        return GetStringByHTREEITEM(m_tree, item, *m_db, *m_local, commonTable);
    }
    HTREEITEM Find(int id, bool local = false) { return m_tree.FindItemById(id, local); }

    std::unique_ptr<CppSQLite3DB> m_local;
};

TEST_F(ItemTextTest, GivesEachKindOfItemItsText) {
    HTREEITEM history =
        m_tree.AddItem(L"history", -2, ItemType::HistoryFolder, false, false, nullptr);
    // Has to be set before AddHistoryItem, which is given no parent item.
    m_selDlg->m_hHistoryFolder = history;
    ClipboardEntryList none;
    HTREEITEM entry = m_tree.AddHistoryItem(L"captured\r\ntext", none);
    // Inserted directly instead of through AddItem, so no record belongs to this item.
    HTREEITEM bare = m_tree.InsertItem(L"no record", 0, 0);
    // Id 2 does exist in the table, with the text "Kind regards", so an empty result shows that
    // the type was checked and not that the row was missing.
    HTREEITEM odd = m_tree.AddItem(L"odd", 2, static_cast<ItemType>(7), false, false, nullptr);
    struct Case {
        const char* what;
        HTREEITEM item;
        CString text;
    } cases[] = {
        {"plain text", Find(6), L"J. Doe\r\nStreet 1"},
        {"RTF as stored", Find(3), kRtf},
        {"local string", Find(2, true), L"local text"},
        {"common string with the same id", Find(2), L"Kind regards"},
        {"folder", Find(1), L""},
        {"history folder", history, L""},
        {"history entry", entry, L"captured\r\ntext"},
        {"no record", bare, L""},
        {"unknown type", odd, L""},
        {"null item", nullptr, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.item), c.text) << c.what;
    // Items without a text give an empty string silently; the message is kept for real database
    // errors.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(ItemTextTest, ReadsTheDictionaryTableWhenAsked) {
    // The item is local, so row 6 must come from the local file's dictionary. Table common of the
    // other file also has a row 6, which would give the signature text if either choice went
    // wrong.
    HTREEITEM item = m_tree.AddItem(L"key", 6, ItemType::TextString, true, false, nullptr);
    EXPECT_EQ(Text(item, false), L"dictionary value");
}

TEST_F(ItemTextTest, DeletedRowShowsTheMessageAndGivesNothing) {
    // Found before the row is deleted: the tree is not told about the deletion, so the item still
    // points to an id that has no row.
    HTREEITEM item = Find(6);
    m_db->ExecuteCommand(L"DELETE FROM common WHERE id=6;");
    EXPECT_EQ(Text(item), L"");
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              CString(kItemTextError) + L"CPPSQLITE_ERROR[1000]: Invalid scalar query");
    // Only the icon bits are compared, which leaves the buttons and other flags of the box open.
    EXPECT_EQ(m_boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(ItemTextTest, ReadTellsAFailureFromAnEmptyText) {
    HTREEITEM item = Find(6);
    m_db->ExecuteCommand(L"UPDATE common SET data='' WHERE id=6;");
    CString text = L"left over";
    EXPECT_TRUE(ReadStringByHTREEITEM(m_tree, item, *m_db, *m_local, true, text));
    EXPECT_EQ(text, L"");
    EXPECT_TRUE(m_boxes.Boxes().empty());

    m_db->ExecuteCommand(L"DELETE FROM common WHERE id=6;");
    text = L"left over";
    EXPECT_FALSE(ReadStringByHTREEITEM(m_tree, item, *m_db, *m_local, true, text));
    EXPECT_EQ(text, L"");
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

// ---- Failures of the loaders ----

// Writes a file that is no database.
void WriteGarbage(const CString& path) {
    // The content has to be non-empty, because SQLite accepts a file of zero length as a new
    // database. The stream closes at the end of the function, so the file is complete before a
    // test opens it.
    std::ofstream out(path.ToUtf8(), std::ios::binary);
    for (int i = 0; i < 256; ++i)
        out << "This is not an SQLite database file.\n";
}

class LoaderFailureTest : public TreeTest {
protected:
    // The recorder keeps every box of a test, so this fits only the first failure in it. A failed
    // ASSERT leaves just this helper, which protects the access to element 0, and the calling test
    // goes on.
    void ExpectOneBox(const CString& text) {
        ASSERT_EQ(m_boxes.Boxes().size(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].text, text);
        EXPECT_EQ(m_boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
};

TEST_F(LoaderFailureTest, MissingTablesAreReportedByTheLoadersThatDoNotCreateThem) {
    auto fresh = OpenDb(L"fresh.db");
    m_tree.LoadCommonFiltered(*fresh, L"x", false, 0, nullptr);
    ExpectOneBox(CString(kLoadError) + L"SQLITE_ERROR[1]: no such table: common");
    // The failed load must not have created the table as a side effect.
    EXPECT_FALSE(fresh->HasTable(L"common"));

    auto other = OpenDb(L"other.db");
    m_tree.LoadDictionaryFiltered(*other, L"x", false);
    // The box of the first loader is still recorded, so the new one is the second, at index 1.
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[1].text,
              CString(kLoadError) + L"SQLITE_ERROR[1]: no such table: dictionary");
    EXPECT_EQ(m_tree.GetCount(), 0u);
}

TEST_F(LoaderFailureTest, CorruptFileIsReportedByEveryLoader) {
    const CString path = m_folder.File(L"corrupt.db");
    WriteGarbage(path);
    CppSQLite3DB db;
    // SQLite does not read the file's header when opening, so this succeeds and error 26 first
    // appears when a loader runs a statement.
    db.Open(path);
    const CString message = CString(kLoadError) + L"UNKNOWN_ERROR[26]: file is not a database";
    m_tree.LoadCommon(db, false, 0, nullptr);
    m_tree.LoadCommonFiltered(db, L"x", false, 0, nullptr);
    m_tree.LoadDictionary(db, false);
    m_tree.LoadDictionaryFiltered(db, L"x", false);
    // Four loaders give four boxes: each reports the failure once and returns normally, so the
    // next one can run on the same connection.
    ASSERT_EQ(m_boxes.Boxes().size(), 4u);
    for (const ShownBox& box : m_boxes.Boxes()) {
        EXPECT_EQ(box.text, message);
        EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
    EXPECT_EQ(m_tree.GetCount(), 0u);
}

TEST_F(LoaderFailureTest, ClosedConnectionIsReported) {
    // Never opened, so the error comes from the database wrapper with its own code 1000 and not
    // from SQLite. It must reach the user through the same kind of message.
    CppSQLite3DB closed;
    m_tree.LoadCommon(closed, false, 0, nullptr);
    ExpectOneBox(CString(kLoadError) + L"CPPSQLITE_ERROR[1000]: Database not open");
}

} // namespace

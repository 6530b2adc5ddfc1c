/*
 * Checks that CreateTables and CreateDictionaryTable give a database its two tables with an exact
 * definition, leave existing tables and rows alone, and report failures differently. The tests run
 * against a real SQLite file that SetUp opens for a new fixture, while m_boxes catches message
 * boxes. A failed main table makes CreateTables return false and show one box with kErrorPrefix
 * and the reason; a failed dictionary table shows none. Failures are provoked by a read-only
 * connection, a taken name or a connection that was never opened.
 */
#include "store/schema.h"

#include "store/cppsqlite3.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Compared as text with what SQLite stored, so spacing and letter case count too: the lowercase
// integer after type is part of the expected string.
const wchar_t* const kCommonSql =
    L"CREATE TABLE common (id INTEGER PRIMARY KEY, pid INTEGER, pos INTEGER, type integer, "
    L"name TEXT, data TEXT, int1 INTEGER, int2 INTEGER, int3 INTEGER, int4 INTEGER, t1 TEXT, "
    L"t2 TEXT)";
const wchar_t* const kDictionarySql =
    L"CREATE TABLE dictionary (id INTEGER PRIMARY KEY, pid INTEGER, pos INTEGER, type integer, "
    L"name TEXT, data TEXT, int1 INTEGER, int2 INTEGER, t1 TEXT, t2 TEXT)";
// The reason follows directly, in the form NAME[code]: message, for instance SQLITE_READONLY[8]:
// attempt to write a readonly database.
const wchar_t* const kErrorPrefix =
    L"Verbantine: Can't create the main table in the database.\n Error #2 - ";

class StoreSchemaTablesTest : public testing::Test {
protected:
    void SetUp() override { m_db.Open(m_path); }

    CString StoredSql(const wchar_t* table) {
        CString sql;
        sql.Format(L"SELECT sql FROM sqlite_master WHERE type='table' AND name='%s'", table);
        return m_db.ExecuteScalarText(sql);
    }

    TestFolder m_folder;
    CString m_path = m_folder.File(L"schema.db");
    CppSQLite3DB m_db;
    MessageBoxRecorder m_boxes;
};

} // namespace

TEST_F(StoreSchemaTablesTest, NewFileGetsBothTables) {
    EXPECT_TRUE(CreateTables(m_db));
    EXPECT_TRUE(m_db.HasTable(L"common"));
    EXPECT_TRUE(m_db.HasTable(L"dictionary"));
    // SQLite keeps the definition from the table's name on: the column list is verbatim.
    EXPECT_EQ(StoredSql(L"common"), kCommonSql);
    EXPECT_EQ(StoredSql(L"dictionary"), kDictionarySql);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(StoreSchemaTablesTest, ColumnsAreInTheirStoredOrder) {
    ASSERT_TRUE(CreateTables(m_db));
    // The values go in by position. NULL for an INTEGER PRIMARY KEY lets SQLite choose the id,
    // which is 1 in an empty table, and int1 to int4 get 1 to 4, so index 9 must read 4.
    m_db.ExecuteCommand(L"INSERT INTO common VALUES(NULL,0,1,2,'name','data',1,2,3,4,'t1','t2');");
    m_db.ExecuteCommand(L"INSERT INTO dictionary VALUES(NULL,0,0,1,'key','value',5,6,'a','b');");
    const wchar_t* common[] = {L"id",   L"pid",  L"pos",  L"type", L"name", L"data",
                               L"int1", L"int2", L"int3", L"int4", L"t1",   L"t2"};
    CppSQLite3Query q = m_db.ExecuteQuery(L"SELECT * FROM common");
    ASSERT_EQ(q.GetColumnCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(q.GetColumnIndex(common[i]), i);
    EXPECT_EQ(q.GetInt(L"id"), 1);
    EXPECT_STREQ(q.GetText(5), L"data");
    EXPECT_EQ(q.GetInt(9), 4);
    q.FinalizeStatement();
    const wchar_t* dictionary[] = {L"id",   L"pid",  L"pos",  L"type", L"name",
                                   L"data", L"int1", L"int2", L"t1",   L"t2"};
    q = m_db.ExecuteQuery(L"SELECT * FROM dictionary");
    ASSERT_EQ(q.GetColumnCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(q.GetColumnIndex(dictionary[i]), i);
    EXPECT_STREQ(q.GetText(L"data"), L"value");
}

TEST_F(StoreSchemaTablesTest, ExistingTablesAreLeftAsTheyAre) {
    ASSERT_TRUE(CreateTables(m_db));
    m_db.ExecuteCommand(L"INSERT INTO common VALUES(7,0,1,0,'folder','',0,0,0,0,'','');");
    m_db.ExecuteCommand(L"INSERT INTO dictionary VALUES(3,0,0,2,'k','v',0,0,'','');");
    m_db.Close();
    m_db.Open(m_path);

    EXPECT_TRUE(CreateTables(m_db));
    EXPECT_TRUE(CreateDictionaryTable(m_db));
    EXPECT_EQ(m_db.ExecuteScalarText(L"SELECT name FROM common WHERE id=7"), L"folder");
    EXPECT_EQ(m_db.ExecuteScalarText(L"SELECT data FROM dictionary WHERE id=3"), L"v");
    // Two entries are just the two tables: an INTEGER PRIMARY KEY needs no index of its own, and a
    // repeated creation must add nothing.
    EXPECT_EQ(m_db.ExecuteScalarInt(L"SELECT count(*) FROM sqlite_master"), 2);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(StoreSchemaTablesTest, DictionaryTableAlone) {
    EXPECT_TRUE(CreateDictionaryTable(m_db));
    EXPECT_TRUE(m_db.HasTable(L"dictionary"));
    EXPECT_FALSE(m_db.HasTable(L"common"));
}

// A failure of the main table is shown with its reason; the dictionary table is still tried.
TEST_F(StoreSchemaTablesTest, FailureIsShownAndTheDictionaryStillTried) {
    const struct {
        const char* what;
        std::function<void(CppSQLite3DB&)> arrange;
        const wchar_t* reason;
        // query_only blocks both tables, whereas a taken name blocks common alone, so the
        // dictionary exists afterwards in the second case.
        bool dictionaryMade;
    } cases[] = {
        {"read-only connection",
         [](CppSQLite3DB& db) { db.ExecuteCommand(L"PRAGMA query_only=1;"); },
         L"SQLITE_READONLY[8]: attempt to write a readonly database", false},
        {"an index takes the name",
         [](CppSQLite3DB& db) {
             db.ExecuteCommand(L"CREATE TABLE other (a);");
             // In SQLite tables and indexes share one set of names, so this index makes CREATE
             // TABLE common fail though no such table exists. HasTable must therefore still answer
             // false for it.
             db.ExecuteCommand(L"CREATE INDEX common ON other (a);");
         },
         L"SQLITE_ERROR[1]: there is already an index named common", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        CppSQLite3DB db;
        db.Open(folder.File(L"fail.db"));
        c.arrange(db);
        MessageBoxRecorder boxes;

        EXPECT_FALSE(CreateTables(db));

        // One box even for the read-only case, where both tables fail. ASSERT stops before
        // Boxes()[0] is read from an empty list.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, CString(kErrorPrefix) + c.reason);
        EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_FALSE(db.HasTable(L"common"));
        EXPECT_EQ(db.HasTable(L"dictionary"), c.dictionaryMade);
        EXPECT_NO_THROW(db.Close());
    }
}

TEST_F(StoreSchemaTablesTest, ClosedConnectionFailsBothQuietlyButTheMainTableLoudly) {
    CppSQLite3DB closed;
    // The silent function has to run first: m_boxes is still empty here, and the single box
    // counted below can then come from CreateTables alone.
    EXPECT_FALSE(CreateDictionaryTable(closed));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_FALSE(CreateTables(closed));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              CString(kErrorPrefix) + L"CPPSQLITE_ERROR[1000]: Database not open");
}

TEST_F(StoreSchemaTablesTest, DictionaryFailureShowsNothing) {
    m_db.ExecuteCommand(L"PRAGMA query_only=1;");
    EXPECT_FALSE(CreateDictionaryTable(m_db));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_FALSE(m_db.HasTable(L"dictionary"));
}

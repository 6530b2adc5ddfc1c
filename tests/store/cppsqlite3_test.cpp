/*
 * Exercises the SQLite wrapper on real database files: exceptions, opening and closing, reading
 * rows, scalar queries, copying rows, quoting, and behaviour under locks and schema changes.
 * Failures go through ErrorOf and ExpectError, which lets a test list many failing calls as
 * lambdas in a table and compare code and full message. StoreDbTest supplies a fresh file with
 * three rows, StoreBusyTest adds a second connection that takes locks, and StoreSchemaTest changes
 * the schema from inside a prepare through the static state of SchemaChurn. Many tests end with a
 * Close, which doubles as a leak check because it throws while a statement is still live.
 */
#include "store/cppsqlite3.h"

#include "store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

using testing::HasSubstr;

namespace {

// Runs an action that must throw the layer's exception and returns a copy of it.
CppSQLite3Exception ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (CppSQLite3Exception& e) {
        return e;
    }
    // ADD_FAILURE records the failure but lets the test go on. The code -1 returned below matches
    // no expected code, so the caller's comparison fails as well.
    ADD_FAILURE() << "no CppSQLite3Exception was thrown";
    return CppSQLite3Exception(-1, L"(nothing thrown)");
}

// Returns a string object, so that EXPECT_EQ compares the characters and not two pointers.
std::wstring Message(const CppSQLite3Exception& e) {
    return e.GetErrorMessage();
}

// The action throws the layer's exception with this code and message (the layer's own errors
// have code 1000).
void ExpectError(const std::function<void()>& action, int code, const wchar_t* message) {
    CppSQLite3Exception e = ErrorOf(action);
    EXPECT_EQ(e.GetErrorCode(), code);
    EXPECT_EQ(Message(e), message);
}

// An open connection on a new file with a small table of rows.
class StoreDbTest : public testing::Test {
protected:
    void SetUp() override {
        m_db.Open(m_path);
        m_db.ExecuteCommand(L"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, num INTEGER);");
        m_db.ExecuteCommand(L"INSERT INTO t VALUES(1,'one',10);");
        m_db.ExecuteCommand(L"INSERT INTO t VALUES(2,'two',20);");
        // The third row has NULL in both nullable columns; the tests of NULL handling read it by
        // id=3.
        m_db.ExecuteCommand(L"INSERT INTO t VALUES(3,NULL,NULL);");
    }

    int RowCount() { return m_db.ExecuteScalarInt(L"SELECT count(*) FROM t"); }

    TestFolder m_folder;
    // Initialized from m_folder, which therefore has to be declared first. m_db comes last so that
    // it is destroyed first and lets go of the file before the folder object goes away.
    CString m_path = m_folder.File(L"test.db");
    CppSQLite3DB m_db;
};

} // namespace

TEST(CppSQLite3ExceptionTest, MessageIsCodeNameCodeAndText) {
    EXPECT_STREQ(CppSQLite3Exception(1000, L"Database not open").GetErrorMessage(),
                 L"CPPSQLITE_ERROR[1000]: Database not open");
    EXPECT_STREQ(CppSQLite3Exception(19, L"UNIQUE constraint failed: t.id").GetErrorMessage(),
                 L"SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: t.id");
    // A null text is accepted and leaves the message ending right after the colon and space.
    CppSQLite3Exception noText(0, nullptr);
    EXPECT_STREQ(noText.GetErrorMessage(), L"SQLITE_OK[0]: ");
    EXPECT_EQ(noText.GetErrorCode(), 0);
}

TEST(CppSQLite3ExceptionTest, CopyOwnsItsText) {
    auto original = new CppSQLite3Exception(5, L"database is locked");
    CppSQLite3Exception copy(*original);
    CppSQLite3Exception assigned(0, nullptr);
    assigned = *original;
    // Deleting the source before the checks means that a copy which merely shared its text pointer
    // would now read freed memory.
    delete original;
    EXPECT_STREQ(copy.GetErrorMessage(), L"SQLITE_BUSY[5]: database is locked");
    EXPECT_STREQ(assigned.GetErrorMessage(), L"SQLITE_BUSY[5]: database is locked");
    EXPECT_EQ(assigned.GetErrorCode(), 5);
}

TEST(CppSQLite3ExceptionTest, CodeNames) {
    // Covers the named codes 0 to 25, 100, 101 and 1000, then the values next to those ranges.
    // 2067 has 19 in its low byte (8 * 256 + 19), yet it must give UNKNOWN_ERROR: the lookup takes
    // the whole code and does not reduce it to SQLITE_CONSTRAINT.
    const struct {
        int code;
        const wchar_t* name;
    } cases[] = {
        {0, L"SQLITE_OK"},        {1, L"SQLITE_ERROR"},       {2, L"SQLITE_INTERNAL"},
        {3, L"SQLITE_PERM"},      {4, L"SQLITE_ABORT"},       {5, L"SQLITE_BUSY"},
        {6, L"SQLITE_LOCKED"},    {7, L"SQLITE_NOMEM"},       {8, L"SQLITE_READONLY"},
        {9, L"SQLITE_INTERRUPT"}, {10, L"SQLITE_IOERR"},      {11, L"SQLITE_CORRUPT"},
        {12, L"SQLITE_NOTFOUND"}, {13, L"SQLITE_FULL"},       {14, L"SQLITE_CANTOPEN"},
        {15, L"SQLITE_PROTOCOL"}, {16, L"SQLITE_EMPTY"},      {17, L"SQLITE_SCHEMA"},
        {18, L"SQLITE_TOOBIG"},   {19, L"SQLITE_CONSTRAINT"}, {20, L"SQLITE_MISMATCH"},
        {21, L"SQLITE_MISUSE"},   {22, L"SQLITE_NOLFS"},      {23, L"SQLITE_AUTH"},
        {24, L"SQLITE_FORMAT"},   {25, L"SQLITE_RANGE"},      {100, L"SQLITE_ROW"},
        {101, L"SQLITE_DONE"},    {1000, L"CPPSQLITE_ERROR"}, {26, L"UNKNOWN_ERROR"},
        {99, L"UNKNOWN_ERROR"},   {102, L"UNKNOWN_ERROR"},    {999, L"UNKNOWN_ERROR"},
        {-1, L"UNKNOWN_ERROR"},   {2067, L"UNKNOWN_ERROR"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CppSQLite3Exception::GetCodeName(c.code), c.name) << "code " << c.code;
}

TEST(CppSQLite3DBTest, ClosedConnectionRefusesEveryStatement) {
    CppSQLite3DB db;
    const struct {
        const char* what;
        std::function<void()> action;
    } cases[] = {
        {"ExecuteQuery", [&] { db.ExecuteQuery(L"SELECT 1"); }},
        {"ExecuteCommand", [&] { db.ExecuteCommand(L"CREATE TABLE x (a);"); }},
        {"ExecuteScalarInt", [&] { db.ExecuteScalarInt(L"SELECT 1"); }},
        {"ExecuteScalarText", [&] { db.ExecuteScalarText(L"SELECT 1"); }},
        {"HasTable", [&] { db.HasTable(L"common"); }},
        {"LastInsertId", [&] { db.LastInsertId(); }},
        {"RequireOpen", [&] { db.RequireOpen(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectError(c.action, 1000, L"CPPSQLITE_ERROR[1000]: Database not open");
    }
    // Closing a connection that was never opened does nothing and does not throw.
    EXPECT_NO_THROW(db.Close());
    EXPECT_FALSE(db.IsOpen());
}

TEST(CppSQLite3DBTest, FailedOpenKeepsHandleUntilClose) {
    TestFolder folder;
    CppSQLite3DB db;
    ExpectError([&] { db.Open(folder.File(L"missing\\sub\\x.db")); }, SQLITE_CANTOPEN,
                L"SQLITE_CANTOPEN[14]: unable to open database file");
    // SQLite hands out a handle even when opening fails, and that handle must still be closed.
    // IsOpen therefore reports the handle, not a usable database.
    EXPECT_TRUE(db.IsOpen());
    EXPECT_NO_THROW(db.Close());
    EXPECT_FALSE(db.IsOpen());
}

TEST(CppSQLite3DBTest, OpensNonAsciiPathAndKeepsNonAsciiText) {
    TestFolder folder;
    const CString path = folder.File(L"\u00c4rger \u65e5\u672c.db");
    // Mixes Latin, Japanese and an emoji outside the 16-bit range, which takes a surrogate pair in
    // a Windows wide string. The quotes make the text pass through EscapeSqlString as well.
    const wchar_t* text = L"\u00c4rger \u65e5\u672c \U0001F600 'quoted'";
    {
        CppSQLite3DB db;
        db.Open(path);
        db.ExecuteCommand(L"CREATE TABLE u (v TEXT);");
        db.ExecuteCommand(L"INSERT INTO u VALUES('" + EscapeSqlString(text) + L"');");
        db.Close();
    }
    // Looking the file up through the wide Windows call shows that the path reached the disk
    // unchanged. The text is then read over a new connection, so it comes from the file.
    EXPECT_NE(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
    CppSQLite3DB db;
    db.Open(path);
    EXPECT_EQ(db.ExecuteScalarText(L"SELECT v FROM u"), text);
}

TEST_F(StoreDbTest, BusyTimeoutIsOneMinuteUntilSet) {
    EXPECT_EQ(m_db.ExecuteScalarInt(L"PRAGMA busy_timeout"), 60000);
    m_db.SetBusyTimeout(100);
    EXPECT_EQ(m_db.ExecuteScalarInt(L"PRAGMA busy_timeout"), 100);
    // The stored value is applied again by the next open.
    m_db.Close();
    m_db.Open(m_path);
    EXPECT_EQ(m_db.ExecuteScalarInt(L"PRAGMA busy_timeout"), 100);
}

TEST_F(StoreDbTest, QueryReadsRowsInOrder) {
    CppSQLite3Query q = m_db.ExecuteQuery(L"SELECT id, name, num FROM t ORDER BY id");
    EXPECT_EQ(q.GetColumnCount(), 3);
    std::wstring names;
    int sum = 0, rows = 0;
    for (; !q.IsEof(); q.MoveNext()) {
        names += q.GetText(L"name");
        names += L'|';
        // 1000 is the value to return for NULL, which only the third row has, so the sum is 10 +
        // 20 + 1000 = 1030. The same row adds empty text to the names, hence the two bars at the
        // end of "one|two||".
        sum += q.GetInt(2, 1000);
        EXPECT_EQ(q.GetInt(L"id"), ++rows);
    }
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(names, L"one|two||");
    EXPECT_EQ(sum, 1030);
}

TEST_F(StoreDbTest, SelectWithoutRowsIsAtEndAtOnce) {
    CppSQLite3Query q = m_db.ExecuteQuery(L"SELECT * FROM t WHERE id > 100");
    EXPECT_TRUE(q.IsEof());
    // The column count belongs to the compiled statement, so it is known even when there is no
    // row.
    EXPECT_EQ(q.GetColumnCount(), 3);
}

TEST_F(StoreDbTest, NullColumnsReadAsEmptyTextAndTheNullValue) {
    CppSQLite3Query q = m_db.ExecuteQuery(L"SELECT name, num FROM t WHERE id=3");
    ASSERT_FALSE(q.IsEof());
    EXPECT_EQ(q.GetColumnType(0), SQLITE_NULL);
    EXPECT_EQ(q.GetColumnType(1), SQLITE_NULL);
    EXPECT_STREQ(q.GetText(0), L"");
    EXPECT_STREQ(q.GetText(L"num"), L"");
    // The second argument replaces NULL only; without it NULL reads as 0, as the next check shows.
    EXPECT_EQ(q.GetInt(L"num", -7), -7);
    EXPECT_EQ(q.GetInt(1), 0);
    EXPECT_EQ(q.GetInt(0, 42), 42);
}

TEST_F(StoreDbTest, GetIntConvertsTextAsSQLiteDoes) {
    // SQLite converts the longest numeric prefix of a text, so '42abc' gives 42 and 'abc' gives 0.
    // The real 7.9 is cut to 7, not rounded.
    CppSQLite3Query q = m_db.ExecuteQuery(L"SELECT '42abc', 'abc', '-5', 7.9, 4294967297");
    ASSERT_FALSE(q.IsEof());
    EXPECT_EQ(q.GetColumnType(0), SQLITE_TEXT);
    EXPECT_EQ(q.GetInt(0), 42);
    EXPECT_EQ(q.GetInt(1), 0);
    EXPECT_EQ(q.GetInt(2), -5);
    EXPECT_EQ(q.GetInt(3), 7);
    EXPECT_EQ(q.GetInt(4), 1); // the low 32 bits
    // The value is 2^32 + 1, so GetInt returned 1 while the text keeps all digits. Large numbers
    // have to be read as text.
    EXPECT_STREQ(q.GetText(4), L"4294967297");
}

TEST_F(StoreDbTest, BadFieldNamesAndIndexes) {
    // Only two columns are selected, so the valid indexes are 0 and 1. The column num exists in
    // the table but not in this result, which makes it an unknown name here.
    CppSQLite3Query q = m_db.ExecuteQuery(L"SELECT id, name FROM t");
    ASSERT_FALSE(q.IsEof());
    const struct {
        const char* what;
        std::function<void()> action;
        const wchar_t* message;
    } cases[] = {
        {"name in other case", [&] { q.GetColumnIndex(L"Name"); },
         L"CPPSQLITE_ERROR[1000]: Invalid field name requested"},
        {"text by name in other case", [&] { q.GetText(L"NAME"); },
         L"CPPSQLITE_ERROR[1000]: Invalid field name requested"},
        {"int by unknown name", [&] { q.GetInt(L"num"); },
         L"CPPSQLITE_ERROR[1000]: Invalid field name requested"},
        {"null name", [&] { q.GetColumnIndex(nullptr); },
         L"CPPSQLITE_ERROR[1000]: Invalid field name requested"},
        {"type of index -1", [&] { q.GetColumnType(-1); },
         L"CPPSQLITE_ERROR[1000]: Invalid field index requested"},
        {"type of index 2", [&] { q.GetColumnType(2); },
         L"CPPSQLITE_ERROR[1000]: Invalid field index requested"},
        {"text of index 2", [&] { q.GetText(2); },
         L"CPPSQLITE_ERROR[1000]: Invalid field index requested"},
        {"int of index -1", [&] { q.GetInt(-1); },
         L"CPPSQLITE_ERROR[1000]: Invalid field index requested"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectError(c.action, 1000, c.message);
    }
    // The refused calls left the query on its first row, and the exact spelling of the name still
    // works.
    EXPECT_EQ(q.GetColumnIndex(L"name"), 1);
    EXPECT_STREQ(q.GetText(L"name"), L"one");
}

TEST_F(StoreDbTest, FinalizedQueryRefusesEveryRead) {
    CppSQLite3Query q = m_db.ExecuteQuery(L"SELECT id, name FROM t");
    EXPECT_NO_THROW(q.FinalizeStatement());
    // A second finalize is harmless, so explicit cleanup can be followed by the destructor.
    EXPECT_NO_THROW(q.FinalizeStatement());
    const std::function<void()> actions[] = {
        [&] { q.MoveNext(); },
        [&] { q.GetText(0); },
        [&] { q.GetInt(L"id"); },
        [&] { q.GetColumnType(0); },
        [&] { q.GetColumnIndex(L"id"); },
        [&] { q.GetFirstValue(); },
        [&] { q.RequireStatement(); },
    };
    for (const auto& action : actions) {
        ExpectError(action, 1000, L"CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
    }
    // A finalized query no longer holds the connection.
    EXPECT_NO_THROW(m_db.Close());
}

TEST_F(StoreDbTest, MovingAQueryTakesItsStatementOver) {
    CppSQLite3Query first = m_db.ExecuteQuery(L"SELECT name FROM t ORDER BY id");
    CppSQLite3Query second = m_db.ExecuteQuery(L"SELECT num FROM t ORDER BY id");
    second = std::move(first); // finalizes second's own statement
    EXPECT_STREQ(second.GetText(0), L"one");
    // After the move the source holds no statement and answers like a finalized query, with the
    // layer's code 1000.
    EXPECT_EQ(ErrorOf([&] { first.GetText(0); }).GetErrorCode(), 1000);
    CppSQLite3Query third(std::move(second));
    // The position moves along with the statement: third continues from row "one" to row "two".
    third.MoveNext();
    EXPECT_STREQ(third.GetText(0), L"two");
    EXPECT_EQ(ErrorOf([&] { second.MoveNext(); }).GetErrorCode(), 1000);
    third.FinalizeStatement();
    EXPECT_NO_THROW(m_db.Close()); // no statement was left behind
}

TEST_F(StoreDbTest, NestedQueriesOnOneConnection) {
    std::wstring pairs;
    for (CppSQLite3Query outer = m_db.ExecuteQuery(L"SELECT id FROM t WHERE id<3 ORDER BY id");
         !outer.IsEof(); outer.MoveNext()) {
        CString sql;
        sql.Format(L"SELECT name FROM t WHERE id=%d", outer.GetInt(0));
        CppSQLite3Query inner = m_db.ExecuteQuery(sql);
        pairs += std::to_wstring(outer.GetInt(0)) + inner.GetText(0);
        // Runs once for each outer row, so num of row 2 goes from 20 to 22. Writing on the same
        // connection must not disturb the outer query, which is in the middle of its rows.
        m_db.ExecuteCommand(L"UPDATE t SET num=num+1 WHERE id=2;");
    }
    EXPECT_EQ(pairs, L"1one2two");
    EXPECT_EQ(m_db.ExecuteScalarInt(L"SELECT num FROM t WHERE id=2"), 22);
}

TEST_F(StoreDbTest, ScalarQueries) {
    // Only the first column of the first row counts: "num, id" for id=2 gives 20, not 2. Leading
    // blanks are skipped in ' 7', and NULL gives 0 and no error.
    const struct {
        const wchar_t* sql;
        int value;
    } ints[] = {
        {L"SELECT count(*) FROM t", 3},
        {L"SELECT '12abc'", 12},
        {L"SELECT ' 7'", 7},
        {L"SELECT -5", -5},
        {L"SELECT NULL", 0},
        {L"SELECT 'x1'", 0},
        {L"SELECT 3.9", 3},
        {L"SELECT num, id FROM t WHERE id=2", 20},
    };
    for (const auto& c : ints)
        EXPECT_EQ(m_db.ExecuteScalarInt(c.sql), c.value) << CString(c.sql).ToUtf8();
    EXPECT_EQ(m_db.ExecuteScalarText(L"SELECT name FROM t WHERE id=2"), L"two");
    EXPECT_EQ(m_db.ExecuteScalarText(L"SELECT name FROM t WHERE id=3"), L"");
    EXPECT_EQ(m_db.ExecuteScalarText(L"SELECT 5"), L"5");
}

TEST_F(StoreDbTest, ScalarOverEmptyResultIsInvalid) {
    // No row has id 99, so the selects yield nothing. The DELETE has no result columns at all and
    // is refused in the same way, although it did run.
    const std::function<void()> actions[] = {
        [&] { m_db.ExecuteScalarInt(L"SELECT id FROM t WHERE id=99"); },
        [&] { m_db.ExecuteScalarText(L"SELECT name FROM t WHERE id=99"); },
        [&] { m_db.ExecuteScalarInt(L"DELETE FROM t WHERE id=99"); },
    };
    for (const auto& action : actions) {
        ExpectError(action, 1000, L"CPPSQLITE_ERROR[1000]: Invalid scalar query");
    }
    // Succeeds only if each refused scalar query finalized its statement before throwing.
    EXPECT_NO_THROW(m_db.Close());
}

TEST_F(StoreDbTest, HasTable) {
    EXPECT_TRUE(m_db.HasTable(L"t"));
    EXPECT_FALSE(m_db.HasTable(L"common"));
    EXPECT_FALSE(m_db.HasTable(L"T")); // names are compared exactly
    // Placed unescaped between quotes, this name would turn the condition into one that is true
    // for every row. It has to be treated as an ordinary name that does not exist.
    EXPECT_FALSE(m_db.HasTable(L"x' OR '1'='1"));
    m_db.ExecuteCommand(L"CREATE VIEW common AS SELECT * FROM t;");
    EXPECT_FALSE(m_db.HasTable(L"common")); // a view is not a table
}

TEST_F(StoreDbTest, LastInsertIdIsTheNewRowId) {
    // NULL for an INTEGER PRIMARY KEY lets SQLite choose the id, here the largest one plus one: 3
    // + 1 = 4.
    m_db.ExecuteCommand(L"INSERT INTO t VALUES(NULL,'four',40);");
    EXPECT_EQ(m_db.LastInsertId(), 4);
    // This id does not fit in 32 bits, so it would come back changed if LastInsertId narrowed it.
    m_db.ExecuteCommand(L"INSERT INTO t VALUES(5000000000,'big',0);");
    EXPECT_EQ(m_db.LastInsertId(), 5000000000LL);
}

// SQLite's own code and text reach the message, also where the statement fails in its step.
TEST_F(StoreDbTest, SQLiteErrorsCarryTheirCodeAndText) {
    // The cases share one connection and run in order. In the overflow cases -9223372036854775807
    // - 1 is the smallest 64-bit integer, whose absolute value does not fit; the statement
    // compiles and fails only when it is stepped.
    const struct {
        const char* what;
        std::function<void()> action;
        int code;
        const wchar_t* message;
    } cases[] = {
        {"duplicate key", [&] { m_db.ExecuteCommand(L"INSERT INTO t VALUES(2,'again',0);"); },
         SQLITE_CONSTRAINT, L"SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: t.id"},
        {"not null",
         [&] {
             m_db.ExecuteCommand(L"CREATE TABLE n (v TEXT NOT NULL);");
             m_db.ExecuteCommand(L"INSERT INTO n VALUES(NULL);");
         },
         SQLITE_CONSTRAINT, L"SQLITE_CONSTRAINT[19]: NOT NULL constraint failed: n.v"},
        {"syntax", [&] { m_db.ExecuteCommand(L"INSRT INTO t VALUES(9,'',0);"); }, SQLITE_ERROR,
         L"SQLITE_ERROR[1]: near \"INSRT\": syntax error"},
        {"unknown table", [&] { m_db.ExecuteQuery(L"SELECT * FROM nothere"); }, SQLITE_ERROR,
         L"SQLITE_ERROR[1]: no such table: nothere"},
        {"error in the query's step",
         [&] { m_db.ExecuteQuery(L"SELECT abs(-9223372036854775807 - 1)"); }, SQLITE_ERROR,
         L"SQLITE_ERROR[1]: integer overflow"},
        {"error in a command's step",
         [&] { m_db.ExecuteCommand(L"UPDATE t SET num = abs(-9223372036854775807 - 1);"); },
         SQLITE_ERROR, L"SQLITE_ERROR[1]: integer overflow"},
        {"read-only connection",
         [&] {
             // This setting stays on for the connection and refuses all later writes, so the case
             // has to be the last one.
             m_db.ExecuteCommand(L"PRAGMA query_only=1;");
             m_db.ExecuteCommand(L"DELETE FROM t;");
         },
         SQLITE_READONLY, L"SQLITE_READONLY[8]: attempt to write a readonly database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectError(c.action, c.code, c.message);
    }
    // Still the three rows of SetUp: neither the duplicate insert nor the refused DELETE changed
    // the table.
    EXPECT_EQ(RowCount(), 3);
    // Every failed statement was finalized: the connection closes.
    EXPECT_NO_THROW(m_db.Close());
    EXPECT_FALSE(m_db.IsOpen());
}

// Rows of one connection inserted through another, whose file has the other text encoding:
// every value arrives with its type and value; a failing row throws SQLite's code and text,
// and the statement is finalized.
TEST_F(StoreDbTest, InsertRowsBindsEveryValueOfEachRow) {
    CppSQLite3DB other;
    other.Open(m_folder.File(L"other.db"));
    // The encoding can be chosen only while the database is still empty, so this must come before
    // the first CREATE TABLE.
    other.ExecuteCommand(L"PRAGMA encoding='UTF-8'");
    other.ExecuteCommand(L"CREATE TABLE c (a, b, c);");
    m_db.ExecuteCommand(L"INSERT INTO t VALUES(4,'Grüße Ключ',5000000000);");
    // The blob starts with a zero byte, which would end it early if it were handled as a
    // terminated string. 2.5 stays a real even in an INTEGER column, because it has no exact
    // integer form.
    m_db.ExecuteCommand(L"INSERT INTO t VALUES(5,x'00ff',2.5);");
    {
        CppSQLite3Query rows = m_db.ExecuteQuery(L"SELECT id, name, num FROM t WHERE id > 1");
        // The query already stands on its first row, id 2, when it is passed in. InsertRows has to
        // insert the current row before it moves on, or that row would be missing from the result
        // below.
        other.InsertRows(L"INSERT INTO c VALUES(?,?,?)", rows);
        EXPECT_TRUE(rows.IsEof());
    }
    EXPECT_EQ(other.ExecuteScalarText(
                  L"SELECT group_concat(typeof(a)||':'||typeof(b)||':'||typeof(c)||'='||"
                  L"quote(a)||','||quote(b)||','||quote(c), ' ') FROM c"),
              L"integer:text:integer=2,'two',20 integer:null:null=3,NULL,NULL "
              L"integer:text:integer=4,'Grüße Ключ',5000000000 integer:blob:real=5,X'00FF',2.5");

    other.ExecuteCommand(L"CREATE TABLE u (id INTEGER PRIMARY KEY, name TEXT);");
    // Each row brings the id 7, so the first insert succeeds and the second breaks the primary
    // key. The count of 1 below shows that InsertRows does not undo rows inserted before the
    // failure; a caller that wants all or nothing needs its own transaction.
    CppSQLite3Query rows = m_db.ExecuteQuery(L"SELECT 7, name FROM t");
    ExpectError([&] { other.InsertRows(L"INSERT INTO u VALUES(?,?)", rows); }, SQLITE_CONSTRAINT,
                L"SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: u.id");
    EXPECT_EQ(other.ExecuteScalarInt(L"SELECT count(*) FROM u"), 1);
    ExpectError([&] { other.InsertRows(L"INSERT INTO nothere VALUES(?)", rows); }, SQLITE_ERROR,
                L"SQLITE_ERROR[1]: no such table: nothere");
    // The query rows is still live, but it belongs to m_db and cannot block this close. Only a
    // statement left behind by InsertRows could.
    EXPECT_NO_THROW(other.Close());
}

TEST_F(StoreDbTest, FailingStepInMoveNextFinalizesTheQuery) {
    // Gives row 2 the smallest 64-bit integer, so abs(num) works for row 1 and overflows when
    // MoveNext computes row 2.
    m_db.ExecuteCommand(L"UPDATE t SET num=-9223372036854775807 - 1 WHERE id=2;");
    CppSQLite3Query q = m_db.ExecuteQuery(L"SELECT abs(num) FROM t ORDER BY id");
    ASSERT_FALSE(q.IsEof());
    EXPECT_EQ(q.GetInt(0), 10);
    CppSQLite3Exception e = ErrorOf([&] { q.MoveNext(); });
    EXPECT_EQ(Message(e), L"SQLITE_ERROR[1]: integer overflow");
    // The failed step already finalized the query. It now refuses reads with code 1000, and the
    // connection closes without a call of FinalizeStatement.
    EXPECT_EQ(ErrorOf([&] { q.GetText(0); }).GetErrorCode(), 1000);
    EXPECT_NO_THROW(m_db.Close());
}

TEST_F(StoreDbTest, CloseWithALiveQueryThrowsAndKeepsTheConnection) {
    CppSQLite3Query q = m_db.ExecuteQuery(L"SELECT name FROM t ORDER BY id");
    CppSQLite3Exception e = ErrorOf([&] { m_db.Close(); });
    EXPECT_EQ(e.GetErrorCode(), SQLITE_BUSY);
    EXPECT_THAT(Message(e), HasSubstr(L"SQLITE_BUSY[5]: unable to close"));
    EXPECT_TRUE(m_db.IsOpen());
    // The refused close left the connection intact, so the query can go on to its next row.
    q.MoveNext();
    EXPECT_STREQ(q.GetText(0), L"two");
    q.FinalizeStatement();
    EXPECT_NO_THROW(m_db.Close());
    EXPECT_FALSE(m_db.IsOpen());
}

// The destructor never throws; a query that outlives its connection still releases it.
TEST(CppSQLite3DBTest, DestructorReleasesConnectionWithLiveQuery) {
    TestFolder folder;
    const CString path = folder.File(L"live.db");
    // Declared outside the block so that it outlives the connection its statement belongs to.
    CppSQLite3Query q;
    {
        CppSQLite3DB db;
        db.Open(path);
        db.ExecuteCommand(L"CREATE TABLE t (v);");
        db.ExecuteCommand(L"INSERT INTO t VALUES(1);");
        q = db.ExecuteQuery(L"SELECT v FROM t");
        ASSERT_FALSE(q.IsEof());
    }
    // Windows refuses to delete the file while SQLite still has it open. The delete after
    // FinalizeStatement succeeds because the last statement going away completes the close.
    EXPECT_FALSE(DeleteFileW(path)) << "the connection should wait for its statement";
    EXPECT_NO_THROW(q.FinalizeStatement());
    EXPECT_TRUE(DeleteFileW(path)) << "error " << GetLastError();
}

TEST(EscapeSqlStringTest, DoublesEverySingleQuote) {
    // Each single quote is doubled on its own, so '' becomes four quotes and is not taken for an
    // escaped pair. Double quotes stay as they are, and a null pointer gives empty text.
    const struct {
        const wchar_t* text;
        const wchar_t* escaped;
    } cases[] = {
        {L"", L""},
        {L"plain text", L"plain text"},
        {L"it's", L"it''s"},
        {L"'", L"''"},
        {L"''", L"''''"},
        {L"'a' \"b\" 'c", L"''a'' \"b\" ''c"},
        {L"\u00c4r'ger", L"\u00c4r''ger"},
        {nullptr, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeSqlString(c.text), c.escaped);
}

TEST_F(StoreDbTest, EscapedTextRoundTrips) {
    // The second text would end the literal and drop the table if its quote were not doubled.
    const wchar_t* texts[] = {L"O'Brien", L"'); DROP TABLE t; --", L"''", L"a\r\nb'"};
    for (const wchar_t* text : texts) {
        m_db.ExecuteCommand(L"INSERT INTO t VALUES(NULL,'" + EscapeSqlString(text) + L"',0);");
        CString sql;
        sql.Format(L"SELECT name FROM t WHERE id=%d", static_cast<int>(m_db.LastInsertId()));
        EXPECT_EQ(m_db.ExecuteScalarText(sql), text);
    }
    EXPECT_TRUE(m_db.HasTable(L"t"));
    // Three rows from SetUp plus one for each of the four texts.
    EXPECT_EQ(RowCount(), 7);
}

// ---------------------------------------------------------------------------------------------
// A database locked by a second connection.

namespace {

class StoreBusyTest : public StoreDbTest {
protected:
    void SetUp() override {
        // The base SetUp has to run first, since it creates the file and the table that the second
        // connection opens.
        StoreDbTest::SetUp();
        // With the default of one minute each expected busy error would take that long to arrive;
        // 100 milliseconds keeps the tests short.
        m_db.SetBusyTimeout(100);
        m_other.Open(m_path);
        m_other.SetBusyTimeout(100);
    }

    CppSQLite3DB m_other;
};

} // namespace

TEST_F(StoreBusyTest, StatementsOnALockedDatabaseThrowBusy) {
    // An immediate transaction blocks other writers but still lets readers in, so the two reading
    // cases need the exclusive lock to fail.
    const struct {
        const char* what;
        const wchar_t* lock;
        std::function<void()> action;
    } cases[] = {
        {"write under a write transaction", L"BEGIN IMMEDIATE TRANSACTION;",
         [&] { m_db.ExecuteCommand(L"INSERT INTO t VALUES(NULL,'x',0);"); }},
        {"begin immediate under a write transaction", L"BEGIN IMMEDIATE TRANSACTION;",
         [&] { m_db.ExecuteCommand(L"BEGIN IMMEDIATE TRANSACTION;"); }},
        {"query under an exclusive lock", L"BEGIN EXCLUSIVE TRANSACTION;",
         [&] { m_db.ExecuteQuery(L"SELECT * FROM t"); }},
        {"scalar under an exclusive lock", L"BEGIN EXCLUSIVE TRANSACTION;",
         [&] { m_db.ExecuteScalarInt(L"SELECT count(*) FROM t"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_other.ExecuteCommand(c.lock);
        ExpectError(c.action, SQLITE_BUSY, L"SQLITE_BUSY[5]: database is locked");
        // Frees the lock for the next case, whose own BEGIN would fail inside a transaction that
        // is still open.
        m_other.ExecuteCommand(L"ROLLBACK TRANSACTION;");
    }
    // Once the lock is gone the same statements work.
    EXPECT_EQ(m_db.ExecuteCommand(L"INSERT INTO t VALUES(NULL,'x',0);"), 0);
    // 3 + 1: the insert refused under the lock left no row behind, and the repeated one added a
    // single row.
    EXPECT_EQ(RowCount(), 4);
}

// A commit that cannot get its lock throws, so the caller can roll back.
TEST_F(StoreBusyTest, BusyCommitThrowsAndLeavesTheTransactionToRollBack) {
    m_db.ExecuteCommand(L"begin transaction;");
    m_db.ExecuteCommand(L"INSERT INTO t VALUES(NULL,'pending',0);");
    // Standing on a row, this query keeps a shared lock on the file. The pending insert can
    // coexist with it, but the commit needs the file to itself.
    CppSQLite3Query reader = m_other.ExecuteQuery(L"SELECT name FROM t ORDER BY id");
    ASSERT_FALSE(reader.IsEof());

    ExpectError([&] { m_db.ExecuteCommand(L"commit transaction;"); }, SQLITE_BUSY,
                L"SQLITE_BUSY[5]: database is locked");

    // A busy commit does not end the transaction, so there is still one to roll back. Both
    // connections then count the original three rows.
    EXPECT_EQ(m_db.ExecuteCommand(L"rollback transaction;"), 0);
    reader.FinalizeStatement();
    EXPECT_EQ(m_other.ExecuteScalarInt(L"SELECT count(*) FROM t"), 3);
    EXPECT_EQ(RowCount(), 3);
}

TEST_F(StoreBusyTest, CommitSucceedsOnceTheReaderIsDone) {
    m_db.ExecuteCommand(L"begin transaction;");
    m_db.ExecuteCommand(L"INSERT INTO t VALUES(NULL,'kept',0);");
    {
        CppSQLite3Query reader = m_other.ExecuteQuery(L"SELECT name FROM t");
        EXPECT_EQ(ErrorOf([&] { m_db.ExecuteCommand(L"commit transaction;"); }).GetErrorCode(),
                  SQLITE_BUSY);
    }
    // The reader was destroyed at the end of the block, which released its lock. The transaction
    // had stayed open with its insert, so repeating the commit alone is enough to bring the count
    // to 4.
    EXPECT_EQ(m_db.ExecuteCommand(L"commit transaction;"), 0);
    EXPECT_EQ(m_other.ExecuteScalarInt(L"SELECT count(*) FROM t"), 4);
}

// ---------------------------------------------------------------------------------------------
// A schema that changes between the prepare and the step of a statement.

namespace {

// A second connection changes the schema whenever the tested connection compiles a column
// read or an INSERT: its authorizer runs inside the prepare, after the schema was read.
struct SchemaChurn {
    // The authorizer is registered without a context pointer, so everything it works on is static.
    // Setting changesLeft arms it: each matching call uses up one and adds one table, and at 0 it
    // does nothing.
    static sqlite3* other;
    static int changesLeft;
    static int changes;
    static int failures;

    static int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
        // Never reset, so that no CREATE TABLE meets a name that was used before.
        static int tableNumber = 0;
        if ((action == SQLITE_READ || action == SQLITE_INSERT) && changesLeft > 0) {
            --changesLeft;
            ++changes;
            std::string sql = "CREATE TABLE churn" + std::to_string(++tableNumber) + " (x);";
            if (sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                ++failures;
        }
        // Every action is allowed; the authorizer serves only as a hook that runs during the
        // prepare.
        return SQLITE_OK;
    }
    // SQLite calls this for each connection opened while it is registered as an automatic
    // extension, which gives the test access to the handle inside CppSQLite3DB.
    static int InstallAuthorizer(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_set_authorizer(db, Authorize, nullptr);
        return SQLITE_OK;
    }
};
sqlite3* SchemaChurn::other = nullptr;
int SchemaChurn::changesLeft = 0;
int SchemaChurn::changes = 0;
int SchemaChurn::failures = 0;

class StoreSchemaTest : public testing::Test {
protected:
    void SetUp() override {
        // sqlite3_auto_extension takes a function without parameters but calls it with the three
        // arguments of an extension entry point, hence the cast.
        auto entry = reinterpret_cast<void (*)(void)>(&SchemaChurn::InstallAuthorizer);
        ASSERT_EQ(sqlite3_auto_extension(entry), SQLITE_OK);
        m_db.Open(m_path);
        // Must happen before the second connection is opened. Otherwise that one would get the
        // authorizer too, and it is meant to change the schema, not to react to its own
        // statements.
        sqlite3_cancel_auto_extension(entry);
        m_db.ExecuteCommand(L"CREATE TABLE t (v INTEGER);");
        m_db.ExecuteCommand(L"INSERT INTO t VALUES(1);");
        ASSERT_EQ(sqlite3_open16(m_path.GetString(), &SchemaChurn::other), SQLITE_OK);
        SchemaChurn::changes = SchemaChurn::failures = 0;
    }
    void TearDown() override {
        // Disarms the authorizer before the connection it uses is closed.
        SchemaChurn::changesLeft = 0;
        sqlite3_close(SchemaChurn::other);
        SchemaChurn::other = nullptr;
        // A failed CREATE TABLE would leave the schema unchanged and the test without its
        // condition, so it is counted and reported here.
        EXPECT_EQ(SchemaChurn::failures, 0);
    }

    TestFolder m_folder;
    CString m_path = m_folder.File(L"schema.db");
    CppSQLite3DB m_db;
};

} // namespace

TEST_F(StoreSchemaTest, StatementIsRunAgainAfterOneSchemaChange) {
    // The first prepare triggers the only change and is outdated by the time of its step. The next
    // prepare finds the counter at 0, so the second attempt goes through.
    SchemaChurn::changesLeft = 1;
    EXPECT_EQ(m_db.ExecuteScalarInt(L"SELECT max(v) FROM t"), 1);
    EXPECT_EQ(SchemaChurn::changes, 1);

    SchemaChurn::changesLeft = 1;
    EXPECT_EQ(m_db.ExecuteCommand(L"INSERT INTO t VALUES(2);"), 0);
    // The counter runs on from the query above: one change there and one here.
    EXPECT_EQ(SchemaChurn::changes, 2);
    EXPECT_EQ(m_db.ExecuteScalarInt(L"SELECT count(*) FROM t"), 2); // inserted once
}

TEST_F(StoreSchemaTest, SchemaThatKeepsChangingEndsInAnError) {
    const struct {
        const char* what;
        std::function<void()> action;
    } cases[] = {
        {"query", [&] { m_db.ExecuteQuery(L"SELECT v FROM t"); }},
        {"command", [&] { m_db.ExecuteCommand(L"INSERT INTO t VALUES(3);"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SchemaChurn::changes = 0;
        // More changes than the wrapper makes attempts, so every prepare is outdated again. The
        // bounds below require at least one repeat and allow five changes at most, which shows
        // that the retries end.
        SchemaChurn::changesLeft = 1000;
        ExpectError(c.action, SQLITE_SCHEMA, L"SQLITE_SCHEMA[17]: database schema has changed");
        EXPECT_GT(SchemaChurn::changes, 1);
        EXPECT_LE(SchemaChurn::changes, 5);
    }
    SchemaChurn::changesLeft = 0;
    // Only the row of SetUp is there: none of the attempts of the failed INSERT added one.
    EXPECT_EQ(m_db.ExecuteScalarInt(L"SELECT count(*) FROM t"), 1);
    EXPECT_NO_THROW(m_db.Close());
}

/*
 * Runs CopyDatabase on real SQLite files in a test folder and reads the target back as text, one
 * string per row with the columns joined by bars. Sources come from MakeDatabase or from raw SQL
 * where a test needs tables the program would not make. The failure tests first fill the target
 * with known rows and afterwards compare it with them, so a copy that stops half way cannot leave
 * a trace unnoticed. Message boxes are collected by a ScriptedBoxes object, which is created
 * before the copy it observes. The last tests cover the path and name comparisons IsSameFile and
 * FileNamesEqual.
 */
#include "store/database_copy.h"
#include "store/file_names.h"

#include "copy_fixture.h"
#include "store/cppsqlite3.h"
#include "store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

// The id column has no PRIMARY KEY on purpose: SQLite then stores NULL and repeated ids, while an
// INTEGER PRIMARY KEY would fill in a number for NULL. The INSERT statements give their twelve
// values in this column order.
const wchar_t kCommonWithoutKey[] =
    L"CREATE TABLE common (id INTEGER, pid INTEGER, pos INTEGER, type integer, name TEXT, data "
    L"TEXT, int1 INTEGER, int2 INTEGER, int3 INTEGER, int4 INTEGER, t1 TEXT, t2 TEXT);";
// Two integer columns fewer than common, so a dictionary row has ten values.
const wchar_t kDictionaryWithoutKey[] =
    L"CREATE TABLE dictionary (id INTEGER, pid INTEGER, pos INTEGER, type integer, name TEXT, "
    L"data TEXT, int1 INTEGER, int2 INTEGER, t1 TEXT, t2 TEXT);";

// A target with rows of its own, whose survival the failure tests check.
void MakeTarget(const CString& path) {
    // Tests call this repeatedly for the same path, so the file of the previous case has to go
    // first. If there is none, the deletion fails without effect.
    DeleteFileW(path);
    MakeDatabase(path, {
                           L"INSERT INTO common VALUES(1,0,1,0,'Old folder','',0,0,0,0,'','')",
                           L"INSERT INTO common VALUES(2,1,1,2,'Old string','old text',1,0,0,0,"
                           L"'','')",
                           L"INSERT INTO dictionary VALUES(1,0,1,2,'oldkey','old value',0,0,'','')",
                       });
}

// These strings must be kept in step with the rows of MakeTarget. An empty text leaves nothing
// between its bars: the first row has an empty data column after "Old folder", and its last two
// bars belong to the empty t1 and t2.
const std::vector<std::string> kTargetCommon = {"1|0|1|0|Old folder||0|0|0|0||",
                                                "2|1|1|2|Old string|old text|1|0|0|0||"};
const std::vector<std::string> kTargetDictionary = {"1|0|1|2|oldkey|old value|0|0||"};

// The table names are compared as well as the rows, so an additional table left over from an
// abandoned copy also fails the check.
void ExpectTargetUnchanged(const CString& target) {
    EXPECT_EQ(TableRows(target, L"common"), kTargetCommon);
    EXPECT_EQ(TableRows(target, L"dictionary"), kTargetDictionary);
    EXPECT_THAT(TableNames(target), ElementsAre("common", "dictionary"));
}

class DatabaseCopyTest : public testing::Test {
protected:
    // Copies the source to the target with messages: the copy fails with one error box of
    // error 9, whose text goes to text when asked.
    void CopyFailsWithErrorNine(const CString& target, std::string* text = nullptr) {
        ScriptedBoxes boxes;
        EXPECT_FALSE(CopyDatabase(m_source, target, false));
        // A failed ASSERT only leaves this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, which ends the test too.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_THAT(boxes.Texts()[0], StartsWith("Verbantine: Can't copy " + m_source.ToUtf8() +
                                                 " to " + target.ToUtf8() + "\n Error #9 - "));
        EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_ICONERROR));
        if (text)
            *text = boxes.Texts()[0];
    }

    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both paths are built by calling it.
    TestFolder m_folder;
    CString m_source = m_folder.File(L"Source.db");
    CString m_target = m_folder.File(L"Target.db");
};

// Checks how values are carried over. NULL texts arrive as empty texts and NULL integers as 0, as
// in row 17, and the row without an id gets 1111111. Quotes inside values must survive, so the
// values cannot be pasted unescaped into SQL. Rows 5, 42 and 17 come back as 5, 17, 42, in the
// order of their ids.
TEST_F(DatabaseCopyTest, KeepsIdsAndEveryValueAndReplacesTheTargetTables) {
    // A table not made by the program: no primary key, so ids may be NULL.
    ExecSql(m_source,
            {kCommonWithoutKey, kDictionaryWithoutKey,
             L"INSERT INTO common VALUES(5,0,1,0,'Folder','',1,7,8,9,'t1','t2')",
             L"INSERT INTO common VALUES(42,5,2,1,'It''s ''RTF''','{\\rtf1 x}',0,0,0,0,'','')",
             L"INSERT INTO common VALUES(17,5,1,2,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL)",
             L"INSERT INTO common VALUES(NULL,0,2,2,'No id','x',0,0,0,0,'','')",
             L"INSERT INTO dictionary VALUES(9,0,1,2,'key''s','v''alue',3,4,'a','b')",
             L"INSERT INTO dictionary VALUES(3,0,2,1,'rtf',NULL,NULL,NULL,NULL,NULL)"});
    MakeTarget(m_target);
    ScriptedBoxes boxes;

    ASSERT_TRUE(CopyDatabase(m_source, m_target, false));

    EXPECT_THAT(boxes.Texts(), IsEmpty());
    EXPECT_EQ(TableRows(m_target, L"common"),
              (std::vector<std::string>{"5|0|1|0|Folder||1|7|8|9|t1|t2", "17|5|1|2|||0|0|0|0||",
                                        "42|5|2|1|It's 'RTF'|{\\rtf1 x}|0|0|0|0||",
                                        "1111111|0|2|2|No id|x|0|0|0|0||"}));
    EXPECT_EQ(TableRows(m_target, L"dictionary"),
              (std::vector<std::string>{"3|0|2|1|rtf||0|0||", "9|0|1|2|key's|v'alue|3|4|a|b"}));
    // Besides the replaced tables nothing may remain, such as a table the copy needed only on the
    // way.
    EXPECT_THAT(TableNames(m_target), ElementsAre("common", "dictionary"));
    EXPECT_EQ(TableRows(m_source, L"common").size(), 4u) << "the source is only read";
}

TEST_F(DatabaseCopyTest, NewTargetFileGetsBothTables) {
    // MakeTarget is not called here, so the copy itself has to create the target file and both
    // tables, even though no dictionary row was inserted into the source.
    MakeDatabase(m_source, {L"INSERT INTO common VALUES(7,0,1,2,'A','a',0,0,0,0,'','')"});
    ScriptedBoxes boxes;
    ASSERT_TRUE(CopyDatabase(m_source, m_target, true));
    EXPECT_EQ(TableRows(m_target, L"common"), (std::vector<std::string>{"7|0|1|2|A|a|0|0|0|0||"}));
    EXPECT_THAT(TableRows(m_target, L"dictionary"), IsEmpty());
    EXPECT_THAT(boxes.Texts(), IsEmpty());
}

// A source with nothing to copy counts as success, not as an error: the target's old rows are gone
// afterwards and no message appears. This holds even if the source file does not exist.
TEST_F(DatabaseCopyTest, SourceWithoutTablesLeavesEmptyTables) {
    struct Case {
        const char* what;
        bool createSource;
    } cases[] = {{"an existing file without tables", true},
                 {"a missing file in an existing folder", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the second case would find the source file of the first one and not test a
        // missing file.
        DeleteFileW(m_source);
        // The table "other" makes this a real database without the two expected tables. It must
        // not turn up in the target, as the check of the table names shows.
        if (c.createSource)
            ExecSql(m_source, {L"CREATE TABLE other (x INTEGER)"});
        MakeTarget(m_target);
        ScriptedBoxes boxes;
        EXPECT_TRUE(CopyDatabase(m_source, m_target, false));
        EXPECT_THAT(TableRows(m_target, L"common"), IsEmpty());
        EXPECT_THAT(TableRows(m_target, L"dictionary"), IsEmpty());
        EXPECT_THAT(TableNames(m_target), ElementsAre("common", "dictionary"));
        EXPECT_THAT(boxes.Texts(), IsEmpty());
    }
}

// A copy onto the source file itself, named in any form, would drop its tables.
TEST_F(DatabaseCopyTest, RefusesToCopyAFileOntoItself) {
    // The source gets the rows of the usual target, so that ExpectTargetUnchanged can be used on
    // it.
    MakeTarget(m_source);
    m_folder.Folder(L"sub");
    CString lower = m_source;
    lower.MakeLower();
    CString upper = m_source;
    upper.MakeUpper();
    CString slashes = m_source;
    slashes.Replace(L'\\', L'/');
    wchar_t shortName[MAX_PATH] = {};
    // Needs an existing file, so it comes after MakeTarget. On failure the buffer keeps its zeros
    // and the short form is left out of the list below.
    GetShortPathNameW(m_source, shortName, MAX_PATH);
    std::vector<CString> forms = {m_source,
                                  lower,
                                  upper,
                                  slashes,
                                  m_folder.File(L".\\Source.db"),
                                  m_folder.File(L"sub\\..\\SOURCE.DB")};
    if (shortName[0])
        forms.push_back(shortName);
    for (const CString& form : forms) {
        SCOPED_TRACE(form.ToUtf8());
        ASSERT_NO_FATAL_FAILURE(CopyFailsWithErrorNine(form));
        {
            ScriptedBoxes boxes;
            // The opposite direction: the odd spelling is now the source and the plain path the
            // target. The quiet flag suppresses the message but not the refusal.
            EXPECT_FALSE(CopyDatabase(form, m_source, true));
            EXPECT_THAT(boxes.Texts(), IsEmpty()) << "quiet";
        }
        // Checked after every form, because a single accepted copy would already have destroyed
        // the tables for the forms that follow.
        ExpectTargetUnchanged(m_source);
    }
}

// Rows that cannot be inserted fail the copy half way; the target keeps its old tables.
TEST_F(DatabaseCopyTest, FailureWhileCopyingRowsLeavesTheTargetAsItWas) {
    // Each source fails at a different point. Two NULL ids both turn into 1111111, so the second
    // insertion breaks the uniqueness of the target's id. In the dictionary case the common row is
    // valid, so a correct undo has to cover both tables, not just the failing one. In the last
    // case only the field indexes 0 to 2 exist, and reading the fourth column fails.
    struct Case {
        const char* what;
        std::initializer_list<const wchar_t*> source;
        const char* reason;
    } cases[] = {
        {"two rows without id",
         {kCommonWithoutKey, L"INSERT INTO common VALUES(NULL,0,1,2,'a','',0,0,0,0,'','')",
          L"INSERT INTO common VALUES(NULL,0,2,2,'b','',0,0,0,0,'','')"},
         "UNIQUE constraint failed"},
        {"dictionary rows without id",
         {kCommonWithoutKey, kDictionaryWithoutKey,
          L"INSERT INTO common VALUES(3,0,1,2,'a','',0,0,0,0,'','')",
          L"INSERT INTO dictionary VALUES(NULL,0,1,2,'k','v',0,0,'','')",
          L"INSERT INTO dictionary VALUES(NULL,0,2,2,'l','w',0,0,'','')"},
         "UNIQUE constraint failed"},
        {"a table with too few columns",
         {L"CREATE TABLE common (id INTEGER PRIMARY KEY, pid INTEGER, pos INTEGER)",
          L"INSERT INTO common VALUES(1,0,1)"},
         "Invalid field index requested"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // CREATE TABLE fails if the table exists, so each case needs a fresh source file.
        DeleteFileW(m_source);
        ExecSql(m_source, c.source);
        MakeTarget(m_target);
        ScriptedBoxes boxes;
        // Quiet leaves out only the messages of opening; this one is always shown.
        EXPECT_FALSE(CopyDatabase(m_source, m_target, true));
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "no restore error follows";
        EXPECT_THAT(boxes.Texts()[0], StartsWith("Verbantine: Can't copy table .\n Error #12  - "));
        EXPECT_THAT(boxes.Texts()[0], HasSubstr(c.reason));
        EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_ICONERROR));
        ExpectTargetUnchanged(m_target);
    }
}

// Here there are no old tables to return to. SQLite undoes CREATE TABLE together with the
// insertions, so the new file must end up without any table, not with empty ones.
TEST_F(DatabaseCopyTest, FailedCopyIntoANewFileLeavesItWithoutTables) {
    ExecSql(m_source,
            {kCommonWithoutKey, L"INSERT INTO common VALUES(NULL,0,1,2,'a','',0,0,0,0,'','')",
             L"INSERT INTO common VALUES(NULL,0,2,2,'b','',0,0,0,0,'','')"});
    ScriptedBoxes boxes;
    EXPECT_FALSE(CopyDatabase(m_source, m_target, false));
    EXPECT_THAT(TableNames(m_target), IsEmpty());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(DatabaseCopyTest, TargetThatCannotBeOpenedOrReadShowsErrorNine) {
    MakeDatabase(m_source, {L"INSERT INTO common VALUES(7,0,1,2,'A','a',0,0,0,0,'','')"});
    const CString notADatabase = m_folder.File(L"garbage.db");
    const std::string garbage(4096, 'x');
    WriteFileBytes(notADatabase, garbage);
    // The two targets fail at different moments. The missing folder prevents opening, while the
    // file of 4096 letters can be opened and is only recognised as no database when SQLite reads
    // it. Both must lead to the same error 9.
    struct Case {
        CString target;
        const char* reason;
    } cases[] = {{m_folder.File(L"missing\\Target.db"), "SQLITE_CANTOPEN[14]"},
                 {notADatabase, "file is not a database"}};
    for (const Case& c : cases) {
        const CString& target = c.target;
        SCOPED_TRACE(target.ToUtf8());
        std::string text;
        ASSERT_NO_FATAL_FAILURE(CopyFailsWithErrorNine(target, &text));
        EXPECT_THAT(text, HasSubstr(c.reason));
        ScriptedBoxes boxes;
        // The same failure again with the quiet flag, which silences the message in both cases.
        EXPECT_FALSE(CopyDatabase(m_source, target, true));
        EXPECT_THAT(boxes.Texts(), IsEmpty());
    }
    // The failed attempts must neither overwrite the foreign file nor create the missing folder.
    EXPECT_EQ(ReadFileBytes(notADatabase), garbage);
    EXPECT_FALSE(PathExists(m_folder.File(L"missing")));
}

// Another program holding the target: the copy gives up after the busy timeout and leaves the
// target as it was.
class LockedTargetTest : public DatabaseCopyTest {
protected:
    void SetUp() override {
        // The timeout is a setting outside the fixture, so the returned previous value is kept and
        // put back in TearDown. Otherwise later tests would run with 200.
        m_previousTimeout = SetDatabaseCopyBusyTimeout(200);
        MakeDatabase(m_source, {L"INSERT INTO common VALUES(7,0,1,2,'A','a',0,0,0,0,'','')"});
        MakeTarget(m_target);
        // MakeTarget deletes and rebuilds the file, so it has to be finished before this
        // connection opens it.
        m_other.Open(m_target);
        // With 0, SQLite reports a lock to this connection at once instead of waiting.
        m_other.SetBusyTimeout(0);
    }
    void TearDown() override {
        m_other.Close();
        SetDatabaseCopyBusyTimeout(m_previousTimeout);
    }

    CppSQLite3DB m_other;
    int m_previousTimeout = 0;
};

TEST_F(LockedTargetTest, WriterHoldingTheTargetFailsTheCopyBeforeAnyChange) {
    // IMMEDIATE takes the write lock at once, and SQLite allows one writer at a time. The copy
    // therefore fails with error 9, not with error 12, which the tests above see once rows are
    // being copied.
    m_other.ExecuteCommand(L"BEGIN IMMEDIATE;");
    m_other.ExecuteCommand(L"INSERT INTO common VALUES(3,0,9,2,'Theirs','',0,0,0,0,'','')");
    {
        ScriptedBoxes boxes;
        EXPECT_FALSE(CopyDatabase(m_source, m_target, false));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_THAT(boxes.Texts()[0], HasSubstr("Error #9 - SQLITE_BUSY"));
    }
    // Removes this connection's own row and releases the lock, so the comparison below sees the
    // original rows only.
    m_other.ExecuteCommand(L"ROLLBACK;");
    ExpectTargetUnchanged(m_target);
}

TEST_F(LockedTargetTest, ReaderHoldingTheTargetFailsTheCommitAndEverythingIsRolledBack) {
    // A plain BEGIN takes no lock yet; the query below takes the shared one with its first row. A
    // writer can work beside such a reader but cannot commit, so the copy gets to its end and
    // fails there with error 12, which is shown in spite of the quiet flag.
    m_other.ExecuteCommand(L"BEGIN;");
    CppSQLite3Query reading = m_other.ExecuteQuery(L"SELECT name FROM common ORDER BY id");
    ASSERT_FALSE(reading.IsEof());
    {
        ScriptedBoxes boxes;
        EXPECT_FALSE(CopyDatabase(m_source, m_target, true));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_THAT(boxes.Texts()[0],
                    StartsWith("Verbantine: Can't copy table .\n Error #12  - SQLITE_BUSY"));
    }
    EXPECT_STREQ(reading.GetText(0), L"Old folder");
    // An unfinished statement would keep the shared lock even after COMMIT, and the second copy
    // below would fail too.
    reading.FinalizeStatement();
    m_other.ExecuteCommand(L"COMMIT;");
    ExpectTargetUnchanged(m_target);
    // With the reader gone, the same copy goes through.
    EXPECT_TRUE(CopyDatabase(m_source, m_target, true));
    EXPECT_EQ(TableRows(m_target, L"common"), (std::vector<std::string>{"7|0|1|2|A|a|0|0|0|0||"}));
}

TEST(SameFileTest, TellsDifferentFilesApart) {
    TestFolder folder;
    MakeDatabase(folder.File(L"a.db"));
    MakeDatabase(folder.File(L"b.db"));
    // Both files are made in the same way, so equal content must not make them the same file.
    EXPECT_FALSE(IsSameFile(folder.File(L"a.db"), folder.File(L"b.db")));
    EXPECT_FALSE(IsSameFile(folder.File(L"a.db"), folder.File(L"missing.db")));
    EXPECT_FALSE(IsSameFile(folder.File(L"sub\\a.db"), folder.File(L"a.db")));
    // Neither file exists, so only the names can decide, and they are compared without regard to
    // case. The next check does the same with a letter outside A to Z.
    EXPECT_TRUE(IsSameFile(folder.File(L"missing.db"), folder.File(L"MISSING.db")));
    EXPECT_TRUE(IsSameFile(folder.File(L"\u00C4pfel.db"), folder.File(L"\u00E4pfel.db")));
}

TEST(FileNamesTest, CompareWithoutCaseBeyondAToZ) {
    EXPECT_TRUE(FileNamesEqual(L"Team.db", L"tEAM.DB"));
    EXPECT_TRUE(FileNamesEqual(L"\u00C4pfel.db", L"\u00E4pfel.db"));
    EXPECT_TRUE(FileNamesEqual(L"\u0416.db", L"\u0436.db"));
    // A trailing space counts as a difference, and so does an accent in the next check: only case
    // is ignored.
    EXPECT_FALSE(FileNamesEqual(L"Team.db", L"Team.db "));
    EXPECT_FALSE(FileNamesEqual(L"a.db", L"\u00E4.db"));
    EXPECT_TRUE(FileNamesEqual(L"", L""));
}

} // namespace

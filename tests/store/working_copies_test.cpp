/*
 * Exercises the round trip between a database and its working copy in the Cache folder:
 * CacheCommon and CacheLocal refresh the copies, and CopyBackWorkingCopy writes them back.
 * WorkingCopyTest points the global paths and the dialog pointer at a folder and dialog of its
 * own, then turns caching off and on again so that state from earlier tests is gone. The tests
 * read their results from table rows, from the work path globals, from the flags on the dialog and
 * from the boxes recorded by ScriptedBoxes. A copy that could not be refreshed counts as
 * unrefreshed, and ConfirmCopyBackOfUnrefreshedCopy has to be asked before it overwrites a
 * database. The helpers for cache names, placeholders and prompt texts are checked on their own,
 * mostly without databases.
 */
#include "store/working_copies.h"

#include "copy_fixture.h"
#include "settings/globals.h"
#include "shell/seldlg.h"
#include "store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

// MB_DEFBUTTON2 makes No the default button. No is the cautious answer in both places that use
// this type: it keeps the old copy when the share is away, and it refuses to overwrite the
// database with an unrefreshed copy.
const UINT kAskType = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
// Without a default button flag, Yes is the default here, and Yes goes on with the cached
// database. The tests compare the whole type value, so a changed icon or default button fails them
// too.
const UINT kDetailsType = MB_YESNO | MB_ICONERROR;
const char kNotAccessible[] = "The network database is not accessible. Verbantine will use the "
                              "locally cached version. Do you want to read more information?";

// The English text of the second prompt for the given database and Cache folder.
std::string CacheErrorText(const CString& dbPath, const CString& cacheFolder) {
    // The parentheses matter: they give nine tabs, while braces would build a string from the two
    // listed characters. Since t is a std::string, it also makes each + below a string
    // concatenation, as two literals cannot be added.
    const std::string t(9, '\t');
    return t +
           "Error : Can't copy the main database to a local Cache directory. There are three "
           "possible reasons.\n\n" +
           t + "1. Database file is not accessible (Network problem?): " + dbPath.ToUtf8() + "\n" +
           t +
           "2. You have no permission to write in the Cache Directory: " + cacheFolder.ToUtf8() +
           "\n" + t +
           "3. It's software bug. If you think this is bug, please write to support.\n\n" + t +
           "Now you can try to use a database saved to the local Cache folder last time. There "
           "are no guaranties that the database in the local Cache folder is correct, but why "
           "don't try to open it?.\n\n" +
           t +
           "What do you want to do now? Do you want to try to use the last Cacheed "
           "database?\n\n" +
           t + "Answer \"Yes\" if you want to try to use it.\n" + t +
           "Answer \"No\" if you want to try to copy the main database to the local Cache "
           "again.\n\n" +
           t +
           "Note: If you select \"Yes\" now, you can reload the main database at any time - use "
           "\"File\"->\"Reopen Database\" in the Main Window.";
}

TEST(CachePathTest, NamesTheFileInTheCacheFolder) {
    // Constructed before the assignment below, while the global still holds its earlier value.
    SavedGlobals saved;
    g_strLocalAppDataFolder = L"C:\\Users\\u\\AppData\\Local\\Verbantine\\";
    const CString cache = g_strLocalAppDataFolder + L"Cache\\";
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"D:\\Shared\\Team.db", L"Team.db"},
        {L"\\\\server\\share\\Common.db", L"Common.db"},
        {L"Team.db", L"Team.db"},
        {L"D:\\x\\ab", L"ab"},
        // The name keeps at least its last two characters.
        {L"D:\\x\\a", L"x\\a"},
        {L"D:\\data\\", L"data\\"},
    };
    // A name of one character reaches back past its backslash: for D:\x\a the last two characters
    // are \a, so the name starts after the backslash before them and the result is Cache\x\a.
    for (const Case& c : cases)
        EXPECT_EQ(CachePath(c.path), cache + c.name) << CString(c.path).ToUtf8();
}

// An inserted value is not scanned again: "%s%s" with "%s" and "Y" gives "%sY", not "Y%s". A
// placeholder without a value stays in the text, a surplus value is dropped, and "%%" remains two
// characters, unlike in printf. This lets translated texts and paths contain stray percent signs.
TEST(FillPlaceholdersTest, SubstitutesOnlyPercentSInOrder) {
    struct Case {
        const wchar_t* text;
        // An initializer_list only points to its values. They live as long as the cases array
        // because they are initialized in place with it; a Case copied out of this function would
        // be left with dangling pointers.
        std::initializer_list<const wchar_t*> values;
        const wchar_t* expected;
    } cases[] = {
        {L"a %s b %s.", {L"X", L"Y"}, L"a X b Y."},
        {L"%s%s", {L"%s", L"Y"}, L"%sY"},
        {L"%s and %s", {L"X"}, L"X and %s"},
        {L"100%% %d %n %x %s", {L"C:\\100%\\a.db"}, L"100%% %d %n %x C:\\100%\\a.db"},
        {L"none", {L"X"}, L"none"},
        {L"%", {L"X"}, L"%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillPlaceholders(c.text, c.values), c.expected) << CString(c.text).ToUtf8();
}

// Folders of the test's own: Local\Cache for the working copies, Share for the common database,
// Mine for the local one; the dialog's flags on a dialog object of the test.
class WorkingCopyTest : public testing::Test {
protected:
    // The paths must be set before the CacheCommon and CacheLocal calls, which derive the work
    // paths from them, and the dialog must be installed because its flags steer the refresh. No
    // database file is created here; each test makes the ones it needs.
    void SetUp() override {
        g_strLocalAppDataFolder = m_root.Folder(L"Local");
        m_cache = m_root.Folder(L"Local\\Cache");
        // No file of this name is created, so the prompts come out in their built-in English,
        // which the expected texts rely on.
        g_strLanguageFile = m_root.File(L"missing.lng");
        g_strCommonDbPath = m_root.Folder(L"Share") + L"Team.db";
        g_strLocalDbPath = m_root.Folder(L"Mine") + L"Local.db";
        m_dlg = std::make_unique<CSelDlg>();
        m_previousDlg = g_pSelDlg;
        g_pSelDlg = m_dlg.get();
        // Caching off forgets the state of earlier tests.
        g_bUseCachingDB = false;
        CacheCommon();
        CacheLocal();
        g_bUseCachingDB = true;
        // Tests expect a refresh to set this flag, so it has to start out false.
        m_dlg->m_bTreeStale = false;
    }
    // Runs before the members are destroyed, so the global never points to the deleted dialog.
    void TearDown() override { g_pSelDlg = m_previousDlg; }

    CString Cache(const wchar_t* name) const { return m_cache + name; }

    // The common database out of reach, with a working copy of an earlier run.
    void MakeShareUnreachable() {
        // File only names the path and creates nothing. The missing Offline folder is what makes
        // the copy fail.
        g_strCommonDbPath = m_root.File(L"Offline\\Team.db");
        // One test calls this helper several times; deleting the old copy first makes each call
        // start with just row 4.
        DeleteFileW(Cache(L"Team.db"));
        MakeDatabase(Cache(L"Team.db"),
                     {L"INSERT INTO common VALUES(4,0,1,2,'Cached','from the last run',0,0,0,0,"
                      L"'','')"});
    }

    // The user keeps the old working copy while the share is away; then the share comes back
    // with a database that holds the row.
    void KeepTheOldCopyThenBringTheShareBack(const wchar_t* insertRow) {
        MakeShareUnreachable();
        {
            // The inner block ends this script before the caller creates its own. No to the first
            // prompt keeps the old copy and sets m_bKeepCommonWorkCopy, which later refreshes
            // respect.
            ScriptedBoxes boxes({IDNO});
            CacheCommon();
        }
        // The folder may appear only now, after the refresh above has failed for want of it.
        m_root.Folder(L"Offline");
        MakeDatabase(g_strCommonDbPath, {insertRow});
    }

    // Must match the row inserted by MakeShareUnreachable. Columns are joined with a bar, so the
    // two empty columns at the end appear as the final two bars.
    const std::vector<std::string> kCachedRows = {"4|0|1|2|Cached|from the last run|0|0|0|0||"};

    // Members are destroyed in reverse order, so this first one goes last, after the dialog and
    // the test folder. Keep it first.
    SavedGlobals m_saved;
    TestFolder m_root;
    CString m_cache;
    std::unique_ptr<CSelDlg> m_dlg;
    CSelDlg* m_previousDlg = nullptr;
};

// With caching off, the work path is the database path itself, so edits go straight into the
// database and there is nothing to refresh or copy back. The local database is not created here,
// and CacheLocal must still set its path without showing a box.
TEST_F(WorkingCopyTest, CachingOffWorksOnTheDatabasesThemselves) {
    MakeDatabase(g_strCommonDbPath);
    g_bUseCachingDB = false;
    ScriptedBoxes boxes;
    CacheCommon();
    CacheLocal();
    EXPECT_EQ(g_strCommonDbWorkPath, g_strCommonDbPath);
    EXPECT_EQ(g_strLocalDbWorkPath, g_strLocalDbPath);
    EXPECT_FALSE(PathExists(Cache(L"Team.db")));
    EXPECT_FALSE(PathExists(Cache(L"Local.db")));
    EXPECT_FALSE(m_dlg->m_bTreeStale);
    EXPECT_THAT(boxes.Texts(), IsEmpty());
}

TEST_F(WorkingCopyTest, WorkingCopiesKeepRowIdsAndAreCopiedBack) {
    MakeDatabase(g_strCommonDbPath,
                 {L"INSERT INTO common VALUES(10,0,1,0,'Folder','',0,0,0,0,'','')",
                  L"INSERT INTO common VALUES(11,10,1,2,'String','text',1,0,0,0,'','')",
                  L"INSERT INTO dictionary VALUES(4,0,1,2,'key','value',0,0,'','')"});
    MakeDatabase(g_strLocalDbPath,
                 {L"INSERT INTO common VALUES(3,0,1,2,'Mine','my text',0,0,0,0,'','')"});
    // No answers are scripted, since no step of this test may ask anything; the last line checks
    // that.
    ScriptedBoxes boxes;

    // Refreshing keeps the ids 10 and 11, and the pid of 11 still names row 10. Renumbered rows
    // would lose their parent, and a later copy back would change the ids in the database.
    CacheCommon();
    EXPECT_EQ(g_strCommonDbWorkPath, Cache(L"Team.db"));
    EXPECT_EQ(TableRows(g_strCommonDbWorkPath, L"common"), TableRows(g_strCommonDbPath, L"common"));
    EXPECT_EQ(TableRows(g_strCommonDbWorkPath, L"dictionary"),
              (std::vector<std::string>{"4|0|1|2|key|value|0|0||"}));
    EXPECT_TRUE(m_dlg->m_bTreeStale);
    EXPECT_FALSE(IsWorkCopyUnrefreshed(false));

    CacheLocal();
    EXPECT_EQ(g_strLocalDbWorkPath, Cache(L"Local.db"));
    EXPECT_EQ(TableRows(g_strLocalDbWorkPath, L"common"),
              (std::vector<std::string>{"3|0|1|2|Mine|my text|0|0|0|0||"}));
    EXPECT_FALSE(IsWorkCopyUnrefreshed(true));

    // Edits in the working copies reach the databases with the ids they have there.
    ExecSql(g_strCommonDbWorkPath,
            {L"DELETE FROM common WHERE id=10",
             L"UPDATE common SET name='Renamed', pid=0 WHERE id=11",
             L"INSERT INTO common VALUES(NULL,0,2,2,'New','',0,0,0,0,'','')"});
    ExecSql(g_strLocalDbWorkPath, {L"UPDATE common SET data='changed' WHERE id=3"});
    // Both copies were refreshed, so these calls return true without a question.
    EXPECT_TRUE(ConfirmCopyBackOfUnrefreshedCopy(false));
    EXPECT_TRUE(ConfirmCopyBackOfUnrefreshedCopy(true));
    ASSERT_TRUE(CopyBackWorkingCopy(false));
    ASSERT_TRUE(CopyBackWorkingCopy(true));
    // A copy back replaces the table and does not merge: row 10, deleted in the copy, is gone from
    // the database as well. The row inserted with a NULL id got 12, the number after the highest
    // id 11, and keeps it in the database.
    EXPECT_EQ(
        TableRows(g_strCommonDbPath, L"common"),
        (std::vector<std::string>{"11|0|1|2|Renamed|text|1|0|0|0||", "12|0|2|2|New||0|0|0|0||"}));
    EXPECT_EQ(TableRows(g_strCommonDbPath, L"dictionary"),
              (std::vector<std::string>{"4|0|1|2|key|value|0|0||"}));
    EXPECT_EQ(TableRows(g_strLocalDbPath, L"common"),
              (std::vector<std::string>{"3|0|1|2|Mine|changed|0|0|0|0||"}));

    // What others write to the database arrives with the next refresh.
    ExecSql(g_strCommonDbPath, {L"INSERT INTO common VALUES(20,0,3,2,'Theirs','',0,0,0,0,'','')"});
    // This refresh can take in row 20 because the edits have been copied back and no choice to
    // keep the old copy is set.
    CacheCommon();
    EXPECT_EQ(TableRows(g_strCommonDbWorkPath, L"common").back(), "20|0|3|2|Theirs||0|0|0|0||");
    EXPECT_THAT(boxes.Texts(), IsEmpty());
}

// Two databases with one file name would share a single file in Cache, and the second refresh
// would replace the rows of the first. The common copy keeps the plain name and the local one gets
// the prefix "Local ": Team.db and team.DB become Team.db and "Local team.DB". The pair with the
// umlaut would slip past a comparison that folds only A to Z.
TEST_F(WorkingCopyTest, CommonAndLocalWithTheSameFileNameGetCopiesOfTheirOwn) {
    // One file name to the file system, also where the case differs beyond A to Z.
    const struct {
        const wchar_t* common;
        const wchar_t* local;
    } cases[] = {
        {L"Team.db", L"Team.db"},
        {L"Team.db", L"team.DB"},
        {L"\u00C4pfel.db", L"\u00E4pfel.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.local).ToUtf8());
        g_strCommonDbPath = m_root.Folder(L"Share") + c.common;
        g_strLocalDbPath = m_root.Folder(L"Mine") + c.local;
        MakeDatabase(g_strCommonDbPath,
                     {L"INSERT INTO common VALUES(1,0,1,2,'Common','shared',0,0,0,0,'','')"});
        MakeDatabase(g_strLocalDbPath,
                     {L"INSERT INTO common VALUES(1,0,1,2,'Local','mine',0,0,0,0,'','')"});
        ScriptedBoxes boxes;
        CacheCommon();
        CacheLocal();
        EXPECT_EQ(g_strCommonDbWorkPath, Cache(c.common));
        EXPECT_EQ(g_strLocalDbWorkPath, Cache(L"Local ") + c.local);
        EXPECT_EQ(TableRows(g_strCommonDbWorkPath, L"common"),
                  (std::vector<std::string>{"1|0|1|2|Common|shared|0|0|0|0||"}));
        EXPECT_EQ(TableRows(g_strLocalDbWorkPath, L"common"),
                  (std::vector<std::string>{"1|0|1|2|Local|mine|0|0|0|0||"}));
        // Copying the local copy back must reach only the local database; the common row "shared"
        // shows that the two were not mixed up.
        ASSERT_TRUE(CopyBackWorkingCopy(true));
        EXPECT_EQ(TableRows(g_strCommonDbPath, L"common"),
                  (std::vector<std::string>{"1|0|1|2|Common|shared|0|0|0|0||"}));
        EXPECT_THAT(boxes.Texts(), IsEmpty());
        // The first two cases name the same files on a file system that ignores case, so the files
        // must go before the next round creates its own.
        DeleteFileW(g_strCommonDbPath);
        DeleteFileW(g_strLocalDbPath);
        DeleteFileW(g_strCommonDbWorkPath);
        DeleteFileW(g_strLocalDbWorkPath);
    }
}

// Each answer sequence ends with the old working copy in use; only No to the second prompt
// tries the copy again.
TEST_F(WorkingCopyTest, UnreachableShareAsksWhetherToGoOnWithTheOldCopy) {
    // Ask is the short question whether to read more, Details the long text that follows a Yes.
    // Take the answers Yes, No, No: Yes opens Details, No there tries the copy again, which fails
    // and brings Ask back, and No to that ends with the old copy. The boxes are therefore Ask,
    // Details, Ask.
    enum Prompt { Ask, Details };
    struct Case {
        std::initializer_list<int> answers;
        std::vector<Prompt> prompts;
    } cases[] = {
        {{IDNO}, {Ask}},
        {{IDYES, IDYES}, {Ask, Details}},
        {{IDYES, IDNO, IDNO}, {Ask, Details, Ask}},
        {{IDYES, IDNO, IDYES, IDNO, IDYES, IDYES}, {Ask, Details, Ask, Details, Ask, Details}},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(++caseNumber);
        MakeShareUnreachable();
        // The previous case left this flag set. It would make CacheCommon skip the copy and show
        // no prompt at all, so it is cleared for each case.
        m_dlg->m_bKeepCommonWorkCopy = false;
        m_dlg->m_bTreeStale = false;
        ScriptedBoxes boxes(c.answers);

        CacheCommon();

        // An ASSERT, because the loop below indexes the recorded boxes by the expected count.
        ASSERT_EQ(boxes.Boxes().size(), c.prompts.size());
        for (size_t i = 0; i < c.prompts.size(); ++i) {
            const ShownBox& box = boxes.Boxes()[i];
            if (c.prompts[i] == Ask) {
                EXPECT_EQ(box.text.ToUtf8(), kNotAccessible);
                EXPECT_EQ(box.type, kAskType);
            } else {
                EXPECT_EQ(box.text.ToUtf8(), CacheErrorText(g_strCommonDbPath, m_cache));
                EXPECT_EQ(box.type, kDetailsType);
            }
        }
        EXPECT_TRUE(m_dlg->m_bKeepCommonWorkCopy);
        // The rows in use did not change, so the tree needs no reload.
        EXPECT_FALSE(m_dlg->m_bTreeStale);
        EXPECT_TRUE(IsWorkCopyUnrefreshed(false));
        EXPECT_EQ(g_strCommonDbWorkPath, Cache(L"Team.db"));
        EXPECT_EQ(TableRows(g_strCommonDbWorkPath, L"common"), kCachedRows);
        // A failed copy must not create the folder of the missing database, however often it is
        // tried.
        EXPECT_FALSE(PathExists(m_root.File(L"Offline")));
    }
}

// Keeping the old copy is a lasting choice: CacheCommon does not even try the database while
// m_bKeepCommonWorkCopy is set, so row 4 stays although row 8 can be reached. Once the flag is
// cleared, the next refresh replaces row 4 with row 8 and the copy no longer counts as
// unrefreshed.
TEST_F(WorkingCopyTest, KeptCopyStaysUntilTheChoiceIsCleared) {
    KeepTheOldCopyThenBringTheShareBack(
        L"INSERT INTO common VALUES(8,0,1,2,'Fresh','',0,0,0,0,'','')");
    // The share is back, but the choice holds.
    ScriptedBoxes boxes;
    CacheCommon();
    EXPECT_EQ(TableRows(g_strCommonDbWorkPath, L"common"), kCachedRows);
    EXPECT_TRUE(IsWorkCopyUnrefreshed(false));

    m_dlg->m_bKeepCommonWorkCopy = false;
    CacheCommon();
    EXPECT_EQ(TableRows(g_strCommonDbWorkPath, L"common"),
              (std::vector<std::string>{"8|0|1|2|Fresh||0|0|0|0||"}));
    EXPECT_TRUE(m_dlg->m_bTreeStale);
    EXPECT_FALSE(IsWorkCopyUnrefreshed(false));
    EXPECT_THAT(boxes.Texts(), IsEmpty());
}

// m_bDontShowDbCachingError answers for the user: the outcome is the same as No to the first
// prompt, with the keep flag set and the copy unrefreshed, but no box appears. The work path is
// set even though no file exists there yet.
TEST_F(WorkingCopyTest, SettingGoesOnSilentlyWithTheOldCopy) {
    m_dlg->m_bDontShowDbCachingError = true;
    g_strCommonDbPath = m_root.File(L"Offline\\Team.db");
    ScriptedBoxes boxes;
    CacheCommon();
    EXPECT_THAT(boxes.Texts(), IsEmpty());
    EXPECT_TRUE(m_dlg->m_bKeepCommonWorkCopy);
    EXPECT_TRUE(IsWorkCopyUnrefreshed(false));
    EXPECT_EQ(g_strCommonDbWorkPath, Cache(L"Team.db"));
    // A first run with caching has no copy yet; the tree load creates it.
    EXPECT_FALSE(PathExists(g_strCommonDbWorkPath));
}

// CachePath yields the path of the database itself here, so source and target are one file. A
// refresh that cleared its target before reading the source would delete the only rows there are.
TEST_F(WorkingCopyTest, DatabaseInsideTheCacheFolderIsNotEmptied) {
    g_strCommonDbPath = Cache(L"Team.db");
    MakeDatabase(g_strCommonDbPath,
                 {L"INSERT INTO common VALUES(1,0,1,2,'Keep me','',0,0,0,0,'','')"});
    // No boxes are scripted in this test, so a failed copy must go on without a prompt.
    m_dlg->m_bDontShowDbCachingError = true;
    CacheCommon();
    EXPECT_EQ(TableRows(g_strCommonDbPath, L"common"),
              (std::vector<std::string>{"1|0|1|2|Keep me||0|0|0|0||"}));
}

// The old copy holds row 4 while the database has gained row 8 from someone else. Writing the copy
// back would lose row 8, hence the question, which names the database it is about.
TEST_F(WorkingCopyTest, UnrefreshedCopyIsCopiedBackOnlyAfterAsking) {
    KeepTheOldCopyThenBringTheShareBack(
        L"INSERT INTO common VALUES(8,0,1,2,'Written by others','',0,0,0,0,'','')");
    {
        ScriptedBoxes boxes({IDNO});
        EXPECT_FALSE(ConfirmCopyBackOfUnrefreshedCopy(false));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_THAT(boxes.Texts()[0], HasSubstr(g_strCommonDbPath.ToUtf8()));
        EXPECT_EQ(boxes.Boxes()[0].type, kAskType);
    }
    {
        ScriptedBoxes boxes({IDYES});
        EXPECT_TRUE(ConfirmCopyBackOfUnrefreshedCopy(false));
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
    ScriptedBoxes boxes;
    // CopyBackWorkingCopy does not ask by itself, so a caller has to confirm first. Row 8 is
    // replaced by row 4, and since database and copy now agree, the copy no longer counts as
    // unrefreshed and the next confirmation passes without a box.
    ASSERT_TRUE(CopyBackWorkingCopy(false));
    EXPECT_EQ(TableRows(g_strCommonDbPath, L"common"), kCachedRows);
    EXPECT_FALSE(IsWorkCopyUnrefreshed(false));
    EXPECT_TRUE(ConfirmCopyBackOfUnrefreshedCopy(false));
    EXPECT_THAT(boxes.Texts(), IsEmpty());
}

// A local database that does not exist yet starts empty: its working copy is made from it
// without a message, and a copy back needs no question.
TEST_F(WorkingCopyTest, NewLocalDatabaseStartsEmpty) {
    // The folder Mine exists and only the file is missing. There is no working copy called New.db
    // either, so no earlier rows could be lost by starting empty.
    g_strLocalDbPath = m_root.Folder(L"Mine") + L"New.db";
    ScriptedBoxes boxes;
    CacheLocal();
    EXPECT_THAT(boxes.Texts(), IsEmpty());
    EXPECT_EQ(g_strLocalDbWorkPath, Cache(L"New.db"));
    // Both files get their tables, so the copy can be edited at once and written back later.
    EXPECT_THAT(TableNames(g_strLocalDbPath), ElementsAre("common", "dictionary"));
    EXPECT_THAT(TableNames(g_strLocalDbWorkPath), ElementsAre("common", "dictionary"));
    EXPECT_FALSE(IsWorkCopyUnrefreshed(true));
    EXPECT_TRUE(m_dlg->m_bTreeStale);
    ExecSql(g_strLocalDbWorkPath,
            {L"INSERT INTO common VALUES(1,0,1,2,'First','mine',0,0,0,0,'','')"});
    EXPECT_TRUE(ConfirmCopyBackOfUnrefreshedCopy(true));
    ASSERT_TRUE(CopyBackWorkingCopy(true));
    EXPECT_EQ(TableRows(g_strLocalDbPath, L"common"),
              (std::vector<std::string>{"1|0|1|2|First|mine|0|0|0|0||"}));
    EXPECT_THAT(boxes.Texts(), IsEmpty());
}

TEST_F(WorkingCopyTest, FailedLocalCopyIsReportedAndTheCopyStillGetsTables) {
    // Here the folder is missing as well, so the database cannot be created and the copy fails.
    g_strLocalDbPath = m_root.File(L"Gone\\Local.db");
    struct Case {
        const char* what;
        bool copyExists;
    } cases[] = {{"first run", false}, {"working copy of an earlier run", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the copy left by the previous case, so the first run really finds none.
        DeleteFileW(Cache(L"Local.db"));
        if (c.copyExists)
            MakeDatabase(Cache(L"Local.db"),
                         {L"INSERT INTO common VALUES(2,0,1,2,'Earlier','',0,0,0,0,'','')"});
        m_dlg->m_bTreeStale = false;
        ScriptedBoxes boxes;

        CacheLocal();

        const CString work = Cache(L"Local.db");
        EXPECT_EQ(g_strLocalDbWorkPath, work);
        // Two boxes appear in a fixed order: first the failure of the copy itself, then the
        // message about the local cache. Only the beginning of the first is compared, up to the
        // error number. Neither offers a choice, unlike the prompts for the common database.
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_THAT(boxes.Texts()[0],
                    StartsWith("Verbantine: Can't copy " + g_strLocalDbPath.ToUtf8() + " to " +
                               work.ToUtf8() + "\n Error #9 - "));
        EXPECT_EQ(boxes.Texts()[1], "Can't Cache local database!\nSource file: " +
                                        g_strLocalDbPath.ToUtf8() + " \nCache: " + work.ToUtf8());
        EXPECT_EQ(boxes.Boxes()[1].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_THAT(TableNames(work), ElementsAre("common", "dictionary"));
        // The failed refresh keeps the row of an earlier copy. On a first run the copy is created
        // with empty tables, so later reads find them.
        EXPECT_EQ(TableRows(work, L"common").size(), c.copyExists ? 1u : 0u);
        // The tree is marked stale even though the copy failed, in contrast to a common copy that
        // is kept.
        EXPECT_TRUE(m_dlg->m_bTreeStale);
        EXPECT_TRUE(IsWorkCopyUnrefreshed(true));
        // The unrefreshed state is held separately for the two databases; a local failure must not
        // bring up questions about the common one.
        EXPECT_FALSE(IsWorkCopyUnrefreshed(false));
    }
}

// Texts from the language file pass through FillPlaceholders and never a printf-style call, where
// %n or a missing argument would be undefined behaviour. Two bars in a text stand for a line
// break.
TEST_F(WorkingCopyTest, LanguageTextsAreFilledNotFormatted) {
    g_strLanguageFile = m_root.File(L"Test.lng");
    WritePrivateProfileStringW(L"Service", L"251", L"Go on?", g_strLanguageFile);
    WritePrivateProfileStringW(L"Service", L"25", L"%n%d%x: %s || %s %s %p", g_strLanguageFile);
    WritePrivateProfileStringW(L"Service", L"26", L"%n %s||%d", g_strLanguageFile);
    WritePrivateProfileStringW(L"Service", L"28", L"%s%s%s", g_strLanguageFile);
    MakeShareUnreachable();
    // Yes opens the long text and Yes to that goes on with the old copy, so each of the two texts
    // is shown once.
    ScriptedBoxes boxes({IDYES, IDYES});
    CacheCommon();
    // The text has three %s but only two values, the database path and the Cache folder, so the
    // third stays as written, and so do %n, %d, %x and %p.
    EXPECT_THAT(boxes.Texts(), ElementsAre("Go on?", "%n%d%x: " + g_strCommonDbPath.ToUtf8() +
                                                         " \n " + m_cache.ToUtf8() + " %s %p"));
    // The %d inside the path must survive as well: a file name may contain a percent sign.
    EXPECT_EQ(SaveFailedPrompt(L"C:\\a%d.db"), L"%n C:\\a%d.db\n%d");
    EXPECT_EQ(NewDatabaseFailedPrompt(L"A", L"B"), L"AB%s");
}

// These functions only build the text and show no box. The language file named in SetUp does not
// exist, so the English wording is used.
TEST_F(WorkingCopyTest, SavePromptsInEnglish) {
    EXPECT_EQ(SaveFailedPrompt(L"D:\\Shared\\Team.db"),
              L"Can't save the database: D:\\Shared\\Team.db!\n\n Do you want to retry?\n\n  Yes - "
              L"Try to save it again.\n  No - Don't save. All changed will be lost.\n  Cancel - "
              L"Return to editing.");
    EXPECT_EQ(NewDatabaseFailedPrompt(L"E:\\New.db", L"D:\\Old.db"),
              L"Can't write data to new database: E:\\New.db \n Return to old database:D:\\Old.db");
}

} // namespace

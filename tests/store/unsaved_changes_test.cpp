// Working copies that hold changes which never reached their database: the mark beside the
// copy, the question at the next start, and the refreshes that must not overwrite them; and a
// database file that is missing when its working copy would be refreshed.
#include "copy_fixture.h"
#include "settings/globals.h"
#include "shell/seldlg.h"
#include "store/unsaved_mark.h"
#include "store/working_copies.h"
#include "store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

using Rows = std::vector<std::string>;

const Rows kDatabaseRows = {"1|0|1|2|Old|old text|0|0|0|0||"};
const Rows kEditedRows = {"1|0|1|2|Old|old text|0|0|0|0||", "2|0|2|2|Unsaved|new text|0|0|0|0||"};

// Share\Team.db and Mine\Local.db, each with one row, refreshed into Local\Cache with caching on.
class UnsavedChangesTest : public WorkingCopyFoldersTest {
protected:
    void SetUp() override {
        WorkingCopyFoldersTest::SetUp();
        Refresh();
    }

    // Fresh databases and working copies, without marks.
    void Refresh() {
        for (const CString& db : {g_strCommonDbPath, g_strLocalDbPath}) {
            DeleteFileW(db);
            MakeDatabase(db,
                         {L"INSERT INTO common VALUES(1,0,1,2,'Old','old text',0,0,0,0,'','')"});
        }
        RemoveUnsavedMark(Cache(L"Team.db"));
        RemoveUnsavedMark(Cache(L"Local.db"));
        m_dlg->m_bKeepCommonWorkCopy = false;
        ScriptedBoxes boxes;
        CacheCommon();
        CacheLocal();
        ASSERT_THAT(boxes.Texts(), IsEmpty());
    }

    // What a kill leaves after an edit in the configuration window: the row in the working copy
    // and the mark the window wrote with it; the database as it was.
    void LeaveUnsavedEdit(bool local) {
        ExecSql(local ? g_strLocalDbWorkPath : g_strCommonDbWorkPath,
                {L"INSERT INTO common VALUES(2,0,2,2,'Unsaved','new text',0,0,0,0,'','')"});
        ASSERT_TRUE(MarkWorkCopyChanged(local));
    }

    // The start-up's steps for the working copies.
    void Start(bool withLocal = true) {
        OfferUnsavedChanges(withLocal);
        CacheCommon();
        if (withLocal)
            CacheLocal();
    }
};

TEST_F(UnsavedChangesTest, MarkLiesBesideTheWorkingCopyInUse) {
    EXPECT_EQ(UnsavedMarkPath(Cache(L"Team.db")), Cache(L"Team.db.unsaved"));
    EXPECT_FALSE(WorkCopyHasUnsavedChanges(false));
    ASSERT_TRUE(MarkWorkCopyChanged(false));
    EXPECT_TRUE(PathExists(Cache(L"Team.db.unsaved")));
    EXPECT_TRUE(WorkCopyHasUnsavedChanges(false));
    EXPECT_FALSE(WorkCopyHasUnsavedChanges(true));
    ForgetWorkCopyChanges(false);
    EXPECT_FALSE(PathExists(Cache(L"Team.db.unsaved")));

    // A database used directly has no working copy to mark.
    g_bUseCachingDB = false;
    CacheCommon();
    EXPECT_FALSE(MarkWorkCopyChanged(false));
    EXPECT_FALSE(PathExists(UnsavedMarkPath(g_strCommonDbPath)));
}

// Yes saves every marked copy into its database; No gives the changes up and the refresh
// replaces them. Either way the question comes once and the marks go.
TEST_F(UnsavedChangesTest, NextStartAsksOnceToSaveOrDiscard) {
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        Refresh();
        LeaveUnsavedEdit(false);
        LeaveUnsavedEdit(true);
        ScriptedBoxes boxes({answer});

        Start();

        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
        EXPECT_EQ(boxes.Texts()[0],
                  "Changes made in the configuration window did not reach the database, because "
                  "the program ended before it could save them. They are still in the working "
                  "copy of:\n" +
                      g_strCommonDbPath.ToUtf8() + "\n" + g_strLocalDbPath.ToUtf8() +
                      "\n\nDo you want to save them now?\n\n  Yes - Save them into the "
                      "database.\n  No - Discard them and load the database as it is.");
        const Rows& expected = answer == IDYES ? kEditedRows : kDatabaseRows;
        for (const bool local : {false, true}) {
            SCOPED_TRACE(local ? "local" : "common");
            EXPECT_EQ(TableRows(local ? g_strLocalDbPath : g_strCommonDbPath, L"common"), expected);
            EXPECT_EQ(TableRows(local ? g_strLocalDbWorkPath : g_strCommonDbWorkPath, L"common"),
                      expected);
            EXPECT_FALSE(WorkCopyHasUnsavedChanges(local));
        }
    }
}

TEST_F(UnsavedChangesTest, OnlyTheCopiesInUseAreOffered) {
    LeaveUnsavedEdit(true);
    // The local database is off: its copy is not offered, and keeps its mark.
    {
        ScriptedBoxes boxes;
        Start(false);
        EXPECT_THAT(boxes.Texts(), IsEmpty());
    }
    EXPECT_TRUE(PathExists(Cache(L"Local.db.unsaved")));
    // A mark whose working copy is gone goes silently.
    DeleteFileW(Cache(L"Local.db"));
    {
        ScriptedBoxes boxes;
        Start();
        EXPECT_THAT(boxes.Texts(), IsEmpty());
    }
    EXPECT_FALSE(PathExists(Cache(L"Local.db.unsaved")));
}

// The refresh of a marked copy, by a reopen or an options page, leaves it alone; a copy back
// that fails (or is killed before its commit) keeps the mark, one that commits removes it.
TEST_F(UnsavedChangesTest, MarkedCopyIsNeverRefreshedUntilSaved) {
    LeaveUnsavedEdit(false);
    LeaveUnsavedEdit(true);
    ScriptedBoxes boxes;
    CacheCommon();
    CacheLocal();
    EXPECT_EQ(TableRows(g_strCommonDbWorkPath, L"common"), kEditedRows);
    EXPECT_EQ(TableRows(g_strLocalDbWorkPath, L"common"), kEditedRows);
    EXPECT_THAT(boxes.Texts(), IsEmpty());

    const CString db = g_strCommonDbPath;
    g_strCommonDbPath = m_root.File(L"Offline\\Team.db");
    EXPECT_FALSE(CopyBackWorkingCopy(false));
    EXPECT_TRUE(WorkCopyHasUnsavedChanges(false));
    g_strCommonDbPath = db;
    ASSERT_TRUE(CopyBackWorkingCopy(false));
    EXPECT_FALSE(WorkCopyHasUnsavedChanges(false));
    EXPECT_EQ(TableRows(g_strCommonDbPath, L"common"), kEditedRows);
    EXPECT_TRUE(WorkCopyHasUnsavedChanges(true));
}

TEST_F(UnsavedChangesTest, ChangesThatCannotBeSavedAtStartStayInTheWorkingCopy) {
    LeaveUnsavedEdit(false);
    // The share is away, with the working copy's file name.
    g_strCommonDbPath = m_root.File(L"Offline\\Team.db");
    ScriptedBoxes boxes({IDYES});

    Start(false);

    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_THAT(boxes.Texts()[1], StartsWith("Verbantine: Can't copy "));
    EXPECT_EQ(boxes.Texts()[2], "The changes could not be saved into " +
                                    g_strCommonDbPath.ToUtf8() +
                                    ".\nThey stay in the working "
                                    "copy " +
                                    Cache(L"Team.db").ToUtf8() +
                                    ", which is not refreshed from the database. Save the database "
                                    "in the configuration window once it can be reached.");
    EXPECT_EQ(boxes.Boxes()[2].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(TableRows(g_strCommonDbWorkPath, L"common"), kEditedRows);
    EXPECT_TRUE(WorkCopyHasUnsavedChanges(false));
    EXPECT_FALSE(PathExists(m_root.File(L"Offline")));
}

// A database file that is not there (moved away, a share not mounted on its folder) is named;
// the working copy keeps its rows and no empty database takes the file's place.
TEST_F(UnsavedChangesTest, MissingDatabaseKeepsTheWorkingCopy) {
    const struct {
        bool local;
        bool quiet;
    } cases[] = {{false, false}, {false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local ? "local" : c.quiet ? "common, quietly" : "common");
        Refresh();
        ExecSql(c.local ? g_strLocalDbWorkPath : g_strCommonDbWorkPath,
                {L"INSERT INTO common VALUES(2,0,2,2,'Unsaved','new text',0,0,0,0,'','')"});
        const CString& db = c.local ? g_strLocalDbPath : g_strCommonDbPath;
        const CString& work = c.local ? g_strLocalDbWorkPath : g_strCommonDbWorkPath;
        ASSERT_TRUE(DeleteFileW(db));
        m_dlg->m_bDontShowDbCachingError = c.quiet;
        ScriptedBoxes boxes;

        if (c.local)
            CacheLocal();
        else
            CacheCommon();

        EXPECT_FALSE(PathExists(db));
        EXPECT_EQ(TableRows(work, L"common"), kEditedRows);
        EXPECT_TRUE(IsWorkCopyUnrefreshed(c.local));
        if (!c.local) {
            EXPECT_TRUE(m_dlg->m_bKeepCommonWorkCopy);
        }
        if (c.quiet) {
            EXPECT_THAT(boxes.Texts(), IsEmpty());
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0],
                      "The database file " + db.ToUtf8() + " was not found.\nThe working copy " +
                          work.ToUtf8() +
                          " was not refreshed and is kept as it is. Put the file back in its "
                          "place (or connect its network drive), then use \"Reopen Database\" in "
                          "the configuration window.");
            EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        }
        m_dlg->m_bDontShowDbCachingError = false;
    }
}

TEST_F(UnsavedChangesTest, NewTextsComeFromTheLanguageFile) {
    g_strLanguageFile = m_root.File(L"Test.lng");
    WritePrivateProfileStringW(L"Service", L"252", L"Unsaved: %s %d", g_strLanguageFile);
    WritePrivateProfileStringW(L"Service", L"254", L"Gone: %s||%s %n", g_strLanguageFile);
    WritePrivateProfileStringW(L"Service", L"255", L"Old copy: %s", g_strLanguageFile);
    LeaveUnsavedEdit(false);
    {
        ScriptedBoxes boxes({IDNO});
        Start(false);
        EXPECT_THAT(boxes.Texts(), ElementsAre("Unsaved: " + g_strCommonDbPath.ToUtf8() + " %d"));
    }
    DeleteFileW(g_strCommonDbPath);
    ScriptedBoxes boxes({IDOK, IDYES});
    CacheCommon();
    EXPECT_EQ(ConfirmCopyBackOfUnrefreshedCopy(false, true), IDYES);
    EXPECT_THAT(boxes.Texts(), ElementsAre("Gone: " + g_strCommonDbPath.ToUtf8() + "\n" +
                                               g_strCommonDbWorkPath.ToUtf8() + " %n",
                                           "Old copy: " + g_strCommonDbPath.ToUtf8()));
}

} // namespace

/*
 * Checks what a start of the dialog makes of its settings, the command line and the machine it
 * runs on, and what its end writes back. The first two tests call plain functions with tables of
 * input. The rest share one path: settings are written first, StartDialog reads them, and the
 * results are looked up in the globals, the dialog's fields, the raw settings and the message
 * texts gathered in m_boxes. Settings have to be in place before StartDialog, and what the
 * teardown writes can be read only after StopDialog.
 */
#include "framework/msgbox.h"
#include "shell/app_paths.h"
#include "settings/globals.h"
#include "shell/seldlg.h"
#include "settings/settings_file.h"
#include "settings/startup_settings.h"
#include "store/cppsqlite3.h"
#include "store/path_tests.h"
#include "res/resource.h"
#include "seldlg_fixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes the last backup time as 64 bits so that the cases can do plain arithmetic on it, and
// narrows it only here; the largest one used, 1800000010, still fits in 32 unsigned bits.
bool IsAutomaticBackupDueCase(int64_t now, int64_t last, int days) {
    return IsAutomaticBackupDue(now, static_cast<uint32_t>(last), days);
}

TEST(BackupScheduleTest, DueAfterWholeDaysOrWhenTheClockWentBack) {
    const int64_t day = 86400;
    const int64_t now = 1800000000;
    // Three days are 259200 seconds: exactly that age is due, one second less is not.
    EXPECT_TRUE(IsAutomaticBackupDueCase(now, now - 3 * day, 3));
    EXPECT_FALSE(IsAutomaticBackupDueCase(now, now - 3 * day + 1, 3));
    EXPECT_TRUE(IsAutomaticBackupDueCase(now, now, 0));
    // A last backup 10 seconds in the future counts as due, although no three days have passed;
    // otherwise a clock set back would hold off backups until it caught up.
    EXPECT_TRUE(IsAutomaticBackupDueCase(now, now + 10, 3));
    EXPECT_FALSE(IsAutomaticBackupDueCase(now, now, 3));
}

TEST(DatabasePathTest, ConvertsOnlyExactTxtEndings) {
    g_strAppDataFolder = L"C:\\Users\\u\\AppData\\Roaming\\Verbantine\\";
    // The placeholder path becomes the data folder plus the default name, whose own .txt ending is
    // then changed, so it counts as converted. Only all-lower and all-upper endings are changed:
    // the mixed ".Txt" stays, and so does "txt", which has no dot.
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
        bool converted;
    } cases[] = {
        {L"not_specified_path", L"C:\\Users\\u\\AppData\\Roaming\\Verbantine\\Local.db", true},
        {L"D:\\data\\Texts.TXT", L"D:\\data\\Texts.db", true},
        {L"D:\\data\\Texts.txt", L"D:\\data\\Texts.db", true},
        {L"D:\\data\\Texts.Txt", L"D:\\data\\Texts.Txt", false},
        {L"D:\\data\\Common.db", L"D:\\data\\Common.db", false},
        {L"txt", L"txt", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag unset fails
        // the check.
        bool converted = !c.converted;
        EXPECT_EQ(ResolveDatabasePath(c.in, L"Local.txt", converted), c.out) << c.in;
        EXPECT_EQ(converted, c.converted) << c.in;
    }
}

using StartupTest = SelDlgFixture;

TEST_F(StartupTest, FirstStartMakesDatabasesAndWritesDecisions) {
    StartDialog();
    const CString common = m_root.File(L"Roaming\\Common.db");
    const CString local = m_root.File(L"Roaming\\Local.db");
    EXPECT_EQ(g_strCommonDbPath, common);
    EXPECT_EQ(g_strLocalDbPath, local);
    EXPECT_EQ(RowCount(common), 1) << "the demo database is copied on the first start";
    CppSQLite3DB db;
    db.Open(local);
    EXPECT_TRUE(db.HasTable(L"common"));
    EXPECT_TRUE(db.HasTable(L"dictionary"));
    db.Close();
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"UseCachingDB"), L"0");
    EXPECT_EQ(ReadRaw(Settings(), L"main", L"LocalDBPath"), local);
    // The local path is written to the settings on the first start, the common one is not,
    // although both databases now exist.
    EXPECT_EQ(ReadRaw(Settings(), L"main", L"DBPath"), L"<missing>");
    EXPECT_FALSE(g_bCommonReadOnly);
    EXPECT_FALSE(g_bUseCachingDB);
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_NE(GetFileAttributesW(m_root.File(L"Local\\Cache")), INVALID_FILE_ATTRIBUTES);
    StopDialog();
}

TEST_F(StartupTest, DefaultsOfEveryBehaviourSetting) {
    StartDialog();
    // Modifier 2 is Ctrl, and the key codes 85 and 79 are the letters U and O.
    EXPECT_EQ(m_dlg->m_wHotKeyMods, 2);
    EXPECT_EQ(m_dlg->m_wHotKeyVk, 85);
    EXPECT_EQ(m_dlg->m_wQuickHotKeyMods, 2);
    EXPECT_EQ(m_dlg->m_wQuickHotKeyVk, 79);
    EXPECT_TRUE(g_bShowToolTip);
    EXPECT_TRUE(g_bIconInTray);
    EXPECT_FALSE(g_bHideOnFocusLost);
    EXPECT_TRUE(g_bNeedClipHistory);
    EXPECT_EQ(g_nCHItemCount, 10);
    EXPECT_EQ(m_dlg->m_bHideWindowAfter, TRUE);
    EXPECT_EQ(m_dlg->m_checkHideWindowAfter.GetCheck(), BST_CHECKED);
    EXPECT_EQ(g_nSleep, 100);
    EXPECT_EQ(g_nLabelMode, 2);
    EXPECT_EQ(g_clrLabel, RGB(0, 0, 255));
    EXPECT_EQ(g_nHotKeyMode, 1);
    EXPECT_TRUE(g_bConfirmationAtExit);
    EXPECT_TRUE(g_bAddClipboardViewerIgnoreFormat);
    EXPECT_EQ(m_dlg->m_nRtfLimitCoefficient, 1);
    EXPECT_FALSE(g_bUseLocalDB);
    EXPECT_EQ(g_nLocalFolderNumber, 1);
    EXPECT_EQ(g_strClipHistoryName, L"Clipboard history");
    EXPECT_EQ(g_strEmptyFolderText, L"\x2026 Add your strings to this folder \x2026");
    EXPECT_EQ(g_strLocalDbName, L"Local db");
    EXPECT_NE(g_cfHtmlFormat, 0u);
    // Windows gives the same number for the same format name throughout a session, so registering
    // it again yields the value to compare with.
    EXPECT_EQ(g_cfHtmlFormat, RegisterClipboardFormatW(L"HTML Format"));
    StopDialog();
}

// Values outside the range are moved to its nearer end, not replaced by the default of 100: 999999
// gives 5000 and -5 gives 0.
TEST_F(StartupTest, SleepIsReadWithinZeroTo5000) {
    const struct {
        const wchar_t* stored;
        int read;
    } cases[] = {{L"999999", 5000}, {L"5000", 5000}, {L"0", 0}, {L"-1", 0}, {L"-5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteSettings(CString(L"[Main]\r\nSleep=") + c.stored + L"\r\n");
        StartDialog();
        EXPECT_EQ(g_nSleep, c.read);
        StopDialog();
    }
}

TEST_F(StartupTest, StoredValuesAndTheirLimits) {
    WriteSettings(L"[Main]\r\nSleep=250\r\nHideWindowAfter=0\r\n"
                  L"ExceptApp=;KeePass.EXE;\r\nRTFfLimitText\x0421oefficient=25\r\n"
                  L"RTFfLimitTextCoefficient=3\r\nUseCachingDB=1\r\n"
                  L"DBPath=" +
                  m_root.File(L"Roaming\\Mine.TXT") + L"\r\n");
    StartDialog();
    EXPECT_EQ(g_nSleep, 250);
    EXPECT_EQ(m_dlg->m_bHideWindowAfter, FALSE);
    EXPECT_EQ(m_dlg->m_checkHideWindowAfter.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(g_strExceptApps, L";keepass.exe;");
    // The escape \x0421 is a Cyrillic letter that looks like a Latin C, so the file above holds
    // two different keys. The Cyrillic one is used: its 25 is cut to 10, while the 3 under the
    // Latin spelling has no effect.
    EXPECT_EQ(m_dlg->m_nRtfLimitCoefficient, 10);
    EXPECT_TRUE(g_bUseCachingDB);
    EXPECT_EQ(g_strCommonDbPath, m_root.File(L"Roaming\\Mine.db"));
    // A converted path that came from the settings is written back with its new ending, unlike one
    // given by a switch.
    EXPECT_EQ(ReadRaw(Settings(), L"main", L"DBPath"), m_root.File(L"Roaming\\Mine.db"));
    EXPECT_EQ(RowCount(g_strCommonDbPath), 0) << "no demo copy for another file name";
    StopDialog();
}

TEST_F(StartupTest, TxtPathFromSwitchIsNotWrittenBack) {
    s_arguments = L"-c=" + m_root.File(L"Switch.txt");
    StartDialog();
    EXPECT_EQ(g_strCommonDbPath, m_root.File(L"Switch.db"));
    EXPECT_TRUE(g_bCustomPaths);
    EXPECT_EQ(ReadRaw(Settings(), L"main", L"DBPath"), L"<missing>");
    StopDialog();
}

TEST_F(StartupTest, NetworkDatabaseTurnsCachingOnOnce) {
    // Makes every path look like a network drive while the dialog starts; without it, a first
    // start stores 0 for UseCachingDB.
    SetDriveTypeQuery([](const wchar_t*) -> UINT { return DRIVE_REMOTE; });
    WriteSettings(L"[Main]\r\nasReadOnly=1\r\n");
    StartDialog();
    SetDriveTypeQuery(nullptr);
    EXPECT_TRUE(g_bUseCachingDB);
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"UseCachingDB"), L"1");
    EXPECT_TRUE(g_bCommonReadOnly);
    StopDialog();
}

TEST_F(StartupTest, HotKeyTakenByAnotherWindowShowsItsMessage) {
    HWND other = CreateWindowExW(0, L"STATIC", L"holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);
    // Ctrl+U is the default main hot key, and Windows lets one window at a time hold a
    // combination, so the dialog's own registration fails. The quick paste key stays free, hence a
    // single message.
    ASSERT_TRUE(RegisterHotKey(other, 7, MOD_CONTROL, 'U'));
    StartDialog();
    // Released before the checks, since a failing ASSERT leaves the test at once and would keep
    // the key taken.
    UnregisterHotKey(other, 7);
    DestroyWindow(other);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"Error registering main hotkey combination for Verbantine. Please, "
                          L"select another combination.");
    StopDialog();
}

TEST_F(StartupTest, StoredHotKeyThatNoKeyHasIsAFailedRegistration) {
    for (const wchar_t* stored : {L"99999", L"-1", L"abc", L"255"}) {
        SCOPED_TRACE(stored);
        WriteSettings(CString(L"[Main]\r\nHotKey=") + stored + L"\r\nQLHotKey=" + stored + L"\r\n");
        // The loop starts several dialogs within one test, so messages of the round before must
        // not be counted.
        m_boxes.clear();
        StartDialog();
        ASSERT_EQ(m_boxes.size(), 2u);
        EXPECT_EQ(m_boxes[0], L"Error registering main hotkey combination for Verbantine. "
                              L"Please, select another combination.");
        EXPECT_EQ(m_boxes[1], L"Error registering hotkey combination for quick pasting latest "
                              L"pasted string. Please, select another combination.");
        StopDialog();
    }
    // Unlike "abc", which is reported as a failure, these values switch the keys off.
    WriteSettings(L"[Main]\r\nHotKey=0\r\nQLHotKey=\r\n");
    m_boxes.clear();
    StartDialog();
    EXPECT_TRUE(m_boxes.empty()) << "0 and an empty value mean no hot key, without a word";
    StopDialog();
}

TEST_F(StartupTest, DatabaseInAMissingFolderGivesOneMessage) {
    // Without the automatic backup, whose own failure to add the file is a message of its own.
    WriteSettings(L"[Main]\r\nMakeAutomaticBackup=0\r\nDBPath=" +
                  m_root.File(L"no such folder\\Common.db") + L"\r\n");
    StartDialog();
    // Joins the texts so that a wrong count shows which messages came up.
    std::string shown;
    for (const CString& box : m_boxes)
        shown += box.ToUtf8() + "\n";
    ASSERT_EQ(m_boxes.size(), 1u) << shown;
    EXPECT_GE(m_boxes[0].Find(L"Error #4 - SQLITE_CANTOPEN"), 0) << shown;
    StopDialog();
}

TEST_F(StartupTest, TeardownWritesStatisticsAndGeometryOnce) {
    WriteSettings(L"[Stat]\r\nRun=5\r\nInsert=10\r\n[Main]\r\nSelDlgX=120\r\n"
                  L"SelDlgY=130\r\nSelDlgWidth=310\r\nSelDlgHeight=420\r\n");
    StartDialog();
    g_nInsertCount = 3;
    g_nClipInsertCount = 2;
    // Saving here and again at the teardown must not add the counts twice: Run goes from 5 to 6,
    // not 7, and Insert from 10 to 13, not 16. ClipInsert has no stored value and starts from 0.
    m_dlg->SendMessage(WM_QUERYENDSESSION, 0, 0); // the session goes on after all
    StopDialog();
    EXPECT_EQ(ReadRaw(Settings(), L"Stat", L"Run"), L"6");
    EXPECT_EQ(ReadRaw(Settings(), L"Stat", L"Insert"), L"13");
    EXPECT_EQ(ReadRaw(Settings(), L"Stat", L"ClipInsert"), L"2");
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"SelDlgX"), L"120");
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"SelDlgY"), L"130");
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"SelDlgWidth"), L"310");
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"SelDlgHeight"), L"420");
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"MAXIMIZED"), L"0");
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"HideWindowAfter"), L"1");
}

TEST_F(StartupTest, OffScreenPositionIsCentredOnTheWorkArea) {
    WriteSettings(L"[Main]\r\nSelDlgX=-5000\r\nMAXIMIZED=1\r\n");
    StartDialog();
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    ASSERT_TRUE(m_dlg->GetWindowPlacement(&placement));
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(m_dlg->GetSafeHwnd(), MONITOR_DEFAULTTOPRIMARY), &info);
    // The normal position is the restored rectangle, which is available although the dialog is
    // hidden and set to maximized. No size is stored, so 300 by 450 applies; on a work area from 0
    // to 1920 the left edge would be 810.
    const RECT& r = placement.rcNormalPosition;
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 450);
    EXPECT_EQ(r.left, info.rcWork.left + ((info.rcWork.right - info.rcWork.left) - 300) / 2);
    EXPECT_FALSE(m_dlg->IsWindowVisible()) << "maximized or not, the dialog starts hidden";
    EXPECT_TRUE(g_bSelDlgMaximized);
    StopDialog();
}

TEST_F(StartupTest, SecondStartCopiesNoDemo) {
    StartDialog();
    StopDialog();
    // With the database gone, a start that decided by the missing file alone would copy the demo
    // again and give one row.
    DeleteFileW(m_root.File(L"Roaming\\Common.db"));
    StartDialog();
    EXPECT_EQ(RowCount(m_root.File(L"Roaming\\Common.db")), 0)
        << "the second start copies no demo: the tree load made empty tables";
    StopDialog();
}

} // namespace

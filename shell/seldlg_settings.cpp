// CSelDlg::LoadSettingsAndInit: the start-up settings, read once while the dialog is hidden.
#include "shell/seldlg.h"

#include "engine/clipboard_listener_api.h"
#include "engine/paste_wait.h"
#include "shell/app_paths.h"
#include "shell/globals.h"
#include "shell/hotkey_setting.h"
#include "shell/lang_text.h"
#include "shell/settings_file.h"
#include "shell/startup_settings.h"
#include "store/path_tests.h"
#include "store/text_import.h"

namespace {

// Steps 3 and 7: the configured path of a database, converted from a ".txt" path when needed.
// Only a path that came from the settings file is written back.
CString LoadDatabasePath(const CString& fromSwitch, const wchar_t* key, const wchar_t* defaultValue,
                         const wchar_t* textFileName) {
    CString path = fromSwitch;
    const bool fromSettings = path.IsEmpty();
    if (fromSettings)
        path = ReadSettingText(L"main", key, defaultValue);
    bool converted = false;
    path = ResolveDatabasePath(path, textFileName, converted);
    if (converted) {
        ConvertTxtIfNew(path);
        if (fromSettings)
            WriteSettingText(L"main", key, path);
    }
    return path;
}

bool EndsWith(const CString& text, const wchar_t* ending) {
    const int n = static_cast<int>(wcslen(ending));
    return text.GetLength() >= n && text.Right(n) == ending;
}

} // namespace

void CSelDlg::LoadSettingsAndInit() {
    SetupPaths();
    g_nClipInsertCount = 0;
    g_nInsertCount = 0;

    g_strCommonDbPath = LoadDatabasePath(g_strCommonDbPath, L"DBPath",
                                         g_strAppDataFolder + L"Common.db", L"Common.txt");

    const unsigned runs = IncrementStartCounter();

    if (runs == 1 && !g_bCustomPaths && EndsWith(g_strCommonDbPath, L"Common.db"))
        CopyFileW(g_strProgramFolder + L"DemoDB.db", g_strCommonDbPath, TRUE);

    g_bCommonReadOnly = ReadSettingFlag(L"Main", L"asReadOnly", false);
    if (!g_bCommonReadOnly)
        g_bCommonReadOnly = !CanWriteTo(g_strCommonDbPath);

    g_strLocalDbPath =
        LoadDatabasePath(g_strLocalDbPath, L"LocalDBPath", kNotSpecifiedPath, L"Local.txt");

    int caching = ReadSettingInt(L"Main", L"UseCachingDB", 2);
    if (caching == 2) {
        caching = IsNetworkPath(g_strCommonDbPath) ? 1 : 0;
        WriteSettingInt(L"Main", L"UseCachingDB", caching);
    }
    g_bUseCachingDB = caching != 0;

    m_wHotKeyMods = static_cast<WORD>(ReadSettingInt(L"Main", L"HotKeyVK", 2));
    m_wHotKeyVk = ReadHotKeyCode(L"HotKey", 85);
    m_wQuickHotKeyMods = static_cast<WORD>(ReadSettingInt(L"Main", L"QLHotKeyVK", 2));
    m_wQuickHotKeyVk = ReadHotKeyCode(L"QLHotKey", 79);
    RegisterHotKeys();

    g_bShowToolTip = ReadSettingFlag(L"Main", L"ShowToolTip", true);
    g_bToolTipParseLinks = ReadSettingFlag(L"Main", L"ToolTipParseLinks", true);
    g_bRememberLastItem = ReadSettingFlag(L"Main", L"RememberLastItem", false);
    g_bIconInTray = ReadSettingFlag(L"Main", L"IconInTray", true);
    g_bHideOnFocusLost = ReadSettingFlag(L"Main", L"HideOnFocusLost", false);
    g_bNeedClipHistory = ReadSettingFlag(L"Main", L"NeedClipHistory", true);
    g_bClipHistoryOnTop = ReadSettingFlag(L"Main", L"ClipHistoryOnTop", false);
    g_nCHItemCount = ReadSettingInt(L"Main", L"CHItemCount", 10);
    g_strExceptApps = ReadSettingText(L"main", L"ExceptApp", L"");
    g_strExceptApps.MakeLower();
    m_bHideWindowAfter = ReadSettingInt(L"Main", L"HideWindowAfter", 1);
    g_nSelDlgPlace = ReadSettingInt(L"Main", L"SelDlgPlace", 0);
    g_nSleep = SleepSettingInRange(ReadSettingInt(L"Main", L"Sleep", 100));
    g_bRestoreClipboard = ReadSettingFlag(L"Main", L"RestoreClipboard", true);
    g_nLabelMode = ReadSettingInt(L"Main", L"LabelMode", 2);
    g_clrLabel = static_cast<COLORREF>(ReadSettingInt(L"Main", L"LabelColor", 16711680));
    g_bRecycleTree = ReadSettingFlag(L"Main", L"RecycleTree", true);
    g_nHotKeyMode = ReadSettingInt(L"Main", L"HotKeyMode", 1);
    g_bFixNotUnicodeTextInClipboard =
        ReadSettingFlag(L"Main", L"FixNotUnicodeTextInClipboard", false);
    g_bUseCaretWindowOldMode = ReadSettingFlag(L"Main", L"UseCaretWindowOldMode", false);
    g_bOpenConfDialogFromSelDlg = ReadSettingFlag(L"Main", L"OpenConfDialogFromSelDlg", true);
    m_bDontShowDbCachingError = ReadSettingFlag(L"Main", L"DontShowDBCachingErrorMessage", false);
    m_bUseShiftInsert = ReadSettingFlag(L"Main", L"UseShiftInsert", false);
    m_strLocateForExTime = ReadSettingText(L"Macros", L"LocateForExTime", L"");
    g_bCopyItemByDoubleClick = ReadSettingFlag(L"Main", L"CopyItemByDoubleClick", false);
    g_bConfirmationAtExit = ReadSettingFlag(L"Main", L"ConfirmationAtExit", true);
    g_bAddClipboardViewerIgnoreFormat =
        ReadSettingFlag(L"Main", L"AddClipboardViewerIgnoreFormat", true);
    g_bUseOldFocusBehaviour = ReadSettingFlag(L"Main", L"UseOldFocusBehaviour", true);
    if (m_bVistaOrLater && g_clipboardListenerApi.Available())
        g_bUseVistaClipboardAPI = ReadSettingFlag(L"Main", L"UseVistaClipboardAPI", true);
    else
        g_bUseVistaClipboardAPI = false;
    // The key is spelled with the Cyrillic capital ES in "Coefficient".
    m_nRtfLimitCoefficient = ReadSettingInt(L"Main", L"RTFfLimitText\x0421oefficient", 1);
    if (m_nRtfLimitCoefficient > 20)
        m_nRtfLimitCoefficient = 10;
    g_bPlaySound = ReadSettingFlag(L"Main", L"PlaySound", false);
    g_strSoundFileName = ReadSettingText(L"Main", L"SoundFileName", L"");

    ApplyCaptionStyle();

    g_bUseLocalDB = ReadSettingFlag(L"Main", L"UseLocalDB", false);
    g_nLocalFolderNumber = ReadSettingInt(L"Main", L"LocalFolderNumber", 1);

    if (ReadSettingInt(L"Main", L"MakeAutomaticBackup", 1) == 1) {
        const int64_t now = CurrentUnixTime();
        const uint32_t last = static_cast<uint32_t>(
            ReadSettingInt(L"stat", L"LastBackupDate", DefaultLastBackupDate()));
        const int days = ReadSettingInt(L"Main", L"AutomaticBackupXDays", 3);
        // The date moves only when the archive was written, so a failed backup is tried again
        // at the next start.
        if (IsAutomaticBackupDue(now, last, days) && Backup(false))
            WriteSettingInt(L"stat", L"LastBackupDate",
                            static_cast<int>(static_cast<uint32_t>(now)));
    }

    AddTrayIcon(runs == 1);

    UpdateData(FALSE);

    g_strClipHistoryName = GetLangText(L"Main", L"10", L"Clipboard history", 512);
    g_strEmptyFolderText =
        GetLangText(L"Main", L"11", L"\x2026 Add your strings to this folder \x2026", 512);
    g_strLocalDbName = GetLangText(L"Main", L"12", L"Local db", 512);

    m_clrDefaultText = static_cast<COLORREF>(m_tree.SendMessage(TVM_GETTEXTCOLOR, 0, 0));
    m_clrDefaultBk = static_cast<COLORREF>(m_tree.SendMessage(TVM_GETBKCOLOR, 0, 0));
    ApplyTreeFont(FALSE);

    RegisterStartupClipboardFormats();

    m_hTaskbarWnd = FindWindowW(L"Shell_TrayWnd", L"");
}

// CSelDlg::LoadSettingsAndInit: the start-up settings, read once while the dialog is hidden.
#include "shell/seldlg.h"

#include "engine/clipboard_listener_api.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"
#include "settings/startup_settings.h"
#include "shell/app_paths.h"
#include "shell/hotkey_setting.h"
#include "store/path_tests.h"
#include "store/text_import.h"

namespace {

// The configured path of a database, converted from a ".txt" path when needed. Only a path
// that came from the settings file is written back.
CString LoadDatabasePath(const CString& fromSwitch, SettingId key, const wchar_t* textFileName) {
    // A non-empty switch path wins, and the setting is not even read then. A path that needed no
    // conversion is returned without any write.
    CString path = fromSwitch;
    const bool fromSettings = path.IsEmpty();
    if (fromSettings)
        path = ReadSettingText(key);
    bool converted = false;
    path = ResolveDatabasePath(path, textFileName, converted);
    if (converted) {
        ConvertTxtIfNew(path);
        if (fromSettings)
            WriteSetting(key, path.GetString());
    }
    return path;
}

bool EndsWith(const CString& text, const wchar_t* ending) {
    // The length test comes first because Right(n) on a shorter text returns the whole text. The
    // comparison is case-sensitive: "common.db" does not end with "Common.db".
    const int n = static_cast<int>(wcslen(ending));
    return text.GetLength() >= n && text.Right(n) == ending;
}

} // namespace

void CSelDlg::LoadSettingsAndInit() {
    SetupPaths();
    g_nClipInsertCount = 0;
    g_nInsertCount = 0;

    // Every key the program keeps in a global; the rest is read below where it is used.
    ReadSettingsTable();
    g_strExceptApps.MakeLower();

    g_strCommonDbPath = LoadDatabasePath(g_strCommonDbPath, SettingId::DBPath, L"Common.txt");

    const unsigned runs = IncrementStartCounter();

    if (runs == 1 && !g_bCustomPaths && EndsWith(g_strCommonDbPath, L"Common.db"))
        CopyFileW(g_strProgramFolder + L"DemoDB.db", g_strCommonDbPath, TRUE);

    int caching = ReadSettingNumber(SettingId::UseCachingDB);
    if (caching == 2) {
        caching = IsNetworkPath(g_strCommonDbPath) ? 1 : 0;
        WriteSetting(SettingId::UseCachingDB, caching);
    }
    g_bUseCachingDB = caching != 0;

    // The write test creates a missing file; with caching on, that empty file would then be
    // copied over the working copy.
    if (!g_bCommonReadOnly && !(g_bUseCachingDB && IsMissingFile(g_strCommonDbPath)))
        g_bCommonReadOnly = !CanWriteTo(g_strCommonDbPath);

    g_strLocalDbPath = LoadDatabasePath(g_strLocalDbPath, SettingId::LocalDBPath, L"Local.txt");

    m_wHotKeyMods = static_cast<WORD>(ReadSettingNumber(SettingId::HotKeyVK));
    m_wHotKeyVk = ReadHotKeyCode(SettingId::HotKey);
    m_wQuickHotKeyMods = static_cast<WORD>(ReadSettingNumber(SettingId::QLHotKeyVK));
    m_wQuickHotKeyVk = ReadHotKeyCode(SettingId::QLHotKey);
    RegisterHotKeys();

    m_bHideWindowAfter = ReadSettingNumber(SettingId::HideWindowAfter);
    m_bDontShowDbCachingError = ReadSettingFlag(SettingId::DontShowDBCachingErrorMessage);
    m_bUseShiftInsert = ReadSettingFlag(SettingId::UseShiftInsert);
    m_strLocateForExTime = ReadSettingText(SettingId::LocateForExTime);
    g_bUseVistaClipboardAPI = m_bVistaOrLater && g_clipboardListenerApi.Available() &&
                              ReadSettingFlag(SettingId::UseVistaClipboardAPI);
    m_nRtfLimitCoefficient = ReadSettingNumber(SettingId::RtfLimitTextCoefficient);
    if (m_nRtfLimitCoefficient > 20)
        m_nRtfLimitCoefficient = 10;

    ApplyCaptionStyle();

    if (ReadSettingNumber(SettingId::MakeAutomaticBackup) == 1) {
        const int64_t now = CurrentUnixTime();
        const uint32_t last = static_cast<uint32_t>(ReadSettingNumber(SettingId::LastBackupDate));
        const int days = ReadSettingNumber(SettingId::AutomaticBackupXDays);
        // The date moves only when the archive was written, so a failed backup is tried again
        // at the next start.
        if (IsAutomaticBackupDue(now, last, days) && Backup(false))
            WriteSetting(SettingId::LastBackupDate, static_cast<int>(static_cast<uint32_t>(now)));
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

    if (ReadSettingNumber(SettingId::Wizard) == 1)
        StartWizard();
}

// The end of the program: Exit, WM_QUIT_PROGRAM and the teardown that writes the statistics
// and the dialog's geometry.
#include "shell/seldlg.h"

#include "engine/delayed_clipboard.h"
#include "engine/paste_wait.h"
#include "shell/config_hooks.h"
#include "framework/msgbox.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"

void CSelDlg::OnExit() {
    if (g_bConfirmationAtExit) {
        const CString question =
            GetLangText(L"Service", L"21", L"Do you want to close Verbantine?", 255);
        if (VbMessageBox(m_hWnd, question, nullptr, MB_YESNO | MB_ICONWARNING) == IDNO)
            return;
    }
    OnQuit(0, 0);
}

LRESULT CSelDlg::OnQuit(WPARAM, LPARAM) {
    // A paste that is waiting ends at once, with the user's clipboard put back.
    if (m_bInPaste)
        RequestPasteStop();
    CNewDialog::OnOK();
    return 1;
}

LRESULT CSelDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION) {
        // The session may end before a waiting paste gets control back: its saved clipboard
        // goes back now.
        if (m_bInPaste) {
            RequestPasteStop();
            if ((g_bRestoreClipboard || m_bRestoreAfterPaste) && m_clipSnapshot.Holds())
                m_clipSnapshot.RestoreAll(true);
        }
        TearDown();
    }
    return CNewDialog::WindowProc(message, wParam, lParam);
}

void CSelDlg::OnDestroy() {
    CNewDialog::OnDestroy();
    TearDown();
}

void CSelDlg::TearDown() {
    // Runs once per process: a log-off that did not happen must not count the run twice.
    if (m_bTornDown)
        return;
    m_bTornDown = true;

    if (const auto& close = GetConfigHooks().closeForShutDown)
        close();
    if (m_pWizard) {
        if (const auto& closeWizard = GetConfigHooks().closeWizardForShutDown)
            closeWizard();
    }

    FreeMenus();
    if (m_hToolTip)
        ::SendMessageW(m_hToolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_toolInfo));
    UpdateData(TRUE);
    // The guards undo what was made, whatever the settings say now.
    DeleteTrayIcon();
    LeaveClipboardChain();
    UnregisterHotKeys();
    ReleaseClipboardOwner();

    WriteSetting(SettingId::StatRun, ReadSettingNumber(SettingId::StatRun) + 1);
    WriteSetting(SettingId::StatInsert, ReadSettingNumber(SettingId::StatInsert) + g_nInsertCount);
    WriteSetting(SettingId::StatClipInsert,
                 ReadSettingNumber(SettingId::StatClipInsert) + g_nClipInsertCount);
    g_nInsertCount = 0;
    g_nClipInsertCount = 0;

    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (GetWindowPlacement(&placement)) {
        const RECT& r = placement.rcNormalPosition;
        WriteSetting(SettingId::SelDlgX, static_cast<int>(r.left));
        WriteSetting(SettingId::SelDlgY, static_cast<int>(r.top));
        WriteSetting(SettingId::SelDlgWidth, static_cast<int>(r.right - r.left));
        WriteSetting(SettingId::SelDlgHeight, static_cast<int>(r.bottom - r.top));
    }
    WriteSetting(SettingId::SelDlgMaximized, g_bSelDlgMaximized);
    WriteSetting(SettingId::HideWindowAfter, m_bHideWindowAfter == 1);
}

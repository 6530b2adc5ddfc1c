// The end of the program: Exit, WM_QUIT_PROGRAM and the teardown that writes the statistics
// and the dialog's geometry.
#include "shell/seldlg.h"

#include "framework/msgbox.h"
#include "shell/globals.h"
#include "shell/lang_text.h"
#include "shell/settings_file.h"

void CSelDlg::OnExit() {
    if (g_bConfirmationAtExit) {
        const CString question =
            GetLangText(L"Service", L"21", L"Do you want to close Verbantine?", 256);
        if (VbMessageBox(m_hWnd, question, nullptr, MB_YESNO | MB_ICONWARNING) == IDNO)
            return;
    }
    OnQuit(0, 0);
}

LRESULT CSelDlg::OnQuit(WPARAM, LPARAM) {
    CNewDialog::OnOK();
    return 1;
}

LRESULT CSelDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION)
        TearDown();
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

    // Only the tray menus: after a log-off that did not happen, the context menu still serves.
    FreeTrayMenus();
    if (m_hToolTip)
        ::SendMessageW(m_hToolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_toolInfo));
    UpdateData(TRUE);
    if (g_bIconInTray)
        DeleteTrayIcon();
    if (g_bNeedClipHistory)
        LeaveClipboardChain();
    UnregisterHotKeys();

    WriteSettingInt(L"Stat", L"Run", ReadSettingInt(L"Stat", L"Run", 1) + 1);
    WriteSettingInt(L"Stat", L"Insert", ReadSettingInt(L"Stat", L"Insert", 0) + g_nInsertCount);
    WriteSettingInt(L"Stat", L"ClipInsert",
                    ReadSettingInt(L"Stat", L"ClipInsert", 0) + g_nClipInsertCount);
    g_nInsertCount = 0;
    g_nClipInsertCount = 0;

    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (GetWindowPlacement(&placement)) {
        const RECT& r = placement.rcNormalPosition;
        WriteSettingInt(L"Main", L"SelDlgX", r.left);
        WriteSettingInt(L"Main", L"SelDlgY", r.top);
        WriteSettingInt(L"Main", L"SelDlgWidth", r.right - r.left);
        WriteSettingInt(L"Main", L"SelDlgHeight", r.bottom - r.top);
    }
    WriteSettingFlag(L"Main", L"MAXIMIZED", g_bSelDlgMaximized);
    WriteSettingFlag(L"Main", L"HideWindowAfter", m_bHideWindowAfter == 1);
}

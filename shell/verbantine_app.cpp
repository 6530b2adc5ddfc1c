#include "shell/verbantine_app.h"

#include "config/config_hooks_install.h"
#include "kits/newmenu.h"
#include "settings/lang_text.h"
#include "shell/help_key.h"
#include "shell/seldlg.h"

#include <commctrl.h>

CVerbantineApp theApp;
CSelDlg* g_pModalDlg = nullptr;

BOOL CVerbantineApp::InitInstance() {
    OleInitialize(nullptr);

    if (CString(m_lpCmdLine) == L"/Restart") {
        // Wait until the instance that asked for the restart has closed its window.
        do {
            Sleep(10);
        } while (FindWindowW(nullptr, kSelDlgTitle));
        Sleep(500);
    } else if (HWND running = FindWindowW(nullptr, kSelDlgTitle)) {
        SendMessageW(running, WM_HOTKEY, IDHOT_OPEN_MAIN_WINDOW, 0);
        return FALSE;
    }

    CNewMenu::SetMenuDrawMode(CNewMenu::IsHighContrastEnvironment() ? 9 : 8);
    CNewMenu::SetSelectDisabled(false);

    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    LoadLibraryW(L"riched20.dll");

    InstallConfigHooks();
    g_pModalDlg = new CSelDlg();
    m_pMainWnd = g_pModalDlg;
    g_pModalDlg->DoModal();
    m_pMainWnd = nullptr;
    delete g_pModalDlg;
    g_pModalDlg = nullptr;
    return FALSE;
}

BOOL CVerbantineApp::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        if (HandleHelpKey(*pMsg, g_pModalDlg))
            return TRUE;
        CWinApp::PreTranslateMessage(pMsg);
        return TRUE;
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

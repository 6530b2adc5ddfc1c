/*
 * Runs the whole program inside InitInstance: it settles which instance runs, prepares OLE, menus
 * and control classes, and then stays in the selection dialog's modal loop until that closes. Key
 * presses go to the help key handler first.
 */
#include "shell/verbantine_app.h"

#include "config/config_hooks_install.h"
#include "kits/newmenu.h"
#include "settings/lang_text.h"
#include "framework/step_marks.h"
#include "shell/help_key.h"
#include "shell/seldlg.h"
#include "shell/single_instance.h"

#include <commctrl.h>

CVerbantineApp theApp;
CSelDlg* g_pModalDlg = nullptr;

BOOL CVerbantineApp::InitInstance() {
    MarkStep("program entered");
    // Before anything else: a second start hands over to the first and ends.
    CSingleInstance singleInstance;
    // The object lives until InitInstance returns, so the mutex is held for as long as the dialog
    // runs.
    if (!singleInstance.Acquire(CString(m_lpCmdLine) == L"/Restart"))
        return FALSE;

    OleInitialize(nullptr);

    CNewMenu::SetMenuDrawMode(CNewMenu::IsHighContrastEnvironment() ? 9 : 8);
    CNewMenu::SetSelectDisabled(false);

    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    // Loading the library registers the rich edit window classes, which must exist before a dialog
    // using them is created.
    LoadLibraryW(L"riched20.dll");
    MarkStep("libraries loaded");

    // Must come before the dialog, whose StartWizard calls through these hooks.
    InstallConfigHooks();
    g_pModalDlg = new CSelDlg();
    m_pMainWnd = g_pModalDlg;
    g_pModalDlg->DoModal();
    m_pMainWnd = nullptr;
    delete g_pModalDlg;
    g_pModalDlg = nullptr;
    // The dialog has already ended, so FALSE keeps the framework from entering a message loop.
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

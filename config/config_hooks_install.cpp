#include "config/config_hooks_install.h"

#include "config/conf_dlg/conf_dlg.h"
#include "config/about/about_dlg.h"
#include "config/list_pick/list_dialog_runner.h"
#include "config/template_viewer/template_viewer.h"
#include "config/wizard/wizard_start.h"
#include "engine/list_dialog.h"
#include "shell/config_hooks.h"
#include "shell/seldlg.h"

void InstallConfigHooks() {
    ConfigHooks& hooks = GetConfigHooks();
    // ---- The configuration window
    hooks.openMainWindow = [] { OpenConfigurationWindow(0, false); };
    hooks.showInMainWindow = [](int id, bool isLocal) { OpenConfigurationWindow(id, isLocal); };
    hooks.mainWindowDestroyed = [] {
        delete g_pSelDlg->m_pConfDlg;
        g_pSelDlg->m_pConfDlg = nullptr;
    };
    hooks.closeForShutDown = [] {
        CVerbantineDlg* dlg = g_pSelDlg->m_pConfDlg;
        if (!dlg)
            return;
        dlg->CloseForShutDown();
        delete dlg;
        g_pSelDlg->m_pConfDlg = nullptr;
    };
    // ---- The first-run wizard.
    hooks.startWizard = [] { StartWizard(); };
    hooks.closeWizardForShutDown = [] { CloseWizardForShutDown(); };
    hooks.deleteWizard = [](CWizard* wizard) { DeleteWizard(wizard); };
    // ----
    // ---- The about box.
    hooks.about = [](CWnd* parent) { ShowAboutBox(parent); };
    // ----
    // ---- The %List()% pick and the template viewer.
    SetListDialogRunner(RunListOfString);
    hooks.openTemplateViewer = RunTemplateViewer;
    // ----
}

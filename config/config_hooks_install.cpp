/*
 * Connects the shell to this folder's windows by filling its hook table with functions that
 * forward to the wizard, the about box and the template viewer. The runner for list picks is
 * registered separately, through SetListDialogRunner, and not in the table.
 */
#include "config/config_hooks_install.h"

#include "config/about/about_dlg.h"
#include "config/list_pick/list_dialog_runner.h"
#include "config/template_viewer/template_viewer.h"
#include "config/wizard/wizard_start.h"
#include "engine/list_dialog.h"
#include "shell/config_hooks.h"

void InstallConfigHooks() {
    ConfigHooks& hooks = GetConfigHooks();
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

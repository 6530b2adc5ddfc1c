#include "config/config_hooks_install.h"

#include "config/about/about_dlg.h"
#include "config/wizard/wizard_start.h"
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
}

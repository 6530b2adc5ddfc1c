#include "config/config_hooks_install.h"

#include "config/list_pick/list_dialog_runner.h"
#include "config/template_viewer/template_viewer.h"
#include "engine/list_dialog.h"
#include "shell/config_hooks.h"

void InstallConfigHooks() {
    ConfigHooks& hooks = GetConfigHooks();
    // ---- Windows of the configuration layer; each helper adds its members here.
    SetListDialogRunner(RunListOfString);
    hooks.openTemplateViewer = RunTemplateViewer;
    // ----
}

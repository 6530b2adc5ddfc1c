#include "config/config_hooks_install.h"

#include "config/about/about_dlg.h"
#include "shell/config_hooks.h"

void InstallConfigHooks() {
    ConfigHooks& hooks = GetConfigHooks();
    // ---- The about box.
    hooks.about = [](CWnd* parent) { ShowAboutBox(parent); };
    // ----
}

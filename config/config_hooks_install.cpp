#include "config/config_hooks_install.h"

#include "shell/config_hooks.h"

void InstallConfigHooks() {
    ConfigHooks& hooks = GetConfigHooks();
    // ---- Windows of the configuration layer: none yet; each helper adds its members here.
    (void)hooks;
    // ----
}

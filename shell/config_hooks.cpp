/*
 * Keeps the hooks in a function-local static, created on the first call.
 */
#include "shell/config_hooks.h"

ConfigHooks& GetConfigHooks() {
    static ConfigHooks hooks;
    return hooks;
}

// The windows above the shell (configuration window, options, wizard, about box ...), reached
// through calls that the program installs at start-up (config/config_hooks_install.cpp). A
// member is empty until installed; callers check it first.
#pragma once

#include <functional>

class CWnd;

struct ConfigHooks {
    // ---- The about box ----
    // Shows the modal about box over parent (null: no owner).
    std::function<void(CWnd* parent)> about;
    // ---- end of the about box ----
};

ConfigHooks& GetConfigHooks();

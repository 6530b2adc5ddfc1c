// How the shell reaches the windows above it (config/): one function per call, each empty
// until the program installs it (InstallConfigHooks); the shell checks before calling.
#pragma once

#include <functional>

class CWnd;

struct ConfigHooks {
    // ---- options dialog ----
    // Runs the options dialog modally with the parent.
    std::function<void(CWnd* parent)> openOptions;
    // ---- end options dialog ----
};

ConfigHooks& GetConfigHooks();

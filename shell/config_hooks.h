// The windows above the shell (configuration window, options, wizard ...), reached through
// calls that the program installs at start-up (config/config_hooks_install.cpp). A member is
// empty until installed; callers check it first.
#pragma once

#include <functional>

struct ConfigHooks {
    // ---- The configuration window ----
    // Opens the configuration window, or brings the open one to the front; then, when id is
    // above 0, shows the row of that id in the local or the common strings view.
    std::function<void(int id, bool isLocal)> openMainWindow;
    // WM_CONFDLG_DESTROYED: deletes the object of the destroyed window.
    std::function<void()> mainWindowDestroyed;
    // The program is ending: closes the window (a failed copy back offers only retry and
    // discard) and deletes its object.
    std::function<void()> closeMainWindowForShutDown;
    // ---- end of the configuration window ----
};

ConfigHooks& GetConfigHooks();

// How the shell calls the windows above it (config/): one std::function per call, empty until
// the program's entry installs them (InstallConfigHooks in config/config_hooks_install.cpp).
// The shell checks a member before it calls it; an empty member does nothing.
#pragma once

#include <functional>

class CWnd;

struct ConfigHooks {
    // ---- Called by the String Selection dialog box.
    // Opens the configuration window, or brings the open one to the front (F4, "Open Main
    // Window", a double click on the tray icon, hot key 586).
    std::function<void()> openMainWindow;
    // Shows the row of id in the open configuration window's local or common strings view.
    std::function<void(int id, bool isLocal)> showInMainWindow;
    // WM_CONFDLG_DESTROYED: deletes the object of the destroyed configuration window.
    std::function<void()> mainWindowDestroyed;
    // Opens the template viewer (its command and F8).
    std::function<void()> openTemplateViewer;
    // Closes the windows above the shell before the program ends (the teardown); a failed copy
    // back of the configuration window offers only retry and discard.
    std::function<void()> closeForShutDown;
    // ----
    // ---- The about box.
    // Shows the modal about box over parent (null: no owner).
    std::function<void(CWnd* parent)> about;
    // ----
};

// The program's one set of hooks.
ConfigHooks& GetConfigHooks();

// How the shell reaches the windows above it (the configuration window, its dialogs, the
// template viewer): one std::function per call, empty until the program installs it at
// start-up. The shell checks a member before calling it.
#pragma once

#include <functional>

class CSelDlg;

struct ConfigHooks {
    // ---- template viewer ----
    // Opens the template viewer on the dialog's selected string.
    std::function<void(CSelDlg& dlg)> openTemplateViewer;
    // ---- end template viewer ----
};

ConfigHooks& GetConfigHooks();

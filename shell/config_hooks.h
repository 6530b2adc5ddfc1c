// How the shell calls the windows above it (config/): one std::function per call, empty until
// the program's entry installs them (InstallConfigHooks in config/config_hooks_install.cpp).
// The shell checks a member before it calls it; an empty member does nothing.
#pragma once

#include "framework/base.h"

#include <functional>

class CppSQLite3DB;
class CSelDlg;
class CWnd;
class CWizard;

struct ConfigHooks {
    // ---- Called by the String Selection dialog box.
    // Opens the configuration window (F4, "Open Main Window", a double click on the tray icon,
    // hot key 586).
    std::function<void()> openMainWindow;
    // Opens the template viewer (its command and F8) modally on the string with the row id
    // itemId in db; its result (IDOK keeps the selection dialog open).
    std::function<INT_PTR(CSelDlg& dlg, int itemId, CppSQLite3DB* db)> openTemplateViewer;
    // Closes the windows above the shell before the program ends (the teardown).
    std::function<void()> closeForShutDown;
    // ----
    // ---- The first-run wizard, kept in CSelDlg::m_pWizard.
    // Opens the wizard, or brings the open one to the front.
    std::function<void()> startWizard;
    // The shut-down while the wizard is open: the wizard asks whether to close and, on Yes,
    // ends at once.
    std::function<void()> closeWizardForShutDown;
    // Deletes the wizard object once its window is gone.
    std::function<void(CWizard* wizard)> deleteWizard;
    // ----
    // ---- The about box.
    // Shows the modal about box over parent (null: no owner).
    std::function<void(CWnd* parent)> about;
    // ----
};

// The program's one set of hooks.
ConfigHooks& GetConfigHooks();

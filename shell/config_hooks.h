// How the shell reaches the windows above it (the configuration window, its dialogs, the
// template viewer): one std::function per call, empty until the program installs it at
// start-up. The shell checks a member before calling it.
#pragma once

#include "framework/base.h"

#include <functional>

class CppSQLite3DB;
class CSelDlg;

struct ConfigHooks {
    // ---- template viewer ----
    // Runs the template viewer modally on the string with the row id in db; its result (IDOK
    // keeps the selection dialog open).
    std::function<INT_PTR(CSelDlg& dlg, int itemId, CppSQLite3DB* db)> openTemplateViewer;
    // ---- end template viewer ----
};

ConfigHooks& GetConfigHooks();

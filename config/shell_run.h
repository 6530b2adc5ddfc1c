// The shell's run of a file, folder, program or address (ShellExecute), through one replaceable
// call so that tests see what would open without starting a program.
#pragma once

#include "framework/cstring.h"

#include <functional>

struct ShellRunRequest {
    HWND owner = nullptr;
    CString verb; // empty: the default verb
    CString file;
    CString parameters;
    int show = SW_SHOWNORMAL;
};

// Runs a request; true when the shell took it.
using ShellRunHandler = std::function<bool(const ShellRunRequest& request)>;
// Installs a handler (an empty one restores ShellExecuteW); returns the previous one.
ShellRunHandler SetShellRunHandler(ShellRunHandler handler);
// Runs the request through the installed handler. Failures are not reported to the user.
bool ShellRun(const ShellRunRequest& request);

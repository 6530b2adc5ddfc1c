// The one road of every message box, so that tests can record and answer them.
#pragma once

#include "framework/cstring.h"

#include <functional>

// Receives every message box: owner, text, caption and MB_ flags; returns the button id.
using MessageBoxHandler =
    std::function<int(HWND owner, const CString& text, const CString& caption, UINT type)>;

// Installs a handler (an empty one restores the system's box); returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows a box through the installed handler, with exactly the given flags. An empty caption
// becomes the application name.
int VbMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// The framework's box: owned by the active window of the thread, captioned with the
// application name; flags without an icon get the exclamation icon.
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK, UINT helpId = 0);

// The program file's name without its extension.
CString AfxGetAppName();

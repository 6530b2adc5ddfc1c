// F1 anywhere in the program: the help file's start page, and the selection dialog out of the
// way (it is topmost and would cover the viewer).
#pragma once

#include <windows.h>

class CSelDlg;

// For a key-down of F1: opens the help file's start page, then hides dialog (when it has a
// window) and returns true. Any other message: false, and nothing happens.
bool HandleHelpKey(const MSG& msg, CSelDlg* dialog);

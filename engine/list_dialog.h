// The hand-off from the %List()% macro to the list-pick dialog.
#pragma once

#include "framework/cstring.h"

class CWnd;

// Runs the list-pick dialog modally on the lines of text, with parent as its owner. Returns
// IDOK (1) when the user confirmed (or the list was empty; text then holds the chosen text),
// IDCANCEL (2) when the user cancelled or closed it, and -1 when the dialog could not be
// created. Otherwise than on IDOK, text keeps the argument.
int RunListDialog(CString& text, CWnd* parent);

// The hand-off from the %List()% macro to the list-pick dialog.
#pragma once

#include "framework/cstring.h"

#include <functional>

class CWnd;

// Runs the list-pick dialog modally on the lines of text, with parent as its owner. Returns
// IDOK (1) when the user confirmed (or the list was empty; text then holds the chosen text),
// IDCANCEL (2) when the user cancelled or closed it, and -1 when the dialog could not be
// created. Otherwise than on IDOK, text keeps the argument.
// Goes through the installed runner; without one (the default) the dialog cannot be created.
int RunListDialog(CString& text, CWnd* parent);

// Replaces the runner (the configuration layer installs its list-pick dialog); an empty
// function puts the default back.
void SetListDialogRunner(std::function<int(CString& text, CWnd* parent)> runner);

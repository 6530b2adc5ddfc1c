// The file-open dialog of MOpenDlg's browse button, replaceable so that tests can answer it.
#pragma once

#include "framework/cstring.h"

#include <functional>

// Asks for an existing file ("All Files", *.*), starting at initial; true with chosen set on OK.
using OpenFilePrompt = std::function<bool(HWND owner, const CString& initial, CString& chosen)>;
// An empty prompt puts the common dialog back.
void SetOpenFilePrompt(OpenFilePrompt prompt);
bool PromptForFileToOpen(HWND owner, const CString& initial, CString& chosen);

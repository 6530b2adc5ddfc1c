/*
 * Asks for a file through a replaceable function, or through the common dialog while none is
 * installed.
 */
#include "config/macro_builders/open_file_prompt.h"

#include <commdlg.h>

#include <vector>

namespace {

// A local static is built on first use, so a prompt can be installed at any point of start-up.
OpenFilePrompt& Prompt() {
    static OpenFilePrompt prompt;
    return prompt;
}

bool CommonOpenDialog(HWND owner, const CString& initial, CString& chosen) {
    // The buffer carries the initial name in and the chosen path out; copying one character less
    // than its size keeps the final zero.
    std::vector<wchar_t> file(32768, L'\0');
    wcsncpy(file.data(), initial, file.size() - 1);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = L"All Files\0*.*\0";
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // Cancel and failure both end here and leave chosen untouched.
    if (!GetOpenFileNameW(&ofn))
        return false;
    chosen = file.data();
    return true;
}

} // namespace

void SetOpenFilePrompt(OpenFilePrompt prompt) {
    Prompt() = std::move(prompt);
}

bool PromptForFileToOpen(HWND owner, const CString& initial, CString& chosen) {
    if (Prompt())
        return Prompt()(owner, initial, chosen);
    return CommonOpenDialog(owner, initial, chosen);
}

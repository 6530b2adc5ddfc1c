/*
 * Opens the colour, file and folder pickers, or hands the request to a function installed in their
 * place. Each ChooseOption function tests its chooser variable: an empty one leads to the system
 * dialog, any other gets the same arguments. The result goes into a reference argument, which the
 * system versions write only on success, so a caller keeps its old value after a cancel.
 */
#include "config/options/option_dialogs.h"

#include "framework/raii.h"

#include <commdlg.h>
#include <shlobj.h>
#include <utility>
#include <vector>

namespace {
ColorChooser g_colorChooser;
FileChooser g_fileChooser;
FolderChooser g_folderChooser;

bool SystemColorDialog(HWND owner, COLORREF initial, COLORREF& chosen) {
    // Static, so the custom colours a user mixes stay available for later calls until the program
    // ends.
    static COLORREF custom[16] = {};
    CHOOSECOLORW cc = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = owner;
    cc.rgbResult = initial;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT;
    if (!ChooseColorW(&cc))
        return false;
    chosen = cc.rgbResult;
    return true;
}

bool SystemFileDialog(HWND owner, const CString& initialFile, const wchar_t* defaultExt,
                      const wchar_t* filter, DWORD flags, CString& path) {
    // The filter's "|" separators become the terminators the dialog expects.
    std::vector<wchar_t> filterBuffer(filter, filter + wcslen(filter) + 1);
    // The list must end in two terminators. "a|b" becomes a, 0, b, 0 with its own terminator, and
    // this one closes the list.
    filterBuffer.push_back(L'\0');
    for (wchar_t& c : filterBuffer)
        if (c == L'|')
            c = L'\0';
    std::vector<wchar_t> file(32768, L'\0');
    // Copies at most 32767 characters, so the last zero of the buffer still terminates an overlong
    // name.
    wcsncpy(file.data(), initialFile, file.size() - 1);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filterBuffer.data();
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrDefExt = defaultExt;
    ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
    if (!GetOpenFileNameW(&ofn))
        return false;
    path = file.data();
    return true;
}

bool SystemFolderDialog(HWND owner, const wchar_t* title, CString& folder) {
    BROWSEINFOW bi = {};
    bi.hwndOwner = owner;
    bi.lpszTitle = title;
    bi.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
    if (!pidl)
        return false;
    wchar_t buffer[MAX_PATH] = {};
    const bool ok = SHGetPathFromIDListW(pidl, buffer) != FALSE;
    // The caller owns the returned item list, so it is freed before ok is tested, on success and
    // failure alike.
    CoTaskMemFree(pidl);
    if (ok)
        folder = buffer;
    return ok;
}
} // namespace

bool ChooseOptionColor(HWND owner, COLORREF initial, COLORREF& chosen) {
    return g_colorChooser ? g_colorChooser(owner, initial, chosen)
                          : SystemColorDialog(owner, initial, chosen);
}

bool ChooseOptionFile(HWND owner, const CString& initialFile, const wchar_t* defaultExt,
                      const wchar_t* filter, DWORD flags, CString& path) {
    return g_fileChooser ? g_fileChooser(owner, initialFile, defaultExt, filter, flags, path)
                         : SystemFileDialog(owner, initialFile, defaultExt, filter, flags, path);
}

bool ChooseOptionFolder(HWND owner, const wchar_t* title, CString& folder) {
    return g_folderChooser ? g_folderChooser(owner, title, folder)
                           : SystemFolderDialog(owner, title, folder);
}

// Moves the new chooser in and the old one out, so a caller can put the old one back later.
ColorChooser SetColorChooser(ColorChooser chooser) {
    return std::exchange(g_colorChooser, std::move(chooser));
}

FileChooser SetFileChooser(FileChooser chooser) {
    return std::exchange(g_fileChooser, std::move(chooser));
}

FolderChooser SetFolderChooser(FolderChooser chooser) {
    return std::exchange(g_folderChooser, std::move(chooser));
}

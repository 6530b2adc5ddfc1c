// The system dialogs the option pages open, each through one replaceable call so that tests
// can answer them. (To be folded into framework/commondlg.h when that lands.)
#pragma once

#include "framework/cstring.h"

#include <functional>

// The standard colour dialog owned by owner, starting from initial; true with chosen set when
// the user confirmed.
using ColorChooser = std::function<bool(HWND owner, COLORREF initial, COLORREF& chosen)>;
// The open-file dialog of the database page: initial file name, default extension, filter
// ("a|b|c|d|"), OFN_ flags; true with path set when the user confirmed.
using FileChooser =
    std::function<bool(HWND owner, const CString& initialFile, const wchar_t* defaultExt,
                       const wchar_t* filter, DWORD flags, CString& path)>;
// The shell's folder browser with a title; true with the folder's path (no trailing
// backslash) when the user picked one.
using FolderChooser = std::function<bool(HWND owner, const wchar_t* title, CString& folder)>;

bool ChooseOptionColor(HWND owner, COLORREF initial, COLORREF& chosen);
bool ChooseOptionFile(HWND owner, const CString& initialFile, const wchar_t* defaultExt,
                      const wchar_t* filter, DWORD flags, CString& path);
bool ChooseOptionFolder(HWND owner, const wchar_t* title, CString& folder);

// Each returns the previous chooser; an empty one restores the system's dialog.
ColorChooser SetColorChooser(ColorChooser chooser);
FileChooser SetFileChooser(FileChooser chooser);
FolderChooser SetFolderChooser(FolderChooser chooser);

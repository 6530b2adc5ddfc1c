// The system's modal dialogs for files, colours and folders, each through one replaceable call
// (as message boxes go through VbMessageBox), so that tests can answer them.
//
// CFileDialog and CColorDialog keep the shape the callers know (construct, DoModal, read the
// result); BrowseForFolder is the shell's folder browser.
#pragma once

#include "framework/cstring.h"

#include <commdlg.h>
#include <shlobj.h>

#include <functional>

class CWnd;

// ---- Open and save file ----

struct FileDialogRequest {
    HWND owner = nullptr;
    bool open = true;   // false: a save dialog
    CString defaultExt; // without the dot
    CString fileName;   // the initial name; on OK the chosen full path
    CString filter;     // "Text files|*.txt|All Files|*.*|"
    DWORD flags = 0;    // OFN_ flags
};
// Answers a file dialog: true for OK with request.fileName set to the chosen path.
using FileDialogHandler = std::function<bool(FileDialogRequest& request)>;
// Installs a handler (an empty one restores the system's dialogs); returns the previous one.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
// Shows a file dialog through the installed handler.
bool VbFileDialog(FileDialogRequest& request);

class CFileDialog {
public:
    // filter: pairs of description and pattern, each followed by '|'.
    explicit CFileDialog(BOOL bOpenFileDialog, const wchar_t* defaultExt = nullptr,
                         const wchar_t* fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         const wchar_t* filter = nullptr, CWnd* parent = nullptr);
    // IDOK or IDCANCEL.
    INT_PTR DoModal();
    // The chosen file's full path, its name with extension, its extension without the dot.
    CString GetPathName() const { return m_request.fileName; }
    CString GetFileName() const;
    CString GetFileExt() const;

private:
    FileDialogRequest m_request;
    CWnd* m_pParentWnd;
};

// ---- Colour ----

struct ColorDialogRequest {
    HWND owner = nullptr;
    COLORREF color = 0; // the initial colour; on OK the chosen one
    DWORD flags = 0;    // CC_ flags besides CC_RGBINIT
};
using ColorDialogHandler = std::function<bool(ColorDialogRequest& request)>;
ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler);
bool VbColorDialog(ColorDialogRequest& request);

class CColorDialog {
public:
    // The dialog starts from the initial colour.
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_request.color; }

private:
    ColorDialogRequest m_request;
    CWnd* m_pParentWnd;
};

// ---- Folder ----

struct FolderDialogRequest {
    HWND owner = nullptr;
    CString title;
    UINT flags = 0; // BIF_ flags
    CString path;   // on OK the chosen folder's file-system path (without a final backslash)
};
using FolderDialogHandler = std::function<bool(FolderDialogRequest& request)>;
FolderDialogHandler SetFolderDialogHandler(FolderDialogHandler handler);
bool VbFolderDialog(FolderDialogRequest& request);

// The shell's folder browser in the new style, file-system folders only, rooted at the
// desktop. True with the chosen path when the user picked a folder.
bool BrowseForFolder(CWnd* owner, const wchar_t* title, CString& path,
                     UINT flags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);

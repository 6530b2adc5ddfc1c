/*
 * Shows the file, colour and folder dialogs by passing a request struct to an installed handler
 * or, when none is installed, to the Windows dialog. The dialog classes and BrowseForFolder fill
 * in the request and its owner, and take over the result only when the answer is true. Handlers
 * are kept for the whole process, one per dialog kind, so a replacement affects later calls from
 * everywhere until the previous handler is put back.
 */
#include "framework/commondlg.h"

#include "framework/wnd.h"

#include <algorithm>
#include <vector>

namespace {
// One slot per handler type: each instantiation has its own static, created empty on first use.
template <typename Handler> Handler& Installed() {
    static Handler handler;
    return handler;
}

template <typename Handler> Handler Replace(Handler handler) {
    // The old handler is moved out before the slot is overwritten, so the caller can reinstall it
    // later.
    Handler previous = std::move(Installed<Handler>());
    Installed<Handler>() = std::move(handler);
    return previous;
}

// The owner of a dialog: the parent's window, else the thread's active window.
HWND OwnerOf(CWnd* parent) {
    // A parent whose window does not exist yet counts as no parent.
    return parent && parent->m_hWnd ? parent->m_hWnd : ::GetActiveWindow();
}

bool SystemFileDialog(FileDialogRequest& request) {
    // The filter's '|' separators become the NULs the system expects, with a final double NUL.
    std::vector<wchar_t> filter(request.filter.GetString(),
                                request.filter.GetString() + request.filter.GetLength());
    for (wchar_t& ch : filter) {
        if (ch == L'|')
            ch = L'\0';
    }
    // Two NULs end the list even if the filter lacks its last '|': "Text|*.txt" becomes Text, NUL,
    // *.txt, NUL, NUL.
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    std::vector<wchar_t> file(32768, L'\0');
    // The buffer serves for input and output. An initial name is cut to 32767 characters, so that
    // at least one NUL stays behind it.
    const int initial = std::min(request.fileName.GetLength(), static_cast<int>(file.size()) - 1);
    std::copy(request.fileName.GetString(), request.fileName.GetString() + initial, file.begin());

    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = request.owner;
    ofn.lpstrFilter = request.filter.IsEmpty() ? nullptr : filter.data();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrDefExt = request.defaultExt.IsEmpty() ? nullptr : request.defaultExt.GetString();
    ofn.Flags = request.flags | OFN_EXPLORER | OFN_ENABLESIZING;
    const BOOL ok = request.open ? ::GetOpenFileNameW(&ofn) : ::GetSaveFileNameW(&ofn);
    // Cancelling and a failed call look the same to the caller; request.fileName keeps its initial
    // value in both cases.
    if (!ok)
        return false;
    request.fileName = file.data();
    return true;
}

bool SystemColorDialog(ColorDialogRequest& request) {
    // Static, so the custom colours the user mixes are offered again the next time, until the
    // program ends. ChooseColor expects exactly 16 entries.
    static COLORREF customColors[16] = {};
    CHOOSECOLORW cc = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = request.owner;
    cc.rgbResult = request.color;
    cc.lpCustColors = customColors;
    // Without CC_RGBINIT the dialog would ignore the initial colour in rgbResult.
    cc.Flags = request.flags | CC_RGBINIT;
    if (!::ChooseColorW(&cc))
        return false;
    request.color = cc.rgbResult;
    return true;
}

bool SystemFolderDialog(FolderDialogRequest& request) {
    // The new dialog style needs COM on this thread; the call balances its own initialisation.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BROWSEINFOW info = {};
    info.hwndOwner = request.owner;
    info.lpszTitle = request.title;
    info.ulFlags = request.flags;
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
    bool ok = false;
    if (chosen) {
        std::vector<wchar_t> path(MAX_PATH * 8, L'\0');
        // A chosen item without a file-system path gives false, just like a cancelled dialog.
        if (::SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()),
                                    GPFIDL_DEFAULT)) {
            request.path = path.data();
            ok = true;
        }
        ::CoTaskMemFree(chosen);
    }
    // S_FALSE (COM was already initialised on this thread) also succeeds and must be balanced. A
    // failure, such as a different threading model, must not be.
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return ok;
}
} // namespace

// ---- Open and save file ----

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    return Replace(std::move(handler));
}

bool VbFileDialog(FileDialogRequest& request) {
    // An empty std::function tests as false, which selects the system's dialog.
    if (const FileDialogHandler& handler = Installed<FileDialogHandler>())
        return handler(request);
    return SystemFileDialog(request);
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const wchar_t* defaultExt, const wchar_t* fileName,
                         DWORD flags, const wchar_t* filter, CWnd* parent)
    : m_pParentWnd(parent) {
    m_request.open = bOpenFileDialog != FALSE;
    m_request.defaultExt = defaultExt ? defaultExt : L"";
    m_request.fileName = fileName ? fileName : L"";
    m_request.filter = filter ? filter : L"";
    m_request.flags = flags;
}

INT_PTR CFileDialog::DoModal() {
    // Works on a copy, so a cancelled dialog leaves m_request as it was, whatever a handler wrote
    // into the request.
    FileDialogRequest request = m_request;
    request.owner = OwnerOf(m_pParentWnd);
    if (!VbFileDialog(request))
        return IDCANCEL;
    m_request.fileName = request.fileName;
    return IDOK;
}

CString CFileDialog::GetFileName() const {
    const CString& path = m_request.fileName;
    // ReverseFind gives -1 when nothing is found, so a bare name is returned whole. In
    // "C:\docs\a.txt" the last backslash is at 7, and Mid(8) gives "a.txt".
    return path.Mid(std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/')) + 1);
}

CString CFileDialog::GetFileExt() const {
    // Searches the name only, so a dot in a folder is not mistaken for an extension:
    // "C:\v1.2\readme" gives an empty string, "a.tar.gz" gives "gz".
    const CString name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

// ---- Colour ----

ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler) {
    return Replace(std::move(handler));
}

bool VbColorDialog(ColorDialogRequest& request) {
    if (const ColorDialogHandler& handler = Installed<ColorDialogHandler>())
        return handler(request);
    return SystemColorDialog(request);
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : m_pParentWnd(parent) {
    m_request.color = initial;
    m_request.flags = flags;
}

INT_PTR CColorDialog::DoModal() {
    ColorDialogRequest request = m_request;
    request.owner = OwnerOf(m_pParentWnd);
    if (!VbColorDialog(request))
        return IDCANCEL;
    m_request.color = request.color;
    return IDOK;
}

// ---- Folder ----

FolderDialogHandler SetFolderDialogHandler(FolderDialogHandler handler) {
    return Replace(std::move(handler));
}

bool VbFolderDialog(FolderDialogRequest& request) {
    if (const FolderDialogHandler& handler = Installed<FolderDialogHandler>())
        return handler(request);
    return SystemFolderDialog(request);
}

bool BrowseForFolder(CWnd* owner, const wchar_t* title, CString& path, UINT flags) {
    FolderDialogRequest request;
    request.owner = OwnerOf(owner);
    request.title = title ? title : L"";
    request.flags = flags;
    // The caller's path is written only after a confirmed choice.
    if (!VbFolderDialog(request))
        return false;
    path = request.path;
    return true;
}

// vbprobe: a small console program that the end-to-end tests run under Wine to look at what
// only a Windows program can see: windows, the foreground, notepad's text, the clipboard,
// message boxes, tree items, hot keys. Each command prints its result on stdout as UTF-8 and exits
// with 0 on success, 1 when the thing looked for is not there (or a wait ran out), 2 on a usage
// error.
//
// Window records are one line each, fields separated by tabs:
//   hwnd=<decimal> pid=<decimal> visible=<0|1> foreground=<0|1> class=<class> title=<title>
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kNotFound = 1;
constexpr int kUsage = 2;
constexpr DWORD kPollMs = 50;

std::string ToUtf8(const std::wstring& text) {
    if (text.empty())
        return std::string();
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], size,
                        nullptr, nullptr);
    return out;
}

// Raw bytes to stdout: no text-mode translation, so CR LF inside texts arrive as they are.
void Print(const std::string& bytes) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(bytes.size() - done);
        if (!WriteFile(out, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return;
        done += written;
    }
}

void Print(const std::wstring& text) {
    Print(ToUtf8(text));
}

void PrintError(const std::wstring& text) {
    std::string bytes = ToUtf8(text + L"\n");
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

// A number in decimal or with 0x in front; negative values are allowed for LPARAM.
bool ParseNumber(const std::wstring& text, long long& value) {
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    value = std::wcstoll(text.c_str(), &end, 0);
    return end != nullptr && *end == L'\0';
}

std::wstring WindowText(HWND hwnd) {
    // WM_GETTEXT works across processes for any window (GetWindowText does not read the text
    // of another process's controls).
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return std::wstring();
    std::vector<wchar_t> buffer(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(&buffer[0]),
                             SMTO_ABORTIFHUNG, 2000, &copied))
        return std::wstring();
    return std::wstring(&buffer[0], copied);
}

std::wstring ClassName(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

std::wstring TopLevelTitle(HWND hwnd) {
    wchar_t title[1024] = {};
    GetWindowTextW(hwnd, title, 1024);
    return title;
}

// Tabs and line breaks inside a field would break the record format.
std::wstring Field(std::wstring text) {
    for (auto& c : text) {
        if (c == L'\t' || c == L'\r' || c == L'\n')
            c = L' ';
    }
    return text;
}

std::wstring WindowRecord(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    bool visible = (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    std::wstring record = L"hwnd=" + std::to_wstring(reinterpret_cast<UINT_PTR>(hwnd));
    record += L"\tpid=" + std::to_wstring(pid);
    record += L"\tvisible=" + std::wstring(visible ? L"1" : L"0");
    record += L"\tforeground=" + std::wstring(GetForegroundWindow() == hwnd ? L"1" : L"0");
    record += L"\tclass=" + Field(ClassName(hwnd));
    record += L"\ttitle=" + Field(TopLevelTitle(hwnd));
    return record + L"\n";
}

struct TopLevelQuery {
    const wchar_t* title = nullptr;     // exact title, or null for any
    const wchar_t* className = nullptr; // exact class, or null for any
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM param) {
    auto* query = reinterpret_cast<TopLevelQuery*>(param);
    if (query->title && TopLevelTitle(hwnd) != query->title)
        return TRUE;
    if (query->className && ClassName(hwnd) != query->className)
        return TRUE;
    query->found.push_back(hwnd);
    return TRUE;
}

// Top-level windows, hidden ones included, in z-order.
std::vector<HWND> TopLevelWindows(const wchar_t* title, const wchar_t* className) {
    TopLevelQuery query;
    query.title = title;
    query.className = className;
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

struct ChildQuery {
    const wchar_t* className = nullptr;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param) {
    auto* query = reinterpret_cast<ChildQuery*>(param);
    if (!query->className || ClassName(hwnd) == query->className)
        query->found.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> Children(HWND parent, const wchar_t* className) {
    ChildQuery query;
    query.className = className;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

// ---- windows ----

int CmdFindWindow(const std::wstring& title) {
    HWND hwnd = FindWindowW(nullptr, title.c_str());
    if (!hwnd)
        return kNotFound;
    Print(WindowRecord(hwnd));
    return kOk;
}

int CmdWindows(const std::wstring& title) {
    std::vector<HWND> windows = TopLevelWindows(title.empty() ? nullptr : title.c_str(), nullptr);
    for (HWND hwnd : windows)
        Print(WindowRecord(hwnd));
    return windows.empty() ? kNotFound : kOk;
}

int CmdWaitWindow(const std::wstring& title, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (HWND hwnd = FindWindowW(nullptr, title.c_str())) {
            Print(WindowRecord(hwnd));
            return kOk;
        }
        if (GetTickCount() - start >= timeoutMs)
            return kNotFound;
        Sleep(kPollMs);
    }
}

int CmdWaitGone(const std::wstring& title, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (FindWindowW(nullptr, title.c_str())) {
        if (GetTickCount() - start >= timeoutMs) {
            Print(L"still there\n");
            return kNotFound;
        }
        Sleep(kPollMs);
    }
    return kOk;
}

// The foreground window's record, then the window with the keyboard focus in its thread.
int CmdForeground() {
    HWND hwnd = GetForegroundWindow();
    if (!hwnd) {
        Print(L"hwnd=0\n");
        return kNotFound;
    }
    Print(WindowRecord(hwnd));
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info) && info.hwndFocus) {
        Print(L"focus=" + std::to_wstring(reinterpret_cast<UINT_PTR>(info.hwndFocus)) +
              L"\tclass=" + Field(ClassName(info.hwndFocus)) + L"\n");
    }
    return kOk;
}

int CmdNotepadText() {
    std::vector<HWND> notepads = TopLevelWindows(nullptr, L"Notepad");
    if (notepads.empty()) {
        PrintError(L"no window of class Notepad");
        return kNotFound;
    }
    HWND edit = FindWindowExW(notepads.front(), nullptr, L"Edit", nullptr);
    if (!edit) {
        PrintError(L"notepad has no Edit child");
        return kNotFound;
    }
    Print(WindowText(edit));
    return kOk;
}

BOOL CALLBACK FindChildOfClass(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<std::pair<const wchar_t*, HWND>*>(lParam);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (_wcsicmp(name, search->first) != 0)
        return TRUE;
    search->second = hwnd;
    return FALSE;
}

// The text of the first child (at any depth) of the class in the window with the title.
int CmdChildText(const std::wstring& title, const std::wstring& className) {
    HWND hwnd = FindWindowW(nullptr, title.c_str());
    if (!hwnd) {
        PrintError(L"no window titled " + title);
        return kNotFound;
    }
    std::pair<const wchar_t*, HWND> search(className.c_str(), nullptr);
    EnumChildWindows(hwnd, FindChildOfClass, reinterpret_cast<LPARAM>(&search));
    if (!search.second) {
        PrintError(L"no child of class " + className);
        return kNotFound;
    }
    Print(WindowText(search.second));
    return kOk;
}

int CmdMessage(bool send, const std::wstring& title, const std::wstring& msgText,
               const std::wstring& wText, const std::wstring& lText) {
    long long msg = 0, wParam = 0, lParam = 0;
    if (!ParseNumber(msgText, msg) || !ParseNumber(wText, wParam) || !ParseNumber(lText, lParam)) {
        PrintError(L"MSG, WPARAM and LPARAM are numbers");
        return kUsage;
    }
    HWND hwnd = FindWindowW(nullptr, title.c_str());
    if (!hwnd) {
        PrintError(L"no window titled " + title);
        return kNotFound;
    }
    if (!send) {
        return PostMessageW(hwnd, static_cast<UINT>(msg), static_cast<WPARAM>(wParam),
                            static_cast<LPARAM>(lParam))
                   ? kOk
                   : kNotFound;
    }
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(hwnd, static_cast<UINT>(msg), static_cast<WPARAM>(wParam),
                             static_cast<LPARAM>(lParam), SMTO_ABORTIFHUNG, 10000, &result)) {
        PrintError(L"SendMessageTimeout failed");
        return kNotFound;
    }
    Print(std::to_wstring(static_cast<long long>(static_cast<LONG_PTR>(result))) + L"\n");
    return kOk;
}

// Ends the processes that own the given top-level windows; prints their process ids.
int TerminateOwners(const std::vector<HWND>& windows) {
    std::vector<DWORD> done;
    for (HWND hwnd : windows) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid == 0 || pid == GetCurrentProcessId())
            continue;
        bool seen = false;
        for (DWORD d : done)
            seen = seen || d == pid;
        if (seen)
            continue;
        done.push_back(pid);
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
            if (TerminateProcess(process, 1))
                WaitForSingleObject(process, 5000);
            CloseHandle(process);
            Print(std::to_wstring(pid) + L"\n");
        }
    }
    return done.empty() ? kNotFound : kOk;
}

// ---- message boxes ----

// Visible dialog windows (class "#32770"), optionally with an exact title. Hidden dialogs, such
// as a program's permanent hidden dialog window, are not message boxes.
std::vector<HWND> VisibleDialogs(const std::wstring& title) {
    std::vector<HWND> dialogs;
    for (HWND hwnd : TopLevelWindows(title.empty() ? nullptr : title.c_str(), L"#32770")) {
        if (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE)
            dialogs.push_back(hwnd);
    }
    return dialogs;
}

// Each dialog: its record, then "text=" lines of its static controls, then "button=<id>\t<text>".
void PrintDialog(HWND dialog) {
    Print(WindowRecord(dialog));
    for (HWND child : Children(dialog, nullptr)) {
        std::wstring cls = ClassName(child);
        std::wstring text = WindowText(child);
        int id = GetDlgCtrlID(child);
        if (_wcsicmp(cls.c_str(), L"Static") == 0) {
            if (!text.empty())
                Print(L"text=" + Field(text) + L"\n");
        } else if (_wcsicmp(cls.c_str(), L"Button") == 0) {
            Print(L"button=" + std::to_wstring(id) + L"\t" + Field(text) + L"\n");
        }
    }
}

int CmdMessageBox(const std::wstring& title) {
    std::vector<HWND> dialogs = VisibleDialogs(title);
    for (HWND dialog : dialogs)
        PrintDialog(dialog);
    return dialogs.empty() ? kNotFound : kOk;
}

int CmdWaitMessageBox(DWORD timeoutMs, const std::wstring& title) {
    DWORD start = GetTickCount();
    for (;;) {
        std::vector<HWND> dialogs = VisibleDialogs(title);
        if (!dialogs.empty()) {
            for (HWND dialog : dialogs)
                PrintDialog(dialog);
            return kOk;
        }
        if (GetTickCount() - start >= timeoutMs)
            return kNotFound;
        Sleep(kPollMs);
    }
}

// Presses the button with the given id in the first visible dialog that has one.
int CmdMessageBoxAnswer(const std::wstring& idText, const std::wstring& title) {
    long long id = 0;
    if (!ParseNumber(idText, id)) {
        PrintError(L"ID is a number");
        return kUsage;
    }
    for (HWND dialog : VisibleDialogs(title)) {
        HWND button = GetDlgItem(dialog, static_cast<int>(id));
        if (!button)
            continue;
        // WM_COMMAND with BN_CLICKED is what a click makes the dialog receive; BM_CLICK would
        // depend on the button getting mouse messages.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        Print(WindowRecord(dialog));
        return kOk;
    }
    PrintError(L"no visible dialog with a control " + idText);
    return kNotFound;
}

// ---- clipboard ----

// Another process may hold the clipboard open for a moment: retry for up to two seconds.
bool OpenClipboardRetrying(HWND owner) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (OpenClipboard(owner))
            return true;
        Sleep(kPollMs);
    }
    return false;
}

int CmdClipGet() {
    if (!OpenClipboardRetrying(nullptr)) {
        PrintError(L"OpenClipboard failed");
        return kNotFound;
    }
    int rc = kNotFound;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            size_t limit = GlobalSize(data) / sizeof(wchar_t);
            size_t length = 0;
            while (length < limit && text[length] != L'\0')
                ++length;
            Print(std::wstring(text, length));
            GlobalUnlock(data);
            rc = kOk;
        }
    }
    CloseClipboard();
    return rc;
}

// Opened without an owner window, the clipboard has no owner after EmptyClipboard: no other
// process waits for this one to answer clipboard messages, and the data stays after it exits.
int CmdClipSet(const std::wstring& text) {
    if (!OpenClipboardRetrying(nullptr)) {
        PrintError(L"OpenClipboard failed");
        return kNotFound;
    }
    int rc = kNotFound;
    if (EmptyClipboard()) {
        size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            auto* target = static_cast<wchar_t*>(GlobalLock(memory));
            memcpy(target, text.c_str(), bytes);
            GlobalUnlock(memory);
            if (SetClipboardData(CF_UNICODETEXT, memory))
                rc = kOk;
            else
                GlobalFree(memory);
        }
    }
    CloseClipboard();
    if (rc != kOk)
        PrintError(L"setting the clipboard failed");
    return rc;
}

// A text too long for a command line: the UTF-8 file's text becomes CF_UNICODETEXT.
int CmdClipSetFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        PrintError(L"cannot open the file");
        return kNotFound;
    }
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    std::wstring text;
    if (!bytes.empty()) {
        const int size = static_cast<int>(bytes.size());
        const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
        text.resize(static_cast<size_t>(length));
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, &text[0], length);
    }
    return CmdClipSet(text);
}

int CmdClipClear() {
    if (!OpenClipboardRetrying(nullptr))
        return kNotFound;
    BOOL emptied = EmptyClipboard();
    CloseClipboard();
    return emptied ? kOk : kNotFound;
}

std::wstring FormatName(UINT format) {
    static const struct {
        UINT id;
        const wchar_t* name;
    } standard[] = {
        {CF_TEXT, L"CF_TEXT"},
        {CF_BITMAP, L"CF_BITMAP"},
        {CF_METAFILEPICT, L"CF_METAFILEPICT"},
        {CF_SYLK, L"CF_SYLK"},
        {CF_DIF, L"CF_DIF"},
        {CF_TIFF, L"CF_TIFF"},
        {CF_OEMTEXT, L"CF_OEMTEXT"},
        {CF_DIB, L"CF_DIB"},
        {CF_PALETTE, L"CF_PALETTE"},
        {CF_PENDATA, L"CF_PENDATA"},
        {CF_RIFF, L"CF_RIFF"},
        {CF_WAVE, L"CF_WAVE"},
        {CF_UNICODETEXT, L"CF_UNICODETEXT"},
        {CF_ENHMETAFILE, L"CF_ENHMETAFILE"},
        {CF_HDROP, L"CF_HDROP"},
        {CF_LOCALE, L"CF_LOCALE"},
        {CF_DIBV5, L"CF_DIBV5"},
    };
    for (const auto& entry : standard) {
        if (entry.id == format)
            return entry.name;
    }
    wchar_t name[256] = {};
    if (GetClipboardFormatNameW(format, name, 256) > 0)
        return name;
    return L"";
}

// One line per format: "<id>\t<name>".
int CmdClipFormats() {
    if (!OpenClipboardRetrying(nullptr)) {
        PrintError(L"OpenClipboard failed");
        return kNotFound;
    }
    int count = 0;
    for (UINT format = EnumClipboardFormats(0); format != 0;
         format = EnumClipboardFormats(format)) {
        Print(std::to_wstring(format) + L"\t" + FormatName(format) + L"\n");
        ++count;
    }
    CloseClipboard();
    return count > 0 ? kOk : kNotFound;
}

// ---- tree view ----

// Reads items of a tree view in another process through a buffer in that process.
struct RemoteTree {
    HWND tree = nullptr;
    HANDLE process = nullptr;
    BYTE* remote = nullptr;
    static constexpr int kTextMax = 512;
    static constexpr SIZE_T kBufferBytes = sizeof(TVITEMW) + (kTextMax + 1) * sizeof(wchar_t);

    RemoteTree() = default;
    RemoteTree(const RemoteTree&) = delete;
    RemoteTree& operator=(const RemoteTree&) = delete;
    ~RemoteTree() {
        if (remote)
            VirtualFreeEx(process, remote, 0, MEM_RELEASE);
        if (process)
            CloseHandle(process);
    }

    // The first tree view inside the window with the title; false (with a message on stderr)
    // when there is none or its process's memory cannot be reached.
    bool Open(const std::wstring& title) {
        HWND hwnd = FindWindowW(nullptr, title.c_str());
        std::vector<HWND> trees = hwnd ? Children(hwnd, L"SysTreeView32") : std::vector<HWND>();
        if (trees.empty()) {
            PrintError(L"no tree view in a window titled " + title);
            return false;
        }
        tree = trees.front();
        DWORD pid = 0;
        GetWindowThreadProcessId(tree, &pid);
        process =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (process)
            remote = static_cast<BYTE*>(
                VirtualAllocEx(process, nullptr, kBufferBytes, MEM_COMMIT, PAGE_READWRITE));
        if (!remote) {
            PrintError(L"cannot reach the memory of the tree's process");
            return false;
        }
        return true;
    }

    LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) const {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(tree, msg, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
        return static_cast<LRESULT>(result);
    }
    HTREEITEM Next(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(
            Send(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    std::wstring Text(HTREEITEM item) const {
        TVITEMW tvi = {};
        tvi.mask = TVIF_TEXT | TVIF_HANDLE;
        tvi.hItem = item;
        tvi.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TVITEMW));
        tvi.cchTextMax = kTextMax;
        std::vector<wchar_t> text(kTextMax + 1, L'\0');
        if (!WriteProcessMemory(process, remote, &tvi, sizeof(tvi), nullptr) ||
            !Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote)) ||
            !ReadProcessMemory(process, remote + sizeof(TVITEMW), text.data(),
                               kTextMax * sizeof(wchar_t), nullptr))
            return std::wstring();
        return text.data();
    }
    void Walk(HTREEITEM first, int depth, std::wstring& out) const {
        for (HTREEITEM item = first; item; item = Next(item, TVGN_NEXT)) {
            out += std::to_wstring(depth) + L"\t" + Field(Text(item)) + L"\n";
            Walk(Next(item, TVGN_CHILD), depth + 1, out);
        }
    }
    // The first item with the text, depth first; null when none has it.
    HTREEITEM Find(HTREEITEM first, const std::wstring& text) const {
        for (HTREEITEM item = first; item; item = Next(item, TVGN_NEXT)) {
            if (Text(item) == text)
                return item;
            if (HTREEITEM found = Find(Next(item, TVGN_CHILD), text))
                return found;
        }
        return nullptr;
    }
    // The rectangle of the item's text in screen coordinates; false when the item is hidden in
    // a collapsed folder (one scrolled out of view lies outside the tree's rectangle).
    bool ItemRect(HTREEITEM item, RECT& rect) const {
        // TVM_GETITEMRECT takes the item's handle in the memory of the rectangle it fills.
        BYTE request[sizeof(RECT)] = {};
        static_assert(sizeof(HTREEITEM) <= sizeof(RECT), "the handle fits into a RECT");
        memcpy(request, &item, sizeof(item));
        if (!WriteProcessMemory(process, remote, request, sizeof(request), nullptr) ||
            !Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(remote)) ||
            !ReadProcessMemory(process, remote, &rect, sizeof(rect), nullptr))
            return false;
        MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        return true;
    }
};

std::wstring RectRecord(const RECT& rect) {
    return L"left=" + std::to_wstring(rect.left) + L"\ttop=" + std::to_wstring(rect.top) +
           L"\tright=" + std::to_wstring(rect.right) + L"\tbottom=" + std::to_wstring(rect.bottom) +
           L"\n";
}

// Every item of the first tree view inside the window with the title, depth first, one line
// each: depth (0 for the top level), a tab, the item's text.
int CmdTreeItems(const std::wstring& title) {
    RemoteTree reader;
    if (!reader.Open(title))
        return kNotFound;
    std::wstring out;
    reader.Walk(reader.Next(nullptr, TVGN_ROOT), 0, out);
    Print(out);
    return kOk;
}

// The screen rectangle of the text of the first item with the text in the window's tree view,
// as "left=<x>\ttop=<y>\tright=<x>\tbottom=<y>"; not found when the item is hidden in a
// collapsed folder.
int CmdTreeItemRect(const std::wstring& title, const std::wstring& text) {
    RemoteTree reader;
    if (!reader.Open(title))
        return kNotFound;
    HTREEITEM item = reader.Find(reader.Next(nullptr, TVGN_ROOT), text);
    if (!item) {
        PrintError(L"no tree item " + text);
        return kNotFound;
    }
    RECT rect = {};
    if (!reader.ItemRect(item, rect)) {
        PrintError(L"the tree item " + text + L" is not visible");
        return kNotFound;
    }
    Print(RectRecord(rect));
    return kOk;
}

// The screen rectangle of the child window with the control id inside the window with the
// title, in the format of tree-item-rect.
struct PageControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindPageControl(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<PageControlSearch*>(param);
    if (GetDlgCtrlID(child) != search->id || !IsWindowVisible(child) ||
        GetParent(child) == GetAncestor(child, GA_ROOT))
        return TRUE;
    search->found = child;
    return FALSE;
}

// A visible control with this id inside a child window of the window: a control of the page
// shown in a dialog whose pages are child dialogs.
HWND VisiblePageControl(HWND hwnd, int id) {
    PageControlSearch search = {id, nullptr};
    EnumChildWindows(hwnd, FindPageControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int CmdChildRect(const std::wstring& title, const std::wstring& idText) {
    long long id = 0;
    if (!ParseNumber(idText, id)) {
        PrintError(L"ID is a number");
        return kUsage;
    }
    HWND hwnd = FindWindowW(nullptr, title.c_str());
    HWND child = hwnd ? GetDlgItem(hwnd, static_cast<int>(id)) : nullptr;
    RECT rect = {};
    if (!child || !GetWindowRect(child, &rect)) {
        PrintError(L"no control " + idText + L" in a window titled " + title);
        return kNotFound;
    }
    Print(RectRecord(rect));
    return kOk;
}

int CmdPageControlRect(const std::wstring& title, const std::wstring& idText) {
    long long id = 0;
    if (!ParseNumber(idText, id)) {
        PrintError(L"ID is a number");
        return kUsage;
    }
    HWND hwnd = FindWindowW(nullptr, title.c_str());
    HWND control = hwnd ? VisiblePageControl(hwnd, static_cast<int>(id)) : nullptr;
    RECT rect = {};
    if (!control || !GetWindowRect(control, &rect)) {
        PrintError(L"no visible page control " + idText + L" in a window titled " + title);
        return kNotFound;
    }
    Print(RectRecord(rect));
    return kOk;
}

// The shown control ID at any depth of the window (the controls of a property sheet's pages
// are its grandchildren): its text (also of another process's rich edit), or not found when no
// control with the id is shown.
int CmdControlText(const std::wstring& title, const std::wstring& idText) {
    long long id = 0;
    if (!ParseNumber(idText, id)) {
        PrintError(L"ID is a number");
        return kUsage;
    }
    HWND hwnd = FindWindowW(nullptr, title.c_str());
    if (!hwnd)
        return kNotFound;
    for (HWND child : Children(hwnd, nullptr)) {
        if (GetDlgCtrlID(child) == static_cast<int>(id) && IsWindowVisible(child)) {
            Print(WindowText(child));
            return kOk;
        }
    }
    return kNotFound;
}

// Keeps a Wine process alive until stdin ends. Without any Wine process, the wineserver shuts
// down, and with it the desktop and the clipboard's data.
int CmdHold() {
    Print(L"ready\n");
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[256];
    DWORD read = 0;
    while (ReadFile(in, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    }
    return kOk;
}

// ---- hot keys ----

bool ParseHotKey(const std::wstring& modsText, const std::wstring& vkText, UINT& mods, UINT& vk) {
    long long m = 0, v = 0;
    if (!ParseNumber(modsText, m) || !ParseNumber(vkText, v) || m < 0 || v <= 0 || v > 0xFF)
        return false;
    mods = static_cast<UINT>(m);
    vk = static_cast<UINT>(v);
    return true;
}

// Registers the hot key for this thread (no window), prints "ready" and keeps it until stdin
// ends; prints "taken" and fails when another program has it.
int CmdHoldHotKey(UINT mods, UINT vk) {
    if (!RegisterHotKey(nullptr, 1, mods, vk)) {
        Print(L"taken\n");
        return kNotFound;
    }
    int rc = CmdHold();
    UnregisterHotKey(nullptr, 1);
    return rc;
}

// Tries to register the hot key and releases it at once: prints "free" (and succeeds) or
// "taken".
int CmdTryHotKey(UINT mods, UINT vk) {
    if (!RegisterHotKey(nullptr, 1, mods, vk)) {
        Print(L"taken\n");
        return kNotFound;
    }
    UnregisterHotKey(nullptr, 1);
    Print(L"free\n");
    return kOk;
}

// ---- a target that reads the clipboard late ----

constexpr wchar_t kLateReaderTitle[] = L"Late Reader";
constexpr UINT_PTR kLateReadTimer = 1;
constexpr UINT_PTR kGiveUpTimer = 2;
constexpr DWORD kLateReaderLifeMs = 60000;
long long g_lateReadMs = 0;

// Ctrl+V or Shift+Insert, as the program sends them.
bool IsPasteKey(WPARAM vk) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    return (vk == 'V' && ctrl) || (vk == VK_INSERT && shift);
}

LRESULT CALLBACK LateReaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (IsPasteKey(wParam)) {
            Print(L"paste key\n");
            if (g_lateReadMs >= 0)
                SetTimer(hwnd, kLateReadTimer, static_cast<UINT>(g_lateReadMs), nullptr);
        }
        return 0;
    case WM_TIMER:
        KillTimer(hwnd, wParam);
        if (wParam == kLateReadTimer) {
            std::wstring text;
            if (OpenClipboardRetrying(nullptr)) {
                if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                        size_t limit = GlobalSize(data) / sizeof(wchar_t);
                        size_t length = 0;
                        while (length < limit && chars[length] != L'\0')
                            ++length;
                        text.assign(chars, length);
                        GlobalUnlock(data);
                    }
                }
                CloseClipboard();
            }
            Print(L"read: " + text + L"\n");
        }
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// A window titled "Late Reader" that, MS milliseconds after each paste key it gets, reads the
// clipboard's text, prints "read: TEXT" and ends; with MS below 0 it never reads (and ends
// after a minute). Prints "paste key" for each paste key.
int CmdLateReader(long long readMs) {
    g_lateReadMs = readMs;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = LateReaderProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"VbLateReader";
    if (!RegisterClassW(&wc))
        return kNotFound;
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, kLateReaderTitle, WS_OVERLAPPEDWINDOW, 100,
                                100, 400, 200, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd)
        return kNotFound;
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetTimer(hwnd, kGiveUpTimer, kLateReaderLifeMs, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return kOk;
}

void Usage() {
    PrintError(L"usage: vbprobe COMMAND [ARGS]\n"
               L"  find-window TITLE            first top-level window with the exact title\n"
               L"  windows [TITLE]              every top-level window (with the title)\n"
               L"  wait-window TITLE MS         poll until the window exists\n"
               L"  wait-gone TITLE MS           poll until no window has the title\n"
               L"  foreground                   the foreground window and its focus\n"
               L"  notepad-text                 text of notepad's Edit child\n"
               L"  child-text TITLE CLASS       text of the window's first child of the class\n"
               L"  post TITLE MSG WPARAM LPARAM PostMessage\n"
               L"  send TITLE MSG WPARAM LPARAM SendMessage, prints the result\n"
               L"  terminate TITLE              end the processes owning windows with the title\n"
               L"  terminate-class CLASS        end the processes owning windows of the class\n"
               L"  message-box [TITLE]          visible #32770 dialogs with texts and buttons\n"
               L"  wait-msgbox MS [TITLE]       poll until a visible #32770 dialog exists\n"
               L"  msgbox-answer ID [TITLE]     press the button ID of a visible dialog\n"
               L"  clip-get                     CF_UNICODETEXT\n"
               L"  clip-set TEXT                set CF_UNICODETEXT\n"
               L"  clip-set-file PATH           set CF_UNICODETEXT to a UTF-8 file's text\n"
               L"  clip-clear                   empty the clipboard\n"
               L"  clip-formats                 formats on the clipboard: id and name\n"
               L"  tree-items TITLE             items of the window's tree view: depth, text\n"
               L"  tree-item-rect TITLE TEXT    screen rectangle of a shown tree item's text\n"
               L"  child-rect TITLE ID          screen rectangle of the window's control ID\n"
               L"  page-control-rect TITLE ID   the same for a control of its visible page\n"
               L"  control-text TITLE ID        text of the shown control ID at any depth\n"
               L"  hold                         print \"ready\", then run until stdin ends\n"
               L"  hold-hotkey MODS VK          register a hot key, print \"ready\", keep it\n"
               L"                               until stdin ends\n"
               L"  try-hotkey MODS VK           register and release a hot key: free or taken\n"
               L"  late-reader MS               a window that reads the clipboard MS ms after a\n"
               L"                               paste key, prints \"read: TEXT\" and ends");
}

bool ParseTimeout(const std::wstring& text, DWORD& timeoutMs) {
    long long value = 0;
    if (!ParseNumber(text, value) || value < 0)
        return false;
    timeoutMs = static_cast<DWORD>(value);
    return true;
}

int Run(const std::vector<std::wstring>& args) {
    if (args.empty()) {
        Usage();
        return kUsage;
    }
    const std::wstring& cmd = args[0];
    const size_t n = args.size() - 1;
    auto arg = [&args](size_t i) { return i < args.size() ? args[i] : std::wstring(); };
    DWORD timeoutMs = 0;
    long long number = 0;

    if (cmd == L"find-window" && n == 1)
        return CmdFindWindow(args[1]);
    if (cmd == L"windows" && n <= 1)
        return CmdWindows(arg(1));
    if (cmd == L"wait-window" && n == 2 && ParseTimeout(args[2], timeoutMs))
        return CmdWaitWindow(args[1], timeoutMs);
    if (cmd == L"wait-gone" && n == 2 && ParseTimeout(args[2], timeoutMs))
        return CmdWaitGone(args[1], timeoutMs);
    if (cmd == L"foreground" && n == 0)
        return CmdForeground();
    if (cmd == L"notepad-text" && n == 0)
        return CmdNotepadText();
    if (cmd == L"child-text" && n == 2)
        return CmdChildText(args[1], args[2]);
    if ((cmd == L"post" || cmd == L"send") && n == 4)
        return CmdMessage(cmd == L"send", args[1], args[2], args[3], args[4]);
    if (cmd == L"terminate" && n == 1)
        return TerminateOwners(TopLevelWindows(args[1].c_str(), nullptr));
    if (cmd == L"terminate-class" && n == 1)
        return TerminateOwners(TopLevelWindows(nullptr, args[1].c_str()));
    if (cmd == L"message-box" && n <= 1)
        return CmdMessageBox(arg(1));
    if (cmd == L"wait-msgbox" && (n == 1 || n == 2) && ParseTimeout(args[1], timeoutMs))
        return CmdWaitMessageBox(timeoutMs, arg(2));
    if (cmd == L"msgbox-answer" && (n == 1 || n == 2))
        return CmdMessageBoxAnswer(args[1], arg(2));
    if (cmd == L"clip-get" && n == 0)
        return CmdClipGet();
    if (cmd == L"clip-set" && n == 1)
        return CmdClipSet(args[1]);
    if (cmd == L"clip-set-file" && n == 1)
        return CmdClipSetFile(args[1]);
    if (cmd == L"clip-clear" && n == 0)
        return CmdClipClear();
    if (cmd == L"clip-formats" && n == 0)
        return CmdClipFormats();
    if (cmd == L"tree-items" && n == 1)
        return CmdTreeItems(args[1]);
    if (cmd == L"tree-item-rect" && n == 2)
        return CmdTreeItemRect(args[1], args[2]);
    if (cmd == L"child-rect" && n == 2)
        return CmdChildRect(args[1], args[2]);
    if (cmd == L"page-control-rect" && n == 2)
        return CmdPageControlRect(args[1], args[2]);
    if (cmd == L"control-text" && n == 2)
        return CmdControlText(args[1], args[2]);
    if (cmd == L"hold" && n == 0)
        return CmdHold();
    UINT mods = 0, vk = 0;
    if (cmd == L"hold-hotkey" && n == 2 && ParseHotKey(args[1], args[2], mods, vk))
        return CmdHoldHotKey(mods, vk);
    if (cmd == L"late-reader" && n == 1 && ParseNumber(args[1], number))
        return CmdLateReader(number);
    if (cmd == L"try-hotkey" && n == 2 && ParseHotKey(args[1], args[2], mods, vk))
        return CmdTryHotKey(mods, vk);
    Usage();
    return kUsage;
}

} // namespace

int wmain(int, wchar_t**) {
    // The arguments as the process got them (Wine converts them from the Unix locale).
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv)
        return kUsage;
    std::vector<std::wstring> args;
    for (int i = 1; i < count; ++i)
        args.emplace_back(argv[i]);
    LocalFree(argv);
    return Run(args);
}

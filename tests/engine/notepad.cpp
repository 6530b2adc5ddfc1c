/*
 * Starts notepad, finds its main window and edit control, and exchanges text with the edit through
 * window messages. Start must succeed before the other calls, since it fills in the two window
 * handles and the process data they use. Waiting is done by polling up to a shared deadline, and
 * the destructor ends the process.
 */
#include "notepad.h"

namespace {

constexpr DWORD kDeadlineMs = 15000;
constexpr DWORD kPollMs = 20;

struct WindowSearch {
    DWORD pid;
    const std::function<bool(HWND)>* match;
    HWND found;
};

// Returning FALSE ends the enumeration at the first hit. The caller's match runs last, so it sees
// only visible windows of the wanted process.
BOOL CALLBACK FindMatchingWindow(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == search->pid && IsWindowVisible(hwnd) && (*search->match)(hwnd)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

struct WindowsOfProcess {
    DWORD pid;
    std::wstring list;
};

// Lists hidden and owned windows too, since these are the ones that the search in Start passes
// over.
BOOL CALLBACK ListTopWindows(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowsOfProcess*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == search->pid) {
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        search->list += std::wstring(name) + (IsWindowVisible(hwnd) ? L" visible" : L" hidden") +
                        (GetWindow(hwnd, GW_OWNER) ? L" owned; " : L"; ");
    }
    return TRUE;
}

} // namespace

HWND FindVisibleTopWindow(DWORD pid, const std::function<bool(HWND)>& match) {
    WindowSearch search = {pid, &match, nullptr};
    EnumWindows(FindMatchingWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

Notepad::~Notepad() {
    if (m_process.hProcess) {
        // Terminating skips notepad's question about unsaved text, which a normal close could
        // bring up.
        TerminateProcess(m_process.hProcess, 0);
        WaitForSingleObject(m_process.hProcess, kDeadlineMs);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
}

bool Notepad::Start() {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // A writable array, because CreateProcessW may modify the command line it is given.
    wchar_t command[] = L"notepad.exe";
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &m_process)) {
        m_problem = L"notepad did not start";
        return false;
    }
    WaitForInputIdle(m_process.hProcess, kDeadlineMs);
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
    // 0x20, or 32 ms.
    while (GetTickCount() - start < kDeadlineMs) {
        m_main = FindVisibleTopWindow(m_process.dwProcessId,
                                      [](HWND hwnd) { return !GetWindow(hwnd, GW_OWNER); });
        if (m_main) {
            // The edit may appear later than its window, so both are looked up again on each
            // round.
            m_edit = FindWindowExW(m_main, nullptr, L"Edit", nullptr);
            if (m_edit)
                return true;
        }
        Sleep(kPollMs);
    }
    WindowsOfProcess list = {m_process.dwProcessId, L""};
    EnumWindows(ListTopWindows, reinterpret_cast<LPARAM>(&list));
    // The code 259 (STILL_ACTIVE) in the message means that notepad was still running.
    DWORD exitCode = 0;
    GetExitCodeProcess(m_process.hProcess, &exitCode);
    m_problem = L"notepad's window did not appear; windows: " + list.list + L" exit code " +
                std::to_wstring(exitCode);
    return false;
}

bool Notepad::Focus() {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kDeadlineMs) {
        // Windows may refuse to change the foreground window, so the request is repeated until
        // both the window and the edit's focus are confirmed.
        SetForegroundWindow(m_main);
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        if (GetForegroundWindow() == m_main && GetGUIThreadInfo(m_process.dwThreadId, &info) &&
            info.hwndFocus == m_edit)
            return true;
        Sleep(kPollMs);
    }
    return false;
}

void Notepad::Clear() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_ABORTIFHUNG,
                        2000, &result);
}

CString Notepad::Text() const {
    // Room for 2047 characters and the terminator; longer text is cut. If notepad does not answer
    // within 2 seconds, the zeroed buffer gives an empty string.
    wchar_t buffer[2048] = {};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(m_edit, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 2000, &result);
    return buffer;
}

std::wstring Notepad::WaitForText(const CString& expected) const {
    const DWORD start = GetTickCount();
    CString text = Text();
    while (text != expected && GetTickCount() - start < kDeadlineMs) {
        Sleep(kPollMs);
        text = Text();
    }
    return text.str();
}

// Handing the keyboard between the String Selection dialog box and the user's program.
#include "shell/window_activation.h"

#include "engine/clipboard.h"

#include <cwchar>
#include <string>

namespace {

constexpr DWORD kWindowManagerGraceMs = 150;

bool DetectWine() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// Wine's X11 driver reads "Managed" from the program's own AppDefaults key first, then from
// its general key; a missing value means yes.
bool ReadWineManagedSetting(const std::wstring& keyPath, bool* managed) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return false;
    wchar_t value[8] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    const bool found = ::RegQueryValueExW(key, L"Managed", nullptr, &type,
                                          reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
                       type == REG_SZ;
    ::RegCloseKey(key);
    if (found)
        *managed = std::wcschr(L"yYtT1", value[0]) != nullptr && value[0] != 0;
    return found;
}

} // namespace

bool DetectWineWindowManager() {
    if (!DetectWine())
        return false;
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring exe(path, length);
    exe = exe.substr(exe.find_last_of(L"\\/") + 1);
    bool managed = true;
    if (!ReadWineManagedSetting(L"Software\\Wine\\AppDefaults\\" + exe + L"\\X11 Driver", &managed))
        ReadWineManagedSetting(L"Software\\Wine\\X11 Driver", &managed);
    return managed;
}

namespace {

bool CachedWineWindowManager() {
    static const bool managed = DetectWineWindowManager();
    return managed;
}

WindowManagerCheckFn g_windowManagerCheck = CachedWineWindowManager;

} // namespace

WindowManagerCheckFn SetWindowManagerCheck(WindowManagerCheckFn check) {
    WindowManagerCheckFn previous = g_windowManagerCheck;
    g_windowManagerCheck = check ? check : CachedWineWindowManager;
    return previous;
}

bool WineLeavesFocusToWindowManager() {
    return g_windowManagerCheck();
}

bool ActivateTargetWindow(HWND target, HWND self) {
    if (!target || target == self || !::IsWindow(target))
        return false;
    if (::GetAncestor(target, GA_ROOT) != target || !::IsWindowVisible(target) ||
        !::IsWindowEnabled(target))
        return false;
    return ::SetForegroundWindow(target) != FALSE;
}

void PrepareActivationByWindowManager(HWND hwnd) {
    if (!WineLeavesFocusToWindowManager() || ::IsWindowVisible(hwnd))
        return;
    ::ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    // The window manager takes the minimized window in its own time; restored before it has,
    // the window is only mapped anew and gets no keyboard.
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < kWindowManagerGraceMs) {
        PumpMessagesExceptInput();
        ::Sleep(10);
    }
}

// Handing the keyboard between the String Selection dialog box and the user's program.
#include "shell/window_activation.h"

#include "engine/clipboard.h"

namespace {

constexpr DWORD kWindowManagerGraceMs = 150;

bool DetectWine() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

RunsUnderWineFn g_runsUnderWine = DetectWine;

} // namespace

RunsUnderWineFn SetRunsUnderWineHandler(RunsUnderWineFn handler) {
    RunsUnderWineFn previous = g_runsUnderWine;
    g_runsUnderWine = handler ? handler : DetectWine;
    return previous;
}

bool RunsUnderWine() {
    return g_runsUnderWine();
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
    if (!RunsUnderWine() || ::IsWindowVisible(hwnd))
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

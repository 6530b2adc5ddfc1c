// vboptions: the program as verbantine.exe builds it, plus a hidden top-level window titled
// "Verbantine Options Opener". A WM_APP posted to that window opens the options dialog over
// the selection dialog, the way the configuration window's options command opens it, so that
// the end-to-end tests can drive the dialog with the real hot keys, clipboard and databases.
#include "framework/app.h"
#include "shell/config_hooks.h"
#include "shell/seldlg.h"

namespace {

constexpr wchar_t kOpenerClass[] = L"VerbantineOptionsOpener";
constexpr wchar_t kOpenerTitle[] = L"Verbantine Options Opener";

LRESULT CALLBACK OpenerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_APP)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    try {
        const auto& open = GetConfigHooks().openOptions;
        if (open && g_pSelDlg && g_pSelDlg->m_hWnd)
            open(g_pSelDlg);
    } catch (...) {
    }
    return 0;
}

void CreateOpener(HINSTANCE instance) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = OpenerProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kOpenerClass;
    RegisterClassW(&windowClass);
    CreateWindowExW(WS_EX_TOOLWINDOW, kOpenerClass, kOpenerTitle, WS_POPUP, 0, 0, 0, 0, nullptr,
                    nullptr, instance, nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
    CreateOpener(instance);
    return AfxWinMain(instance, commandLine, show);
}

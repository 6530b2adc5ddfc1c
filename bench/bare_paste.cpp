// The floors of the paste benchmark: the least a program does for the same road. A hidden
// window with a tree view; the hot key's message shows it, brings it to the front and focuses
// the tree; Enter hides it, gives the window that was in front back its place, puts a text on
// the clipboard and types Ctrl+V. Ends when its window is closed.
#include <windows.h>

#include <commctrl.h>

#include <cstring>

namespace {

const wchar_t kTitle[] = L"paste_bench bare window";
const wchar_t kText[] = L"benchmark text";

HWND g_tree = nullptr;
HWND g_target = nullptr;

void SendCtrlV() {
    const WORD keys[4] = {VK_CONTROL, 'V', 'V', VK_CONTROL};
    INPUT input[4] = {};
    for (int i = 0; i < 4; ++i) {
        input[i].type = INPUT_KEYBOARD;
        input[i].ki.wVk = keys[i];
        input[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(keys[i], MAPVK_VK_TO_VSC));
        input[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, input, sizeof(INPUT));
}

void Paste(HWND window) {
    ShowWindow(window, SW_HIDE);
    if (g_target && GetForegroundWindow() != g_target)
        SetForegroundWindow(g_target);
    if (!OpenClipboard(window))
        return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(kText));
    if (memory) {
        memcpy(GlobalLock(memory), kText, sizeof(kText));
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
    SendCtrlV();
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_HOTKEY:
        g_target = GetForegroundWindow();
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetFocus(g_tree);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"PasteBenchBareWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW, 200,
                                  200, 300, 400, nullptr, nullptr, instance, nullptr);
    g_tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_SHOWSELALWAYS, 0, 0, 280,
                             360, window, nullptr, instance, nullptr);
    TVINSERTSTRUCTW insert = {};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(L"Bench");
    HTREEITEM first = reinterpret_cast<HTREEITEM>(
        SendMessageW(g_tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    SendMessageW(g_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && IsWindowVisible(window)) {
            Paste(window);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

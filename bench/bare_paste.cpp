// The floors of the paste benchmark: the least a program does for the same road. A hidden
// window with a tree view of the program's size and shape (folders of strings, collapsed, and
// one string first); the hot key's message shows it, brings it to the front and focuses the
// tree; Enter hides it, gives the window that was in front back its place, puts a text on the
// clipboard and types Ctrl+V. Ends when its window is closed.
//
// Usage: bare_paste.exe <width> <height> <folders> <strings per folder>
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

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

HTREEITEM Insert(HTREEITEM parent, const wchar_t* text) {
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(text);
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(g_tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

int Argument(int index, int fallback) {
    return index < __argc ? _wtoi(__wargv[index]) : fallback;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const int width = Argument(1, 300);
    const int height = Argument(2, 400);
    const int folders = Argument(3, 0);
    const int perFolder = Argument(4, 0);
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
                                  200, width, height, nullptr, nullptr, instance, nullptr);
    RECT client = {};
    GetClientRect(window, &client);
    g_tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | WS_HSCROLL | TVS_HASBUTTONS | TVS_HASLINES |
                                 TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                             0, 0, client.right, client.bottom, window, nullptr, instance, nullptr);
    SendMessageW(g_tree, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    HTREEITEM first = Insert(TVI_ROOT, L"Bench");
    for (int folder = 1; folder <= folders; ++folder) {
        wchar_t name[64];
        swprintf(name, 64, L"Folder %04d", folder);
        HTREEITEM parent = Insert(TVI_ROOT, name);
        for (int index = 1; index <= perFolder; ++index) {
            swprintf(name, 64, L"String %04d-%02d", folder, index);
            Insert(parent, name);
        }
    }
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

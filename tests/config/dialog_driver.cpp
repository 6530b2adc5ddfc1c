/*
 * Plays the user for a modal dialog: a driver thread finds the dialog by its caption, brings it to
 * the front and runs the test's steps, while the test's own thread keeps the dialog's messages
 * moving. Input goes through SendInput to whatever window is in front, so steps wait until the
 * dialog has the foreground. The two threads share the result flags, and m_finished, written last,
 * tells the test that the others are settled.
 */
#include "dialog_driver.h"

#include "framework/app.h"

#include <commctrl.h>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kDeadlineMs = 10000;
constexpr DWORD kPollMs = 10;

void SendOne(INPUT input) {
    SendInput(1, &input, sizeof(INPUT));
    Sleep(20);
}

INPUT KeyInput(WORD vk, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void ClickAt(POINT screen, int clicks) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT move = {};
    move.type = INPUT_MOUSE;
    // Absolute mouse input runs from 0 to 65535 across the primary screen, and adding half the
    // width rounds the division. On a 1920 pixel wide screen x = 960 gives 62914560 / 1919 =
    // 32785, and the last pixel, 1919, gives exactly 65535.
    move.mi.dx = static_cast<LONG>((screen.x * 65535 + width / 2) / (width - 1));
    move.mi.dy = static_cast<LONG>((screen.y * 65535 + height / 2) / (height - 1));
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendOne(move);
    // The button events follow each other without a pause, so that two clicks fall within the
    // system's double-click time.
    for (int i = 0; i < clicks; ++i) {
        INPUT button = {};
        button.type = INPUT_MOUSE;
        button.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &button, sizeof(INPUT));
        button.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &button, sizeof(INPUT));
    }
    Sleep(20);
}

} // namespace

bool WaitFor(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps to zero. The last call of
        // done() catches a condition that came true during the final sleep.
        if (GetTickCount() - start > kDeadlineMs)
            return done();
        Sleep(kPollMs);
    }
    return true;
}

void KeyDown(WORD vk) {
    SendOne(KeyInput(vk, false));
}

void KeyUp(WORD vk) {
    SendOne(KeyInput(vk, true));
}

void TypeUnicode(const wchar_t* text) {
    for (; *text; ++text) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = *text;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        SendOne(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendOne(input);
    }
}

void Press(WORD vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void Chord(WORD modifier, WORD vk) {
    // One batch: Wine's X11 driver puts its modifier state back from the X server's between
    // events, and the X server knows nothing of a modifier that SendInput holds.
    INPUT events[] = {KeyInput(modifier, false), KeyInput(vk, false), KeyInput(vk, true),
                      KeyInput(modifier, true)};
    SendInput(4, events, sizeof(INPUT));
    Sleep(20);
}

void ClickControl(HWND dialog, int id, bool twice) {
    RECT rect = {};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    ClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, twice ? 2 : 1);
}

void DoubleClickTreeItem(HWND tree, HTREEITEM item) {
    RECT rect = {};
    std::memcpy(&rect, &item, sizeof(item)); // the message takes the item in the rectangle
    // TRUE asks for the rectangle of the item's text alone, in client coordinates, hence the
    // conversion to screen coordinates before the click.
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    POINT middle = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(tree, &middle);
    ClickAt(middle, 2);
}

// The thread starts inside the initialiser list. This works because m_thread is the last member
// declared, so the caption and flags that Run reads are already set.
DialogDriver::DialogDriver(const CString& caption, std::function<void(HWND dialog)> steps,
                           bool waitForClose)
    : m_caption(caption), m_waitForClose(waitForClose), m_thread([this, steps] { Run(steps); }) {}

DialogDriver::~DialogDriver() {
    Join();
}

void DialogDriver::Join() {
    // The check lets a test call Join itself and the destructor call it again.
    if (m_thread.joinable())
        m_thread.join();
}

void DialogDriver::Run(std::function<void(HWND)> steps) {
    HWND dialog = nullptr;
    const bool inFront = WaitFor([&] {
        dialog = FindWindowW(L"#32770", m_caption);
        // Returning false here means another poll: the dialog may not exist yet, or may exist but
        // still be hidden.
        if (!dialog || !IsWindowVisible(dialog))
            return false;
        if (GetForegroundWindow() != dialog)
            SetForegroundWindow(dialog);
        return GetForegroundWindow() == dialog;
    });
    if (inFront) {
        // The activation's focus events reset Wine's modifier state: let them pass first.
        Sleep(200);
        steps(dialog);
        m_stepsRan = true;
    }
    // A dialog that was not found counts as closed, so its absence shows as StepsRan() false and
    // not as a timeout.
    if (m_waitForClose &&
        !WaitFor([&] { return !dialog || !IsWindow(dialog) || !IsWindowVisible(dialog); })) {
        m_timedOut = true;
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    // This store comes last: a thread that reads true from the atomic also sees the final
    // m_stepsRan and m_timedOut.
    m_finished = true;
}

void DialogDriver::PumpUntilFinished() const {
    while (!m_finished) {
        MSG msg;
        // Peeking also delivers messages sent from other threads, so a step that calls
        // SendMessageW on the dialog gets its answer here.
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            AfxPumpMessage(msg);
        else
            Sleep(kPollMs);
    }
}

namespace {
struct ChildSearch {
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK FindChildOfClass(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<ChildSearch*>(lParam);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (_wcsicmp(name, search->className) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}
} // namespace

CString ChildText(HWND parent, const wchar_t* className) {
    ChildSearch search = {className, nullptr};
    EnumChildWindows(parent, FindChildOfClass, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return CString();
    const int length = static_cast<int>(SendMessageW(search.found, WM_GETTEXTLENGTH, 0, 0));
    // WM_GETTEXT counts the terminator in the buffer size: "OK" has length 2, needs 3 characters
    // and is cut back to 2.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(search.found, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return CString(text.c_str());
}

#include "framework/msgbox.h"

namespace {
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}
} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

CString AfxGetAppName() {
    wchar_t path[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    CString name(path, static_cast<int>(n));
    name = name.Mid(name.ReverseFind(L'\\') + 1);
    int dot = name.ReverseFind(L'.');
    if (dot > 0)
        name = name.Left(dot);
    return name;
}

int VbMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
    CString title = (caption && *caption) ? CString(caption) : AfxGetAppName();
    CString body(text);
    // A hidden owner would be activated when the box closes, and the keyboard would stay with
    // that invisible window: such a box has no owner.
    if (owner && !IsWindowVisible(owner))
        owner = nullptr;
    if (Handler())
        return Handler()(owner, body, title, type);
    return MessageBoxW(owner, body, title, type);
}

int AfxMessageBox(const wchar_t* text, UINT type, UINT /*helpId*/) {
    if ((type & MB_ICONMASK) == 0)
        type |= MB_ICONEXCLAMATION;
    HWND owner = GetActiveWindow();
    return VbMessageBox(owner, text, nullptr, type);
}

// Helpers of the framework tests: pumping with a deadline and recording message boxes.
#pragma once

#include "framework/msgbox.h"

#include <functional>
#include <vector>

// Pumps this thread's messages until the condition holds or the deadline passes.
inline bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Records every message box while it lives and answers it with IDOK.
class MessageBoxRecorder {
public:
    struct Box {
        CString text;
        UINT type;
    };
    MessageBoxRecorder() {
        m_previous =
            SetMessageBoxHandler([this](HWND, const CString& text, const CString&, UINT type) {
                boxes.push_back({text, type});
                return IDOK;
            });
    }
    ~MessageBoxRecorder() { SetMessageBoxHandler(std::move(m_previous)); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<Box> boxes;

private:
    MessageBoxHandler m_previous;
};

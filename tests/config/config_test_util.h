// Helpers of the config tests: pumping with a deadline, a parent window that records commands.
#pragma once

#include "framework/wnd.h"

#include <functional>
#include <vector>

inline bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (CWnd::WalkPreTranslateTree(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Pumps what is queued now.
inline void PumpPending() {
    PumpUntil([] { return false; }, 50);
}

// A top-level window that records the WM_COMMAND messages it gets.
class CommandRecorder : public CWnd {
public:
    CommandRecorder() {
        CreateEx(0, nullptr, L"HTML window test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 100, 100,
                 560, 420, nullptr, nullptr);
    }
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            commands.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A real notepad in another process for the tests that type or paste into it, and the
// search for a process's windows.
#pragma once

#include "framework/cstring.h"

#include <functional>
#include <string>

// The first visible top-level window of the process that match accepts, or null.
HWND FindVisibleTopWindow(DWORD pid, const std::function<bool(HWND)>& match);

// A notepad started for the test and ended with it.
class Notepad {
public:
    Notepad() = default;
    ~Notepad();
    Notepad(const Notepad&) = delete;
    Notepad& operator=(const Notepad&) = delete;

    // Starts notepad and waits for its window with its edit; Problem says what went wrong.
    bool Start();
    const std::wstring& Problem() const { return m_problem; }
    HWND Main() const { return m_main; }
    HWND Edit() const { return m_edit; }
    // Brings notepad to the front until its edit has the keyboard focus.
    bool Focus();
    void Clear();
    CString Text() const;
    // Polls the text until it equals expected or the deadline passes; returns the last text.
    std::wstring WaitForText(const CString& expected) const;

private:
    PROCESS_INFORMATION m_process = {};
    HWND m_main = nullptr;
    HWND m_edit = nullptr;
    std::wstring m_problem;
};

// The windows of this process that have an object attached: for each, the object and the window
// procedure that the framework's procedure replaced. Looked up on every message, so kept in the
// process (a window property costs a round trip to the server under Wine). Any thread.
#pragma once

#include <windows.h>

class CWnd;

struct WindowAttachment {
    CWnd* wnd = nullptr;     // null once detached while another procedure was above ours
    WNDPROC super = nullptr; // the procedure messages go on to
};

void AddWindowAttachment(HWND hWnd, const WindowAttachment& attachment);
// The window's entry, or one with both members null.
WindowAttachment FindWindowAttachment(HWND hWnd);
void SetAttachedObject(HWND hWnd, CWnd* wnd);
void RemoveWindowAttachment(HWND hWnd);

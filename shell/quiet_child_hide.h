// Takes a child window's visible flag away for a while, and gives it back, the way
// DefWindowProc's WM_SETREDRAW does: nothing moves or repaints, and the control itself hears
// nothing (a tree view would measure all its items again on a style change or its own
// WM_SETREDRAW). For a window about to hide, whose focused tree view would otherwise repaint
// itself (and its scroll bar, which takes milliseconds under Wine's default theme) as the
// activation leaves it. A child that was hidden already is left alone.
#pragma once

#include "framework/wnd.h"

class QuietChildHide {
public:
    explicit QuietChildHide(CWnd& child) : m_child(child.GetSafeHwnd()) {
        if (!m_child || !(::GetWindowLongW(m_child, GWL_STYLE) & WS_VISIBLE)) {
            m_child = nullptr;
            return;
        }
        ::DefWindowProcW(m_child, WM_SETREDRAW, FALSE, 0);
    }
    QuietChildHide(const QuietChildHide&) = delete;
    QuietChildHide& operator=(const QuietChildHide&) = delete;
    ~QuietChildHide() { End(); }
    // Gives the flag back now (once).
    void End() {
        if (m_child && ::IsWindow(m_child))
            ::DefWindowProcW(m_child, WM_SETREDRAW, TRUE, 0);
        m_child = nullptr;
    }

private:
    HWND m_child;
};

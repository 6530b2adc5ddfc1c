// Takes a child window's visible flag away for a while, and gives it back, without moving or
// redrawing anything (as WM_SETREDRAW does in DefWindowProc): for a window about to hide, whose
// focused tree view would otherwise repaint itself (and its scroll bar, which takes
// milliseconds under Wine's default theme) as the activation leaves it. A child that was hidden
// already is left alone.
#pragma once

#include "framework/wnd.h"

class QuietChildHide {
public:
    explicit QuietChildHide(CWnd& child) : m_child(child.GetSafeHwnd()) {
        const LONG style = m_child ? ::GetWindowLongW(m_child, GWL_STYLE) : 0;
        if (!(style & WS_VISIBLE)) {
            m_child = nullptr;
            return;
        }
        ::SetWindowLongW(m_child, GWL_STYLE, style & ~WS_VISIBLE);
    }
    QuietChildHide(const QuietChildHide&) = delete;
    QuietChildHide& operator=(const QuietChildHide&) = delete;
    ~QuietChildHide() {
        if (m_child && ::IsWindow(m_child))
            ::SetWindowLongW(m_child, GWL_STYLE, ::GetWindowLongW(m_child, GWL_STYLE) | WS_VISIBLE);
    }

private:
    HWND m_child;
};

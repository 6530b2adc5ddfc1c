/*
 * Makes a text link usable by mouse and keyboard: a mouse release, Enter and Space all end in
 * Activate, which runs the action given to Create. WindowProc claims those keys from the dialog so
 * that they reach OnKeyDown. Focus changes only invalidate the label, and OnPaint then adds or
 * omits the focus rectangle.
 */
#include "config/html_window/link_label.h"

BEGIN_MESSAGE_MAP(CLinkLabel, CHyperLink)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CLinkLabel::Create(const wchar_t* text, const RECT& rect, CWnd* parent, UINT id, HFONT font,
                        COLORREF linkColour, std::function<void()> action) {
    m_action = std::move(action);
    SetColours(linkColour, linkColour);
    if (!CreateEx(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_NOPREFIX, rect,
                  parent, id))
        return FALSE;
    SetFont(font, FALSE);
    return TRUE;
}

void CLinkLabel::Activate() {
    if (m_action)
        m_action();
}

LRESULT CLinkLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) {
        // Enter and Space belong to the link; Esc and Tab stay with the dialog.
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        // Without DLGC_WANTMESSAGE, Enter would press the dialog's default button. The message
        // pointer is null when the dialog asks without a key at hand.
        if (msg && msg->message == WM_KEYDOWN &&
            (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE))
            return DLGC_WANTMESSAGE;
        return DLGC_WANTCHARS;
    }
    return CHyperLink::WindowProc(message, wParam, lParam);
}

void CLinkLabel::OnPaint() {
    CHyperLink::OnPaint();
    if (::GetFocus() != m_hWnd)
        return;
    HDC dc = ::GetDC(m_hWnd);
    RECT rect;
    GetClientRect(&rect);
    ::DrawFocusRect(dc, &rect);
    ::ReleaseDC(m_hWnd, dc);
}

void CLinkLabel::OnLButtonUp(UINT, CPoint point) {
    RECT rect;
    GetClientRect(&rect);
    // Releasing the button outside the label does not activate it.
    if (::PtInRect(&rect, point))
        Activate();
}

void CLinkLabel::OnKeyDown(UINT nChar, UINT, UINT) {
    if (nChar == VK_RETURN || nChar == VK_SPACE)
        Activate();
    else
        Default();
}

void CLinkLabel::OnSetFocus(CWnd*) {
    Invalidate();
}

void CLinkLabel::OnKillFocus(CWnd*) {
    Invalidate();
}

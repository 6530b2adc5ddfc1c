#include "config/html_window/link_label.h"

#include "framework/raii.h"

BEGIN_MESSAGE_MAP(CLinkLabel, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CLinkLabel::Create(const wchar_t* text, const RECT& rect, CWnd* parent, UINT id, HFONT font,
                        COLORREF textColour, COLORREF background, std::function<void()> action) {
    m_font = font;
    m_textColour = textColour;
    m_background = background;
    m_action = std::move(action);
    return CreateEx(0, nullptr, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id);
}

void CLinkLabel::Activate() {
    if (m_action)
        m_action();
}

LRESULT CLinkLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) {
        // Enter and Space belong to the link; Esc and Tab stay with the dialog.
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg && msg->message == WM_KEYDOWN &&
            (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE))
            return DLGC_WANTMESSAGE;
        return DLGC_WANTCHARS;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CLinkLabel::OnPaint() {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    CBrush back;
    back.CreateSolidBrush(m_background);
    ::FillRect(hdc, &rc, back);
    LOGFONTW lf = {};
    ::GetObjectW(m_font ? m_font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)),
                 sizeof(lf), &lf);
    lf.lfUnderline = TRUE;
    CFont underlined;
    underlined.CreateFontIndirect(&lf);
    {
        CSelectObject select(hdc, underlined);
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, m_textColour);
        CString text = GetWindowText();
        RECT textRect = rc;
        ::DrawTextW(hdc, text, -1, &textRect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        int width = textRect.right - textRect.left;
        int left = rc.left + 1;
        RECT drawRect = {left, rc.top, left + width, rc.bottom};
        ::DrawTextW(hdc, text, -1, &drawRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (::GetFocus() == m_hWnd) {
            RECT focus = {drawRect.left - 1, rc.top, drawRect.right + 1, rc.bottom};
            ::DrawFocusRect(hdc, &focus);
        }
    }
    ::EndPaint(m_hWnd, &ps);
}

BOOL CLinkLabel::OnEraseBkgnd(HDC) {
    return TRUE;
}

BOOL CLinkLabel::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}

void CLinkLabel::OnLButtonUp(UINT, CPoint) {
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

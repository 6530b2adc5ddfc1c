/*
 * Draws a static control as a link and opens its address through the shell. A click runs from
 * OnLButtonUp to OpenLink, which takes the address from GetURL and gives it to ShellOpenLink; that
 * checks it with IsOpenableLink, then calls the installed handler or, without one, ShellExecuteW.
 * Success marks the link as visited and repaints it, so OnPaint picks the other colour. The
 * handler is shared by the whole process, with no lock around it.
 */
#include "kits/hyperlink.h"

#include <shellapi.h>

#include <cwctype>

namespace {
// Built on the first call, so it is ready even for code that runs during static initialisation.
ShellOpenHandler& Handler() {
    static ShellOpenHandler handler;
    return handler;
}

bool StartsWithNoCase(const wchar_t* text, const wchar_t* prefix, size_t& length) {
    length = wcslen(prefix);
    return _wcsnicmp(text, prefix, length) == 0;
}
} // namespace

bool IsOpenableLink(const wchar_t* url) {
    if (!url)
        return false;
    size_t schemeLength = 0;
    // The chain stops at the first prefix that matches, which leaves schemeLength at that prefix's
    // length.
    if (!StartsWithNoCase(url, L"http://", schemeLength) &&
        !StartsWithNoCase(url, L"https://", schemeLength) &&
        !StartsWithNoCase(url, L"mailto:", schemeLength))
        return false;
    if (!url[schemeLength])
        return false;
    for (const wchar_t* p = url; *p; ++p) {
        if (*p <= L' ' || *p == 0x7F || *p == L'"' || std::iswspace(*p))
            return false;
    }
    return true;
}

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler) {
    ShellOpenHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool ShellOpenLink(HWND owner, const CString& url) {
    if (!IsOpenableLink(url))
        return false;
    if (Handler())
        return Handler()(owner, url);
    const HINSTANCE result = ::ShellExecuteW(owner, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
    // The returned value is no real handle: above 32 means success, anything else is an error
    // code.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
ON_WM_PAINT()
ON_WM_SETCURSOR()
ON_WM_LBUTTONUP()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CHyperLink::CHyperLink() = default;

CHyperLink::~CHyperLink() = default;

CString CHyperLink::GetURL() const {
    return m_url.IsEmpty() && m_hWnd ? GetWindowText() : m_url;
}

void CHyperLink::SetColours(COLORREF link, COLORREF visited) {
    m_linkColour = link;
    m_visitedColour = visited;
    if (m_hWnd)
        Invalidate();
}

bool CHyperLink::OpenLink() {
    HWND owner = m_hWnd ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr;
    if (!ShellOpenLink(owner, GetURL()))
        return false;
    m_bVisited = true;
    if (m_hWnd)
        Invalidate();
    return true;
}

LRESULT CHyperLink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A static without SS_NOTIFY is transparent to the mouse; the link takes its clicks.
    if (message == WM_NCHITTEST)
        return HTCLIENT;
    return CStatic::WindowProc(message, wParam, lParam);
}

BOOL CHyperLink::OnEraseBkgnd(HDC) {
    return TRUE; // OnPaint fills the background
}

void CHyperLink::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (!dc)
        return;
    RECT rect;
    GetClientRect(&rect);
    // The background the parent gives its static texts.
    HBRUSH brush = reinterpret_cast<HBRUSH>(::SendMessageW(GetParent(), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(m_hWnd)));
    ::FillRect(dc, &rect, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));

    HFONT base = GetFont();
    if (!base)
        base = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // The underlined copy is kept between paints and made again only when the control's font
    // handle has changed.
    if (!m_underlined.GetSafeHandle() || m_underlinedFrom != base) {
        LOGFONTW font = {};
        ::GetObjectW(base, sizeof(font), &font);
        font.lfUnderline = TRUE;
        m_underlined.CreateFontIndirect(&font);
        m_underlinedFrom = base;
    }
    {
        // The inner block ends the selector's life before EndPaint gives back dc.
        CSelectObject select(dc, m_underlined.GetSafeHandle());
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, m_bVisited ? m_visitedColour : m_linkColour);
        const CString text = GetWindowText();
        // Without DT_NOPREFIX an ampersand in an address would be drawn as an underline of the
        // next character.
        UINT format = DT_NOPREFIX | DT_WORDBREAK;
        const DWORD style = GetStyle();
        if ((style & SS_TYPEMASK) == SS_CENTER)
            format |= DT_CENTER;
        else if ((style & SS_TYPEMASK) == SS_RIGHT)
            format |= DT_RIGHT;
        ::DrawTextW(dc, text, text.GetLength(), &rect, format);
    }
    ::EndPaint(m_hWnd, &ps);
}

BOOL CHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}

void CHyperLink::OnLButtonUp(UINT, CPoint point) {
    RECT rect;
    GetClientRect(&rect);
    if (::PtInRect(&rect, point))
        OpenLink();
}

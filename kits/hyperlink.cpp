#include "kits/hyperlink.h"

#include "kits/text_ink.h"

#include <shellapi.h>

#include <algorithm>
#include <cwctype>
#include <vector>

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
    if (message == WM_PRINTCLIENT) {
        Draw(reinterpret_cast<HDC>(wParam));
        return 0;
    }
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
    Draw(dc);
    ::EndPaint(m_hWnd, &ps);
}

void CHyperLink::Draw(HDC dc) {
    RECT rect;
    GetClientRect(&rect);
    // The background the parent gives its static texts.
    HBRUSH brush = reinterpret_cast<HBRUSH>(::SendMessageW(GetParent(), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(m_hWnd)));
    ::FillRect(dc, &rect, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));

    HFONT font = GetFont();
    if (!font)
        font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const COLORREF colour = m_bVisited ? m_visitedColour : m_linkColour;
    const CString text = GetWindowText();
    UINT format = DT_NOPREFIX | DT_WORDBREAK;
    const DWORD style = GetStyle();
    if ((style & SS_TYPEMASK) == SS_CENTER)
        format |= DT_CENTER;
    else if ((style & SS_TYPEMASK) == SS_RIGHT)
        format |= DT_RIGHT;

    CSelectObject select(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text, text.GetLength(), &rect, format);

    // The underline of an underlined font runs to the end of the text's advance widths, which
    // under Wine lies past the last glyph; this one ends where the glyphs do.
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    int offset = 1; // below the baseline
    int thickness = 1;
    if (const UINT size = ::GetOutlineTextMetricsW(dc, 0, nullptr)) {
        std::vector<BYTE> buffer(size);
        auto* outline = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (::GetOutlineTextMetricsW(dc, size, outline)) {
            thickness = std::max(1, static_cast<int>(outline->otmsUnderscoreSize));
            offset =
                std::max(1, -static_cast<int>(outline->otmsUnderscorePosition) - thickness / 2);
        }
    }
    CBrush line;
    line.CreateSolidBrush(colour);
    for (const TextInkLine& ink : MeasureTextInk(font, text, text.GetLength(), rect, format)) {
        RECT under = {ink.left, ink.top + metrics.tmAscent + offset, ink.right,
                      ink.top + metrics.tmAscent + offset + thickness};
        ::IntersectRect(&under, &under, &rect);
        ::FillRect(dc, &under, line);
    }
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

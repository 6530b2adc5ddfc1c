/*
 * Draws a coloured strip with one centred line of text in its own window class. The constructor
 * makes the font; Create registers the class, makes the window and then the brush that OnPaint
 * fills with. OnPaint reads m_strText each time, so a changed text shows at the next repaint.
 */
#include "config/options/banner.h"

#include "framework/app.h"

namespace {
constexpr wchar_t kBannerClass[] = L"VbOptionsBanner";
constexpr UINT kBannerId = 0xE900;

bool RegisterBannerClass() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // A second registration of the same name would fail, so an existing class counts as success.
    if (::GetClassInfoExW(AfxGetInstanceHandle(), kBannerClass, &wc))
        return true;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = kBannerClass;
    return ::RegisterClassExW(&wc) != 0;
}
} // namespace

BEGIN_MESSAGE_MAP(CBanner, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CBanner::CBanner() {
    LOGFONTW font = {};
    // A positive height is the cell height, internal leading included.
    font.lfHeight = 26;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy(font.lfFaceName, L"Times New Roman");
    m_font.CreateFontIndirect(&font);
}

CBanner::~CBanner() = default;

bool CBanner::Create(const RECT& rect, CWnd* parent) {
    if (!RegisterBannerClass() ||
        !CreateEx(0, kBannerClass, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, kBannerId))
        return false;
    SetBkColor();
    SetFont(m_font, FALSE);
    return true;
}

void CBanner::SetBkColor() {
    m_crBk = RGB(161, 157, 157);
    m_brush.CreateSolidBrush(m_crBk);
}

void CBanner::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);
    ::FillRect(dc, &client, m_brush);
    {
        // The inner block ends the font's selection before EndPaint gives up the device context.
        CSelectObject font(dc, m_font);
        ::SetBkMode(dc, TRANSPARENT);
        ::DrawTextW(dc, m_strText, m_strText.GetLength(), &client,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    ::EndPaint(m_hWnd, &ps);
}

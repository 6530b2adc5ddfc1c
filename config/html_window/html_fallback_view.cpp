/*
 * Turns an HTML text into native child windows and places them in up to two columns. Create parses
 * the text once and prepares fonts and brush, then CreateItems builds the child windows and Layout
 * measures and positions them; a resize runs Layout alone, so the windows are kept. Each item
 * refers to its block by index into m_page.blocks, so the parsed page must not change while items
 * exist. Link clicks leave through the stored handler.
 */
#include "config/html_window/html_fallback_view.h"

#include "res/html_window_ids.h"

#include <algorithm>

namespace {

constexpr int kMargin = 12;
constexpr int kColumnGap = 8;
constexpr int kBlockGap = 8;
constexpr UINT kFirstChildId = 100;

// The page's fonts: 16-pixel Verdana, 12 pixels for the small print.
HFONT MakeFont(int height, bool bold) {
    LOGFONTW lf = {};
    // A negative height asks for the height of the characters themselves, so 16 gives 16-pixel
    // type; a positive value would count the internal leading and give smaller letters.
    lf.lfHeight = -height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    wcscpy_s(lf.lfFaceName, L"Verdana");
    return ::CreateFontIndirectW(&lf);
}

} // namespace

BEGIN_MESSAGE_MAP(CHtmlFallbackView, CWnd)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

UINT CHtmlFallbackView::PictureResourceFor(const CString& src) {
    // The file name after the last "\", "/" or ":" (of a path, a URL or an "mk:@MSITStore:"
    // address inside the help file).
    const wchar_t* name = src;
    // For "mk:@MSITStore:help.chm::/logo.png" the name moves past each separator in turn and ends
    // at "logo.png". A text without separators is compared whole, and one ending in a separator
    // leaves an empty name, which gives 0.
    for (const wchar_t* p = src; *p; ++p) {
        if (*p == L'\\' || *p == L'/' || *p == L':')
            name = p + 1;
    }
    if (_wcsicmp(name, L"logo.png") == 0 || _wcsicmp(name, L"logo.bmp") == 0)
        return IDB_HTML_LOGO;
    if (_wcsicmp(name, L"seldlg-help.jpg") == 0)
        return IDB_HTML_SELDLG;
    return 0;
}

BOOL CHtmlFallbackView::Create(const RECT& rect, CWnd* parent, UINT id, const CString& html,
                               LinkHandler onLink) {
    // Page, handler, fonts and brush are set before CreateEx because creating a window already
    // sends messages: an early OnSize runs Layout with m_items still empty and places nothing.
    m_page = ParseHtmlBlocks(html);
    m_onLink = std::move(onLink);
    m_fonts[0].Attach(MakeFont(16, false));
    m_fonts[1].Attach(MakeFont(16, true));
    m_fonts[2].Attach(MakeFont(12, false));
    m_fonts[3].Attach(MakeFont(12, true));
    m_background.CreateSolidBrush(m_page.background);
    if (!CreateEx(WS_EX_CONTROLPARENT, nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect,
                  parent, id))
        return FALSE;
    CreateItems();
    Layout();
    return TRUE;
}

HFONT CHtmlFallbackView::FontFor(const HtmlBlock& block) const {
    // The index relies on the order in which Create fills m_fonts: a small bold block gives 2 + 1
    // = 3, the 12-pixel bold font.
    return m_fonts[(block.small ? 2 : 0) + (block.bold ? 1 : 0)];
}

// Walks the blocks in page order, which also becomes the tab order of the links. The child id is
// 100 plus the block's index, and a block whose window cannot be made gets no item but still uses
// up its id.
void CHtmlFallbackView::CreateItems() {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    UINT id = kFirstChildId;
    for (size_t i = 0; i < m_page.blocks.size(); ++i, ++id) {
        const HtmlBlock& block = m_page.blocks[i];
        Item item;
        item.block = i;
        HMENU childId = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
        if (block.kind == HtmlBlock::Kind::Link) {
            auto link = std::make_unique<CLinkLabel>();
            // The action captures its own copy of the target and so does not depend on the block
            // reference, which ends with this loop pass.
            CString target = block.target;
            RECT none = {0, 0, 0, 0};
            if (!link->Create(block.text, none, this, id, FontFor(block), m_page.linkColour,
                              [this, target] {
                                  if (m_onLink)
                                      m_onLink(target);
                              }))
                continue;
            item.hWnd = link->m_hWnd;
            item.link = std::move(link);
        } else if (block.kind == HtmlBlock::Kind::Picture) {
            UINT resource = PictureResourceFor(block.target);
            if (resource)
                item.bitmap.Attach(
                    static_cast<HBITMAP>(::LoadImageW(instance, MAKEINTRESOURCEW(resource),
                                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
            // A resource that fails to load also leaves the bitmap empty, so it ends in the
            // alternative text just like an unknown picture.
            if (item.bitmap) {
                BITMAP bm = {};
                ::GetObjectW(item.bitmap, sizeof(bm), &bm);
                // Layout takes a positive width here as the sign of a picture and uses the size as
                // it is; other items keep 0 and are measured as text.
                item.pictureSize = {bm.bmWidth, bm.bmHeight};
                // The static control draws the bitmap without owning it, so the item has to keep
                // the CBitmap for as long as the window shows it.
                item.hWnd =
                    ::CreateWindowExW(0, L"STATIC", block.text, WS_CHILD | WS_VISIBLE | SS_BITMAP,
                                      0, 0, 0, 0, m_hWnd, childId, instance, nullptr);
                ::SendMessageW(item.hWnd, STM_SETIMAGE, IMAGE_BITMAP,
                               reinterpret_cast<LPARAM>(item.bitmap.GetSafeHandle()));
            } else {
                // A picture we have no resource for shows its alternative text.
                item.hWnd = ::CreateWindowExW(0, L"STATIC", block.text,
                                              WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_CENTER, 0, 0,
                                              0, 0, m_hWnd, childId, instance, nullptr);
                ::SendMessageW(item.hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(block)),
                               FALSE);
            }
        } else {
            item.hWnd = ::CreateWindowExW(0, L"STATIC", block.text,
                                          WS_CHILD | WS_VISIBLE | SS_NOPREFIX |
                                              (block.centred ? SS_CENTER : SS_LEFT),
                                          0, 0, 0, 0, m_hWnd, childId, instance, nullptr);
            ::SendMessageW(item.hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(block)), FALSE);
        }
        if (item.hWnd)
            m_items.push_back(std::move(item));
    }
}

// Works in two passes: the first computes one rectangle per item, so that rects[i] belongs to
// m_items[i], and the second moves the windows. Nothing is moved earlier because the table and the
// whole page may still shift down.
void CHtmlFallbackView::Layout() {
    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    bool hasRightColumn = std::any_of(m_page.blocks.begin(), m_page.blocks.end(),
                                      [](const HtmlBlock& b) { return b.column >= 1; });
    int firstWidth = hasRightColumn ? std::max(m_page.firstColumnWidth, 0) : 0;
    // A page that gives no usable first column width gets a third of the window, for instance 200
    // of 600 pixels.
    if (hasRightColumn && firstWidth == 0)
        firstWidth = width / 3;

    HDC dc = ::GetDC(m_hWnd);
    std::vector<RECT> rects;
    rects.reserve(m_items.size());
    int yFull = kMargin;
    int yColumns[2] = {kMargin, kMargin};
    bool inTable = false;
    int tableTop = 0;
    std::vector<size_t> firstColumn; // items of the table's first column, centred beside the rest
    // Closes a table: centres the first column against the taller one and continues below both.
    // With tableTop 12 and columns ending at 112 and 212, the first column moves down by (200 -
    // 100) / 2 = 50. The column ends already include one gap, so the next block starts two gaps
    // below the last cell.
    auto endTable = [&] {
        int tableBottom = std::max(yColumns[0], yColumns[1]);
        int shift = ((tableBottom - tableTop) - (yColumns[0] - tableTop)) / 2;
        for (size_t i : firstColumn)
            ::OffsetRect(&rects[i], 0, std::max(shift, 0));
        firstColumn.clear();
        yFull = tableBottom + kBlockGap;
        inTable = false;
    };
    for (Item& item : m_items) {
        const HtmlBlock& block = m_page.blocks[item.block];
        // A table without a second column is laid out like the rest of the page, over the full
        // width.
        bool tableBlock = block.column >= 0 && hasRightColumn;
        if (tableBlock && !inTable) {
            yColumns[0] = yColumns[1] = tableTop = yFull;
            inTable = true;
        } else if (!tableBlock && inTable) {
            endTable();
        }
        // Notes the index that this item's rectangle will get when it is pushed further down.
        if (tableBlock && block.column == 0)
            firstColumn.push_back(rects.size());
        int x0 = kMargin, x1 = width - kMargin;
        if (tableBlock && block.column == 0)
            x1 = kMargin + firstWidth;
        else if (tableBlock)
            x0 = kMargin + firstWidth + kColumnGap;
        // In a very narrow window x1 can lie left of x0; a width of 20 would give 8 - 12 = -4,
        // which becomes 1.
        int regionWidth = std::max(x1 - x0, 1);

        SIZE size = {0, 0};
        if (item.pictureSize.cx > 0) {
            size = item.pictureSize;
        } else {
            CSelectObject select(dc, FontFor(block));
            CString text = block.text;
            RECT measure = {0, 0, regionWidth, 0};
            UINT flags = DT_CALCRECT | DT_NOPREFIX |
                         (block.kind == HtmlBlock::Kind::Link ? DT_SINGLELINE : DT_WORDBREAK);
            ::DrawTextW(dc, text, -1, &measure, flags);
            // A link keeps its measured width plus two pixels, so its window covers little more
            // than its words; a link wider than the region is cut to it, as it does not wrap.
            size.cx = std::min<LONG>(measure.right + 2, regionWidth);
            size.cy = measure.bottom + 2;
            if (block.kind == HtmlBlock::Kind::Text)
                size.cx = regionWidth; // statics align their own text
        }
        bool centred = block.centred ||
                       (tableBlock && block.column == 0 && block.kind == HtmlBlock::Kind::Picture);
        int x = centred ? x0 + (regionWidth - size.cx) / 2 : x0;
        // This is a reference, so the addition below advances just the column the block stands in.
        // Columns 1 and above share the right-hand position.
        int& y = tableBlock ? yColumns[block.column == 0 ? 0 : 1] : yFull;
        rects.push_back({x, y, x + size.cx, y + size.cy});
        y += size.cy + kBlockGap;
    }
    // A table that ends the page has no later block to close it, so its first column is centred
    // here.
    if (inTable)
        endTable();
    ::ReleaseDC(m_hWnd, dc);

    // The page stands in the middle of a taller window.
    int bottom = kMargin;
    for (const RECT& r : rects)
        bottom = std::max<int>(bottom, r.bottom + kMargin);
    // With a page 300 pixels high, margins included, in a window of 400 the shift is 50; a window
    // shorter than the page gives 0 and the page starts at the top.
    int shift = std::max<int>(0, ((client.bottom - client.top) - bottom) / 2);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const RECT& r = rects[i];
        ::MoveWindow(m_items[i].hWnd, r.left, r.top + shift, r.right - r.left, r.bottom - r.top,
                     TRUE);
    }
}

// The labels remain owned by m_items, so the pointers are valid only as long as the items are.
std::vector<CLinkLabel*> CHtmlFallbackView::Links() const {
    std::vector<CLinkLabel*> links;
    for (const Item& item : m_items) {
        if (item.link)
            links.push_back(item.link.get());
    }
    return links;
}

void CHtmlFallbackView::FocusFirstLink() {
    CLinkLabel* first = nullptr;
    for (const Item& item : m_items) {
        if (!item.link)
            continue;
        if (!first)
            first = item.link.get();
        if (wcsncmp(m_page.blocks[item.block].target, L"app:", 4) == 0) {
            item.link->SetFocus();
            return;
        }
    }
    // Reached when no link starts with exactly "app:"; on a page without links the focus stays
    // where it was.
    if (first)
        first->SetFocus();
}

void CHtmlFallbackView::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    Layout();
}

BOOL CHtmlFallbackView::OnEraseBkgnd(HDC hdc) {
    RECT rc;
    GetClientRect(&rc);
    ::FillRect(hdc, &rc, m_background);
    // TRUE tells Windows that the background is done, so it does not erase again.
    return TRUE;
}

// The returned brush fills the control behind its text and the background colour matches it, so
// texts blend into the page. The view keeps ownership of the brush.
HBRUSH CHtmlFallbackView::OnCtlColor(HDC hdc, CWnd*, UINT) {
    ::SetBkColor(hdc, m_page.background);
    ::SetTextColor(hdc, RGB(0, 0, 0));
    return m_background;
}

#include "kits/rulerrichedit.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>

namespace {
constexpr int kRulerHeight = 18;

// The cookie of ReadStream. The data is borrowed and must outlive the StreamIn call; pos never
// passes size.
struct InBuffer {
    const BYTE* data;
    size_t size;
    size_t pos;
};

// Hands over the next bytes, at most count of them. With 5000 bytes and a count of 4096 the calls
// give 4096, 904 and then 0; zero bytes read is what ends the stream.
DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* read) {
    InBuffer* in = reinterpret_cast<InBuffer*>(cookie);
    size_t n = in->size - in->pos;
    if (n > static_cast<size_t>(count))
        n = static_cast<size_t>(count);
    memcpy(buffer, in->data + in->pos, n);
    in->pos += n;
    *read = static_cast<LONG>(n);
    return 0;
}

DWORD CALLBACK WriteStream(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* written) {
    std::string* out = reinterpret_cast<std::string*>(cookie);
    out->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(count));
    *written = count;
    return 0;
}

bool IsRtf(const CString& text) {
    return wcsncmp(text.GetString(), L"{\\rtf", 5) == 0;
}

// Measures first, then converts. Since the size is passed, no terminator is counted, so the buffer
// gets one extra place and ReleaseBuffer the exact length.
CString FromAnsi(const std::string& bytes) {
    if (bytes.empty())
        return CString();
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    CString text;
    wchar_t* buffer = text.GetBuffer(length + 1);
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, buffer, length);
    text.ReleaseBuffer(length);
    return text;
}
} // namespace

std::string CRulerRichEditCtrl::ToRtfBytes(const CString& rtf) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(rtf.GetLength()));
    const wchar_t* p = rtf.GetString();
    for (int i = 0; i < rtf.GetLength(); ++i) {
        const wchar_t ch = p[i];
        if (ch < 0x80) {
            bytes += static_cast<char>(ch);
        } else {
            // \u takes a signed 16-bit value; "?" is the one fallback character (\uc1).
            char escape[16];
            snprintf(escape, sizeof(escape), "\\u%d?", static_cast<int>(static_cast<short>(ch)));
            bytes += escape;
        }
    }
    return bytes;
}

BOOL CRulerRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (m_hWnd || !parent)
        return FALSE;
    // Tab stop and scroll bars are for the inner window. WS_EX_CONTROLPARENT lets dialog
    // navigation step inside to it; WS_TABSTOP on the outer window as well would add a second
    // stop.
    const DWORD outerStyle =
        (style & ~(WS_TABSTOP | WS_VSCROLL | WS_HSCROLL)) | WS_CHILD | WS_CLIPCHILDREN;
    if (!CreateEx(WS_EX_CONTROLPARENT, nullptr, L"", outerStyle, rect, parent, id))
        return FALSE;

    const DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                            ES_WANTRETURN | (style & WS_TABSTOP);
    const RECT empty = {0, 0, 0, 0};
    // A failure here takes the outer window down again, whereas a missing toolbar is tolerated:
    // later code tests its handle.
    if (!m_edit.Create(editStyle, empty, this, id)) {
        DestroyWindow();
        return FALSE;
    }
    // A rich edit starts with the bold System font; take the parent's font instead.
    HFONT font = parent->GetFont();
    if (!font)
        font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    m_edit.SetFont(font, FALSE);

    HWND toolbar =
        ::CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                          WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NODIVIDER |
                              CCS_NORESIZE | CCS_NOPARENTALIGN,
                          0, 0, 0, 0, m_hWnd, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (toolbar) {
        m_toolbar.Attach(toolbar);
        // The toolbar must know the structure size before buttons are added. The 0 by 0 bitmap
        // size leaves no room for images beside the text labels.
        m_toolbar.SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
        m_toolbar.SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
        static const wchar_t* const labels[] = {L"B", L"I", L"U"};
        TBBUTTON buttons[3] = {};
        for (int i = 0; i < 3; ++i) {
            buttons[i].iBitmap = I_IMAGENONE;
            buttons[i].idCommand = IDB_BOLD + i;
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
            buttons[i].iString = reinterpret_cast<INT_PTR>(labels[i]);
        }
        m_toolbar.SendMessage(TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
    }
    m_ruler.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, empty, this, 0);

    // The children were created with empty rectangles, and a WM_SIZE arriving before the inner
    // window exists is ignored, so the first real layout happens here.
    LayoutChildren();
    return TRUE;
}

// Each visible strip pushes top down and a hidden one takes no room. With 22-pixel buttons the bar
// takes 26 pixels, the ruler 18, and the text starts at 44.
void CRulerRichEditCtrl::LayoutChildren() {
    if (!m_hWnd || !m_edit.m_hWnd)
        return;
    RECT rc;
    GetClientRect(&rc);
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    int top = 0;
    if (m_toolbar.m_hWnd) {
        if (m_bToolbarVisible) {
            const int buttonHeight = HIWORD(m_toolbar.SendMessage(TB_GETBUTTONSIZE));
            const int barHeight = buttonHeight + 4;
            m_toolbar.MoveWindow(0, 0, width, barHeight);
            m_toolbar.ShowWindow(SW_SHOWNA);
            top += barHeight;
        } else {
            m_toolbar.ShowWindow(SW_HIDE);
        }
    }
    if (m_ruler.m_hWnd) {
        if (m_bRulerVisible) {
            m_ruler.MoveWindow(0, top, width, kRulerHeight);
            m_ruler.ShowWindow(SW_SHOWNA);
            top += kRulerHeight;
        } else {
            m_ruler.ShowWindow(SW_HIDE);
        }
    }
    // In a client area 30 pixels high, strips of 44 are cut to 30, so the edit gets height 0
    // instead of -14.
    if (top > height)
        top = height;
    m_edit.MoveWindow(0, top, width, height - top);
}

void CRulerRichEditCtrl::SetToolbarVisible(bool visible) {
    m_bToolbarVisible = visible;
    LayoutChildren();
}

void CRulerRichEditCtrl::SetRulerVisible(bool visible) {
    m_bRulerVisible = visible;
    LayoutChildren();
}

void CRulerRichEditCtrl::SetReadOnly(bool readOnly) {
    m_edit.SetReadOnly(readOnly ? TRUE : FALSE);
}

bool CRulerRichEditCtrl::IsReadOnly() const {
    return (m_edit.GetStyle() & ES_READONLY) != 0;
}

void CRulerRichEditCtrl::MakeRoomFor(size_t length) {
    const long long needed =
        std::min<long long>(static_cast<long long>(length), std::numeric_limits<long>::max());
    if (needed > m_edit.GetLimitText())
        m_edit.LimitText(static_cast<long>(needed));
}

void CRulerRichEditCtrl::StreamInText(const CString& rtf, bool selectionOnly) {
    const int selection = selectionOnly ? SFF_SELECTION : 0;
    if (IsRtf(rtf)) {
        const std::string bytes = ToRtfBytes(rtf);
        // A whole text always goes in whole: every character takes at least one byte of RTF.
        if (!selectionOnly)
            MakeRoomFor(bytes.size());
        InBuffer in = {reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), 0};
        EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&in), 0, ReadStream};
        m_edit.StreamIn(SF_RTF | selection, stream);
    } else {
        if (!selectionOnly)
            MakeRoomFor(static_cast<size_t>(rtf.GetLength()));
        InBuffer in = {reinterpret_cast<const BYTE*>(rtf.GetString()),
                       static_cast<size_t>(rtf.GetLength()) * sizeof(wchar_t), 0};
        EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&in), 0, ReadStream};
        m_edit.StreamIn(SF_TEXT | SF_UNICODE | selection, stream);
    }
}

std::string CRulerRichEditCtrl::StreamOutRtf(bool selectionOnly) const {
    std::string bytes;
    EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&bytes), 0, WriteStream};
    m_edit.SendMessage(EM_STREAMOUT, SF_RTF | (selectionOnly ? SFF_SELECTION : 0),
                       reinterpret_cast<LPARAM>(&stream));
    return bytes;
}

void CRulerRichEditCtrl::SetRtfText(const CString& rtf) {
    StreamInText(rtf, false);
}

CString CRulerRichEditCtrl::GetRtfText() const {
    return FromAnsi(StreamOutRtf(false));
}

void CRulerRichEditCtrl::ReplaceSelectionRtf(const CString& rtf) {
    StreamInText(rtf, true);
}

// Selects everything before the final mark, streams that selection out and restores the old one;
// though the method is const, the window's selection does move meanwhile. Paragraphs "ab" and "c"
// count 2 + 1 + 1 = 4, so the range 0 to 4 stops before the last mark.
std::string CRulerRichEditCtrl::GetRtfWithoutFinalMark() const {
    CHARRANGE saved = {0, 0};
    m_edit.SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&saved));
    // Character count without the final paragraph mark (a break counts one).
    GETTEXTLENGTHEX info = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    const LONG length =
        static_cast<LONG>(m_edit.SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&info)));
    CHARRANGE all = {0, length};
    m_edit.SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    std::string bytes = StreamOutRtf(true);
    m_edit.SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&saved));
    return bytes;
}

void CRulerRichEditCtrl::SetModifiedFlag(bool modified) {
    m_edit.SetModify(modified ? TRUE : FALSE);
}

bool CRulerRichEditCtrl::IsModified() const {
    return m_edit.GetModify() != FALSE;
}

void CRulerRichEditCtrl::SetSelectionFontSize(int points) {
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_SIZE;
    // The height is in twips, twenty to a point: 12 points give 240.
    format.yHeight = points * 20;
    m_edit.SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

CString CRulerRichEditCtrl::GetPlainText() const {
    return m_edit.GetWindowText();
}

void CRulerRichEditCtrl::Cut() {
    m_edit.Cut();
}

void CRulerRichEditCtrl::ToggleSelectionEffect(DWORD mask, DWORD effect) {
    if (IsReadOnly())
        return;
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    m_edit.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // EM_GETCHARFORMAT clears the mask bit of an attribute that varies within the selection. A
    // partly bold selection therefore counts as not bold: the first click makes it all bold, the
    // next removes it.
    const bool on = (format.dwMask & mask) && (format.dwEffects & effect);
    // Narrowing the mask to one attribute keeps the font, size and other values just read from
    // being written over a mixed selection.
    format.dwMask = mask;
    format.dwEffects = on ? 0 : effect;
    m_edit.SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    m_edit.SetFocus();
}

LRESULT CRulerRichEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The editing and clipboard messages belong to the inner window.
    const bool editMessage = (message >= EM_GETSEL && message <= 0x00DF) ||
                             (message >= WM_CUT && message <= WM_UNDO) ||
                             (message >= WM_USER && message <= WM_USER + 0x200);
    if (editMessage && m_edit.m_hWnd)
        return m_edit.SendMessage(message, wParam, lParam);

    switch (message) {
    case WM_SIZE:
        LayoutChildren();
        return 0;
    case WM_SETFOCUS:
        if (m_edit.m_hWnd)
            m_edit.SetFocus();
        return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETFONT:
    case WM_GETFONT:
        // Before the inner window exists, as during CreateEx, the answer is 0.
        return m_edit.m_hWnd ? m_edit.SendMessage(message, wParam, lParam) : 0;
    case WM_COMMAND:
        if (m_toolbar.m_hWnd && reinterpret_cast<HWND>(lParam) == m_toolbar.m_hWnd) {
            switch (LOWORD(wParam)) {
            case IDB_BOLD:
                ToggleSelectionEffect(CFM_BOLD, CFE_BOLD);
                break;
            case IDB_ITALIC:
                ToggleSelectionEffect(CFM_ITALIC, CFE_ITALIC);
                break;
            case IDB_UNDERLINE:
                ToggleSelectionEffect(CFM_UNDERLINE, CFE_UNDERLINE);
                break;
            }
            return 0;
        }
        // The parent sees the inner window's handle in lParam, but the id in wParam matches the
        // control's, because Create gives both windows the same id.
        if (m_edit.m_hWnd && reinterpret_cast<HWND>(lParam) == m_edit.m_hWnd)
            return ::SendMessageW(GetParent(), message, wParam, lParam);
        break;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && m_edit.m_hWnd && header->hwndFrom == m_edit.m_hWnd)
            return ::SendMessageW(GetParent(), message, wParam, lParam);
        break;
    }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CRulerRichEditCtrl::CRuler::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return CWnd::WindowProc(message, wParam, lParam);
    // Ticks every eighth of an inch, taller at each half and whole inch.
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    const int perInch = ::GetDeviceCaps(dc, LOGPIXELSX);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    // Multiplying before dividing keeps rounding errors from adding up: at 100 dots per inch the
    // eighth tick lands on 100, while 8 * (100 / 8) would give 96.
    for (int i = 1; i * perInch / 8 < rc.right; ++i) {
        const int x = i * perInch / 8;
        // In a strip 18 pixels high the ticks are 9, 6 and 3 pixels. Whole inches are tested first
        // because multiples of 8 are multiples of 4 too.
        const int tick = (i % 8 == 0) ? rc.bottom / 2 : (i % 4 == 0) ? rc.bottom / 3 : 3;
        ::MoveToEx(dc, x, rc.bottom - 1, nullptr);
        ::LineTo(dc, x, rc.bottom - 1 - tick);
    }
    ::MoveToEx(dc, 0, rc.bottom - 1, nullptr);
    ::LineTo(dc, rc.right, rc.bottom - 1);
    ::SelectObject(dc, oldPen);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

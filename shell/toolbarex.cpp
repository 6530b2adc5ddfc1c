/*
 * Keeps the buttons and their rectangles in two vectors that run in step, and registers one
 * tooltip tool per button under its command id. Painting lays the buttons out, stores their
 * rectangles and moves the tools to them. The mouse handlers then ask the tooltip control which
 * tool lies under the pointer, so hit testing follows the last painted layout. Hover and pressed
 * state only choose the frame colour; releasing the mouse button sends the command.
 */
#include "shell/toolbarex.h"

#include "framework/raii.h"

BEGIN_MESSAGE_MAP(CToolBarExCtrl, CStatic)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CToolBarExCtrl::CToolBarExCtrl() = default;

CToolBarExCtrl::~CToolBarExCtrl() {
    FreeButtons();
}

// The strip owns the icons, and either handle may be null. Both vectors are emptied together
// because they share their indexes.
void CToolBarExCtrl::FreeButtons() {
    for (_BUTTONEX& button : m_buttons) {
        if (button.hIcon)
            DestroyIcon(button.hIcon);
        if (button.hDisabledIcon)
            DestroyIcon(button.hDisabledIcon);
    }
    m_buttons.clear();
    m_buttonRects.clear();
}

// Does nothing without a window or when the tooltip exists already, so each AddButton can call it.
void CToolBarExCtrl::EnsureToolTip() {
    if (m_toolTip.GetSafeHwnd() || !m_hWnd)
        return;
    m_toolTip.CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr);
    m_toolTip.SendMessage(TTM_ACTIVATE, TRUE, 0);
}

// The control's window must exist by now: the tool is registered only here, and without it
// ButtonsAt cannot find the button.
void CToolBarExCtrl::AddButton(HICON icon, HICON disabledIcon, UINT cmd, const wchar_t* tooltip) {
    _BUTTONEX button;
    button.hIcon = icon;
    button.hDisabledIcon = disabledIcon;
    button.nCmd = cmd;
    button.strToolTip = tooltip ? tooltip : L"";
    m_buttons.push_back(button);
    // Stays empty until the first paint, and GetButtonRect returns it as it is.
    m_buttonRects.push_back(RECT{0, 0, 0, 0});

    EnsureToolTip();
    if (m_toolTip.GetSafeHwnd()) {
        TTTOOLINFOW info = {};
        info.cbSize = sizeof(info);
        // Without TTF_IDISHWND the tool is an area of this window and uId is a free key. The
        // command id serves as that key here, in ButtonsAt and in OnPaint.
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = m_hWnd;
        info.uId = cmd;
        // Provisional area; OnPaint replaces it with the icon's real rectangle.
        info.rect = RECT{10, 10, 30, 30};
        info.lpszText = const_cast<wchar_t*>(m_buttons.back().strToolTip.GetString());
        m_toolTip.AddTool(&info);
    }
    Redraw();
}

void CToolBarExCtrl::EnableButton(int index, BOOL enable) {
    if (index < 0 || index >= GetButtonCount())
        return;
    m_buttons[static_cast<size_t>(index)].bEnabled = enable ? TRUE : FALSE;
    Redraw();
}

bool CToolBarExCtrl::IsButtonEnabled(int index) const {
    return index >= 0 && index < GetButtonCount() && m_buttons[static_cast<size_t>(index)].bEnabled;
}

RECT CToolBarExCtrl::GetButtonRect(int index) const {
    if (index < 0 || index >= GetButtonCount())
        return RECT{0, 0, 0, 0};
    return m_buttonRects[static_cast<size_t>(index)];
}

void CToolBarExCtrl::SetButtonSize(int cx, int cy) {
    m_sizeButton = SIZE{cx, cy};
    Redraw();
}

void CToolBarExCtrl::SetBkColor(COLORREF color) {
    m_clrBk = color;
    Redraw();
}

void CToolBarExCtrl::Redraw() {
    // No background erase is asked for, since OnPaint covers the whole client area from a bitmap.
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CToolBarExCtrl::PreTranslateMessage(MSG* pMsg) {
    const BOOL result = CStatic::PreTranslateMessage(pMsg);
    // The tooltip sees the message whatever the base class answered, but only the base class's
    // answer is returned.
    if (m_toolTip.GetSafeHwnd())
        m_toolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    return result;
}

// The tooltip control finds the tool at the point and the loop turns its command id back into
// indexes. Enabled buttons sharing that id are all listed, wherever they stand. True with an empty
// list means that the button there is disabled.
bool CToolBarExCtrl::ButtonsAt(POINT point, std::vector<int>& indexes) {
    indexes.clear();
    if (!m_toolTip.GetSafeHwnd())
        return false;
    TTHITTESTINFOW hit = {};
    hit.hwnd = m_hWnd;
    hit.pt = point;
    hit.ti.cbSize = sizeof(hit.ti);
    if (!m_toolTip.SendMessage(TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)))
        return false;
    for (int i = 0; i < GetButtonCount(); ++i) {
        const _BUTTONEX& button = m_buttons[static_cast<size_t>(i)];
        if (button.bEnabled && button.nCmd == hit.ti.uId)
            indexes.push_back(i);
    }
    return true;
}

// Off the buttons the hover mark is cleared; over a disabled one the list is empty and the mark
// stays as it was. If several buttons share the id, the last one is marked.
void CToolBarExCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    std::vector<int> under;
    if (!ButtonsAt(point, under)) {
        m_nHover = -1;
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    } else if (!under.empty()) {
        m_nHover = under.back();
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    }
    Redraw();
    CStatic::OnMouseMove(nFlags, point);
}

void CToolBarExCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    std::vector<int> under;
    if (!ButtonsAt(point, under)) {
        m_nPressed = -1;
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    } else if (!under.empty()) {
        m_nPressed = under.back();
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    }
    Redraw();
    CStatic::OnLButtonDown(nFlags, point);
}

// The place of release alone decides which commands are sent; m_nPressed is not consulted. The
// parent has handled each command by the time SendMessageW returns.
void CToolBarExCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    std::vector<int> under;
    if (!ButtonsAt(point, under)) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    } else {
        HWND parent = ::GetParent(m_hWnd);
        for (int index : under) {
            ::SendMessageW(parent, WM_COMMAND,
                           MAKEWPARAM(m_buttons[static_cast<size_t>(index)].nCmd, 0),
                           reinterpret_cast<LPARAM>(m_hWnd));
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        }
    }
    m_nPressed = -1;
    Redraw();
    CStatic::OnLButtonUp(nFlags, point);
}

// Draws everything into a memory bitmap and copies it to the screen in one go, which avoids
// flicker.
void CToolBarExCtrl::OnPaint() {
    PAINTSTRUCT ps;
    HDC screen = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    {
        // The inner block ends this object's life before DeleteObject below, because a bitmap
        // still selected into a device context cannot be deleted.
        CSelectObject selectBitmap(memory, bitmap);
        HBRUSH background = ::CreateSolidBrush(m_clrBk);
        ::FillRect(memory, &client, background);
        ::DeleteObject(background);

        RECT cell = {0, 0, m_sizeButton.cx, m_sizeButton.cy};
        for (size_t i = 0; i < m_buttons.size(); ++i) {
            const _BUTTONEX& button = m_buttons[i];
            // Centres the icon in its cell. With a 20x20 cell and a 16x16 icon both margins are 2,
            // so the first icon covers 2,2 to 18,18 and its frame 0,0 to 20,20.
            const int dx = (m_sizeButton.cx - m_sizeIcon.cx) / 2;
            const int dy = (m_sizeButton.cy - m_sizeIcon.cy) / 2;
            const RECT icon = {cell.left + dx, cell.top + dy, cell.right - dx, cell.bottom - dy};
            // Only the button under the pointer gets a frame: red if it is also the pressed one,
            // otherwise blue.
            if (static_cast<int>(i) == m_nHover) {
                const COLORREF color =
                    static_cast<int>(i) == m_nPressed ? RGB(255, 0, 0) : RGB(0, 0, 255);
                HBRUSH frameBrush = ::CreateSolidBrush(color);
                RECT frameRect = {icon.left - 2, icon.top - 2, icon.right + 2, icon.bottom + 2};
                ::FrameRect(memory, &frameRect, frameBrush);
                ::DeleteObject(frameBrush);
            }
            HICON drawn = button.hIcon;
            UINT flags = DST_ICON;
            // A disabled button uses its own disabled icon if it has one; otherwise DrawStateW
            // derives the look from the normal icon.
            if (!button.bEnabled) {
                if (button.hDisabledIcon)
                    drawn = button.hDisabledIcon;
                else
                    flags |= DSS_DISABLED;
            }
            ::DrawStateW(memory, nullptr, nullptr, reinterpret_cast<LPARAM>(drawn), 0, icon.left,
                         icon.top, m_sizeIcon.cx, m_sizeIcon.cy, flags);

            m_buttonRects[i] = icon;
            if (m_toolTip.GetSafeHwnd()) {
                TTTOOLINFOW info = {};
                info.cbSize = sizeof(info);
                info.hwnd = m_hWnd;
                info.uId = button.nCmd;
                info.rect = icon;
                m_toolTip.SendMessage(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
            }

            ::OffsetRect(&cell, m_sizeButton.cx, 0);
            // Starts a new row when the next cell would pass the right edge. In a client area 50
            // wide, cells of 20 end at 20 and 40; the third would end at 60 and moves to the left
            // of the next row.
            if (cell.right > client.right)
                cell = RECT{0, cell.top + m_sizeButton.cy, m_sizeButton.cx,
                            cell.top + 2 * m_sizeButton.cy};
        }
        ::BitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    }
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::EndPaint(m_hWnd, &ps);
}

// The tooltip window goes with the strip's window, while the icons stay until the destructor.
void CToolBarExCtrl::OnDestroy() {
    if (m_toolTip.GetSafeHwnd())
        m_toolTip.DestroyWindow();
    CStatic::OnDestroy();
}

/*
 * Draws a bar that the user drags to divide its parent's client area, and keeps its position in
 * m_nPos. A button press captures the mouse, moves clamp and shift the bar, and EndDrag, reached
 * by button up or lost capture, sends the parent WM_SIZE so that it can lay out its windows. The
 * cursor id also decides the direction: IDC_SIZEWE moves the bar sideways, IDC_SIZENS up and down.
 */
#include "config/splitter.h"

#include "framework/raii.h"

BEGIN_MESSAGE_MAP(CSplitter, CWnd)
ON_WM_PAINT()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
END_MESSAGE_MAP()

BOOL CSplitter::Create(CWnd* parent, UINT id, int pos, int min, int max, UINT cursorId) {
    m_nMin = min;
    m_nMax = max;
    m_nPos = pos;
    m_nCursorId = cursorId;
    m_nId = id;
    // The window starts with no size, and pos is only recorded in m_nPos, so the parent has to
    // place the bar.
    const RECT empty = {0, 0, 0, 0};
    if (!CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, empty, parent, id))
        return FALSE;
    m_bOwnsWindow = false; // destroyed with its parent
    return TRUE;
}

// A negative min, and a max below 1, count back from the far edge. With min 100, max -150 and
// extent 800, high is 650, so 700 becomes 650; with extent 200, high is 50 and the result is 100.
int CSplitter::ClampPosition(int coordinate, int min, int max, int extent) {
    const int low = min < 0 ? min + extent : min;
    const int high = max < 1 ? max + extent : max;
    if (coordinate > high)
        coordinate = high;
    if (coordinate < low) // when the bounds cross, the minimum wins
        coordinate = low;
    return coordinate;
}

void CSplitter::OnLButtonDown(UINT, CPoint) {
    Default();
    m_bDragging = true;
    ::SetCapture(m_hWnd);
}

void CSplitter::OnMouseMove(UINT, CPoint point) {
    if (m_bDragging) {
        RECT bar;
        GetWindowRect(&bar);
        HWND parent = GetParent();
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&bar), 2);
        RECT client;
        ::GetClientRect(parent, &client);
        if (m_nCursorId == reinterpret_cast<UINT_PTR>(IDC_SIZEWE)) {
            // point is relative to the bar and bar.left to the parent, so their sum is the mouse
            // in the parent's coordinates: 15 + 200 gives 215.
            const int x =
                ClampPosition(point.x + bar.left, m_nMin, m_nMax, client.right - client.left);
            OffsetRect(&bar, x - bar.left, 0);
            m_nPos = x;
        } else if (m_nCursorId == reinterpret_cast<UINT_PTR>(IDC_SIZENS)) {
            const int y =
                ClampPosition(point.y + bar.top, m_nMin, m_nMax, client.bottom - client.top);
            OffsetRect(&bar, 0, y - bar.top);
            m_nPos = y;
        }
        MoveWindow(bar, TRUE);
        RedrawWindow();
    }
    Default();
}

void CSplitter::OnLButtonUp(UINT, CPoint) {
    if (m_bDragging)
        EndDrag();
    Default();
}

LRESULT CSplitter::OnCaptureChanged(WPARAM, LPARAM) {
    // A lost capture (a message box, Alt+Tab) ends the drag too: the bar never follows a
    // mouse whose button is up.
    if (m_bDragging && ::GetCapture() != m_hWnd)
        EndDrag();
    return 0;
}

void CSplitter::EndDrag() {
    // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED at once, and OnCaptureChanged
    // would otherwise call EndDrag again.
    m_bDragging = false;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::SendMessageW(GetParent(), WM_SIZE, 0, 0);
}

BOOL CSplitter::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(m_nCursorId)));
    return TRUE;
}

void CSplitter::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    // A raised frame, then the face inside it.
    HBRUSH light = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    HBRUSH shadow = ::GetSysColorBrush(COLOR_BTNSHADOW);
    RECT edge = {rc.left, rc.top, rc.right, rc.top + 1};
    ::FillRect(dc, &edge, light);
    edge = {rc.left, rc.top, rc.left + 1, rc.bottom};
    ::FillRect(dc, &edge, light);
    // The shadow edges come last, so they take the shared corner pixels at bottom left and top
    // right.
    edge = {rc.left, rc.bottom - 1, rc.right, rc.bottom};
    ::FillRect(dc, &edge, shadow);
    edge = {rc.right - 1, rc.top, rc.right, rc.bottom};
    ::FillRect(dc, &edge, shadow);
    InflateRect(&rc, -1, -1);
    CPen pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE)));
    {
        // The inner block ends both selections before EndPaint takes the DC back and before pen is
        // destroyed.
        CSelectObject selectPen(dc, pen);
        CSelectObject selectBrush(dc, ::GetSysColorBrush(COLOR_BTNFACE));
        ::Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom);
    }
    ::EndPaint(m_hWnd, &ps);
}

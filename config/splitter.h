// CSplitter: a bar that the user drags to divide its parent's client area. It moves only
// itself while dragged and, on release, sends its parent WM_SIZE (0, 0) to lay out again.
#pragma once

#include "framework/wnd.h"

class CSplitter : public CWnd {
public:
    // min below 0 and max below 1 count back from the parent's far edge; cursorId is
    // IDC_SIZEWE (vertical bar) or IDC_SIZENS (horizontal bar).
    virtual BOOL Create(CWnd* parent, UINT id, int pos, int min, int max, UINT cursorId);

    int m_nMin = 0;
    int m_nMax = 0;
    int m_nPos = 0; // left (vertical) or top (horizontal) edge in the parent's client area
    UINT m_nCursorId = 0;
    bool m_bDragging = false;
    UINT m_nId = 0;

    // The position a drag to coordinate (parent client) gives within a parent extent.
    static int ClampPosition(int coordinate, int min, int max, int extent);

protected:
    void OnPaint() override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    // Ends a drag: releases the capture and asks the parent for a layout.
    void EndDrag();

    DECLARE_MESSAGE_MAP()
};

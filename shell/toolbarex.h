// A strip of icon buttons with tooltips, drawn by itself, in place of a static control of a
// dialog template. A click sends the parent WM_COMMAND with the button's command id.
#pragma once

#include "framework/controls.h"
#include "framework/msgmap.h"

#include <vector>

struct _BUTTONEX {
    HICON hIcon = nullptr;
    HICON hDisabledIcon = nullptr;
    UINT nCmd = 0;
    BYTE bEnabled = TRUE;
    BYTE bIsButton = TRUE;
    CString strToolTip;
};

class CToolBarExCtrl : public CStatic {
public:
    CToolBarExCtrl();
    ~CToolBarExCtrl() override;

    // Appends an enabled button; the strip takes over both icons.
    void AddButton(HICON icon, HICON disabledIcon, UINT cmd, const wchar_t* tooltip);
    // An index outside the buttons is ignored.
    void EnableButton(int index, BOOL enable);
    void SetButtonSize(int cx, int cy);
    void SetBkColor(COLORREF color);

    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    bool IsButtonEnabled(int index) const;
    // The icon rectangle of a button as last painted (client coordinates).
    RECT GetButtonRect(int index) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnPaint() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void EnsureToolTip();
    // The indexes of the enabled buttons under the point; false when no tool is there.
    bool ButtonsAt(POINT point, std::vector<int>& indexes);
    void Redraw();
    void FreeButtons();

    int m_nPressed = -1;
    int m_nHover = -1;
    CToolTipCtrl m_toolTip;
    COLORREF m_clrBk = RGB(255, 255, 255);
    std::vector<_BUTTONEX> m_buttons;
    std::vector<RECT> m_buttonRects;
    SIZE m_sizeIcon = {16, 16};
    SIZE m_sizeButton = {20, 20};
};

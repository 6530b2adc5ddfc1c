// A small link label: underlined text in the link colour with the hand cursor; a click, Enter
// or Space calls its action. It stands in until the hyperlink kit (CHyperLink) is merged.
#pragma once

#include "framework/wnd.h"

#include <functional>

class CLinkLabel : public CWnd {
public:
    // Creates the label as a tab stop of the parent; the font is the parent's choice.
    BOOL Create(const wchar_t* text, const RECT& rect, CWnd* parent, UINT id, HFONT font,
                COLORREF textColour, COLORREF background, std::function<void()> action);
    // Runs the action (as a click does).
    void Activate();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC hdc) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

    DECLARE_MESSAGE_MAP()

private:
    HFONT m_font = nullptr; // not owned
    COLORREF m_textColour = RGB(0, 0, 255);
    COLORREF m_background = RGB(255, 255, 255);
    std::function<void()> m_action;
};

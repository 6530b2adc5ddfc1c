// The links of the view without a browser: a CHyperLink that is also a tab stop, takes Enter
// and Space, shows its focus, and runs the HTML window's link action (so "app:" links become
// commands) in place of opening its address itself.
#pragma once

#include "kits/hyperlink.h"

#include <functional>

class CLinkLabel : public CHyperLink {
public:
    // Creates the label as a tab stop of the parent in the parent's font and link colour.
    BOOL Create(const wchar_t* text, const RECT& rect, CWnd* parent, UINT id, HFONT font,
                COLORREF linkColour, std::function<void()> action);
    // Runs the action (as a click does).
    void Activate();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

    DECLARE_MESSAGE_MAP()

private:
    std::function<void()> m_action;
};

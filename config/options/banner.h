// CBanner: the caption strip of the options dialog, a filled rectangle with one centred line.
#pragma once

#include "framework/raii.h"
#include "framework/wnd.h"

class CBanner : public CWnd {
public:
    CBanner();
    ~CBanner() override;

    // Creates the visible strip (control id 0xE900); false when the window could not be made.
    bool Create(const RECT& rect, CWnd* parent);
    // The one colour the strip uses, RGB(161, 157, 157), and its brush.
    void SetBkColor();

    COLORREF m_crBk = RGB(161, 157, 157);
    CFont m_font;
    CBrush m_brush;
    CString m_strText; // written directly by the options dialog

protected:
    void OnPaint() override;

    DECLARE_MESSAGE_MAP()
};

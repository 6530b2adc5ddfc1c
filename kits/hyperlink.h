// CHyperLink: a static text that draws as a link, shows the hand cursor and opens its address
// through the shell when clicked. Only web (http, https) and mail (mailto) addresses open.
//
// The shell's open call is replaceable (SetShellOpenHandler), so that tests see what would
// open without starting a program. The underline is drawn under the text's ink, measured by
// kits/text_ink.cpp.
#pragma once

#include "framework/controls.h"
#include "framework/raii.h"

#include <functional>

// Whether the address may be handed to the shell: it begins with "http://", "https://" or
// "mailto:" (any letter case) followed by something, and holds no blank, control character or
// double quote (which the handler's command line could take for the end of its argument).
bool IsOpenableLink(const wchar_t* url);

// Opens an address: owner, address; true when it opened.
using ShellOpenHandler = std::function<bool(HWND owner, const CString& url)>;
// Installs a handler (an empty one restores ShellExecuteW); returns the previous one.
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);
// Opens the address through the installed handler; refuses (false) what IsOpenableLink refuses.
bool ShellOpenLink(HWND owner, const CString& url);

class CHyperLink : public CStatic {
public:
    CHyperLink();
    ~CHyperLink() override;

    // The address opened on a click; empty: the window's text.
    void SetURL(const wchar_t* url) { m_url = url ? url : L""; }
    CString GetURL() const;
    void SetColours(COLORREF link, COLORREF visited);
    bool IsVisited() const { return m_bVisited; }

    // Opens the address (a click does the same); true when it opened, and the link is then
    // drawn as visited.
    bool OpenLink();

    // Draws the link: WM_PAINT, and WM_PRINTCLIENT into the given context.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    // The background, the text in the link's colour and, under each line of it, an underline
    // as wide as the line's drawn text.
    void Draw(HDC dc);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnEraseBkgnd(HDC hdc) override;

    DECLARE_MESSAGE_MAP()

private:
    CString m_url;
    COLORREF m_linkColour = RGB(0, 0, 238);
    COLORREF m_visitedColour = RGB(85, 26, 139);
    bool m_bVisited = false;
};

// CAbout: the modal about box, dialog 171 filled by a CMyHtmlWnd that shows the about page
// (about_page.h); without a browser the window shows the page through its fallback view.
#pragma once

#include "config/html_window/html_window.h"
#include "framework/dialog.h"

class CAbout : public CDialog {
public:
    explicit CAbout(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CMyHtmlWnd& HtmlWindow() { return m_html; }
    const CString& Page() const { return m_strPage; }

    static constexpr UINT_PTR kLoadTimer = 19;

protected:
    void OnTimer(UINT_PTR nIDEvent) override;

    DECLARE_MESSAGE_MAP()

private:
    CString m_strPage;
    CMyHtmlWnd m_html;
};

// Opens the about box over parent (null: no owner) and returns when it is closed.
void ShowAboutBox(CWnd* parent);

/*
 * Shows the about page in a modal dialog; the text is prepared during initialisation and displayed
 * from a timer.
 */
#include "config/about/about_dlg.h"

#include "config/about/about_page.h"
#include "res/html_window_ids.h"

BEGIN_MESSAGE_MAP(CAbout, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CAbout::CAbout(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

BOOL CAbout::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strPage = FillAboutPlaceholders(LoadAboutPage(), CurrentAboutValues());
    RECT rc;
    GetClientRect(&rc);
    m_html.Create(rc, this);
    // The tick arrives through the message loop, so the page is shown only after initialisation
    // has returned.
    SetTimer(kLoadTimer, 0);
    return TRUE;
}

void CAbout::OnTimer(UINT_PTR nIDEvent) {
    CDialog::OnTimer(nIDEvent);
    if (nIDEvent != kLoadTimer)
        return;
    KillTimer(kLoadTimer);
    m_html.ShowHtml(m_strPage);
}

void ShowAboutBox(CWnd* parent) {
    CAbout about(parent);
    about.DoModal();
}

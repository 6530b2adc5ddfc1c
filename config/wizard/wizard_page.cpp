/*
 * Gives the wizard's pages their texts, colours and picture. Fonts and brush come from the sheet
 * through Wizard(), and the code copes with a page that has no sheet yet. The picture takes two
 * steps: CreatePicture makes the HTML window and starts a timer, and OnTimer builds the HTML and
 * shows it.
 */
#include "config/wizard/wizard_page.h"

#include "config/wizard/wizard.h"
#include "settings/globals.h"
#include "settings/lang_text.h"

BEGIN_MESSAGE_MAP(CWizardPage, CPropertyPage)
ON_WM_CTLCOLOR()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
// The picture comes from the help file in the program's folder.
const wchar_t kPictureHead[] =
    L"<html><body bgcolor=\"white\" scroll=\"auto\" style=\"border:none;margin:0;\">"
    L"<img src=\"mk:@MSITStore:";
// The program folder goes between the head and a tail. It must end with a backslash, because the
// tail starts directly with the help file's name.
const wchar_t kLogoTail[] = L"Verbantine.chm::/Html/Picture/logo.bmp\" width=\"181\" "
                            L"height=\"125\" border=\"0\"></body></html>";
const wchar_t kSelDlgTail[] = L"Verbantine.chm::/Html/Picture/seldlg-help.jpg\" width=\"212\" "
                              L"height=\"375\" border=\"0\"></body></html>";
} // namespace

CWizardPage::CWizardPage(UINT templateId, bool blackText)
    : CPropertyPage(templateId), m_bBlackText(blackText) {}

CWizard* CWizardPage::Wizard() const {
    // The cast is unchecked, so these pages may be added only to a CWizard. Without a sheet the
    // result is null, which callers test.
    return static_cast<CWizard*>(GetSheet());
}

void CWizardPage::SetLangText(int id, const wchar_t* section, const wchar_t* key,
                              const wchar_t* englishDefault, Font font, int maxChars,
                              bool breakLines) {
    CString text = GetLangText(section, key, englishDefault, maxChars);
    if (breakLines)
        text = ExpandLineBreaks(text);
    HWND control = GetDlgItem(id);
    if (!control)
        return;
    ::SetWindowTextW(control, text);
    CWizard* wizard = Wizard();
    // Font::Template keeps the font from the dialog template. WM_SETFONT does not hand over
    // ownership; the fonts remain the sheet's.
    if (font != Font::Template && wizard) {
        HFONT hFont = font == Font::Title ? wizard->m_fontTitle.GetSafeHandle()
                                          : wizard->m_fontSubtitle.GetSafeHandle();
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    }
}

void CWizardPage::PostWizardButtons(DWORD flags) {
    ::PostMessageW(GetParent(), PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

void CWizardPage::CreatePicture(const RECT& rect, bool logo) {
    // Kept for OnTimer, which chooses the picture later.
    m_bLogo = logo;
    m_html.Create(rect, this);
    // With a delay of 0 the timer message still waits for the message loop, so the page can finish
    // being created first.
    SetTimer(kPictureTimer, 0);
}

void CWizardPage::OnTimer(UINT_PTR nIDEvent) {
    CPropertyPage::OnTimer(nIDEvent);
    if (nIDEvent != kPictureTimer)
        return;
    // A window timer repeats until it is killed; stopping it before the work makes the picture
    // load once.
    KillTimer(kPictureTimer);
    m_pictureHtml =
        CString(kPictureHead) + g_strProgramFolder + (m_bLogo ? kLogoTail : kSelDlgTail);
    // Shown by the browser once its document is there, else by the window's own view.
    m_html.ShowHtml(m_pictureHtml);
}

HBRUSH CWizardPage::OnCtlColor(HDC hdc, CWnd* pWnd, UINT nCtlColor) {
    CPropertyPage::OnCtlColor(hdc, pWnd, nCtlColor);
    ::SetBkColor(hdc, RGB(255, 255, 255));
    if (m_bBlackText)
        ::SetTextColor(hdc, RGB(0, 0, 0));
    CWizard* wizard = Wizard();
    // The stock brush stands in while there is no sheet; like the sheet's brush, it must not be
    // deleted by whoever receives it.
    return wizard ? wizard->m_brWhite.GetSafeHandle()
                  : static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

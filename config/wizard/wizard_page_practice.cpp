// Page 6: the first exercise: a field into which the user pastes a string with the hot key, as
// into any other program.
#include "config/wizard/wizard_pages.h"

#include "res/resource.h"

CMyPropertyPage6::CMyPropertyPage6() : CWizardPage(IDD_WIZARD_PRACTICE, true) {}

BOOL CMyPropertyPage6::OnInitDialog() {
    CWizardPage::OnInitDialog();
    // A rich edit starts in the bold system font; the field takes the page's.
    SendDlgItemMessage(IDC_WIZ_PRACTICE_FIELD, WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    return TRUE;
}

bool CMyPropertyPage6::OnSetActive() {
    SetLangText(IDC_WIZ_PRACTICE_TITLE, L"Wizard", L"16", L"Tutorial #1", Font::Title);
    SetLangText(IDC_WIZ_PRACTICE_TEXT1, L"Wizard", L"17",
                L"Now that you are already acquainted with the String Selection dialog box, you "
                L"are ready to insert your first text with Verbantine. Just place the cursor into "
                L"the input field below and press the hot key you selected.");
    SetLangText(IDC_WIZ_PRACTICE_TEXT2, L"Wizard", L"18",
                L"The String Selection dialog box will appear on the screen, select any string "
                L"and press Enter or the text insertion button.\n  Isn't it all easy?",
                Font::Template, 512, true);
    return CWizardPage::OnSetActive();
}

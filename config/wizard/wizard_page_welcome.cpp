// Page 1: welcome. Its texts are set once, when the page is made.
#include "config/wizard/wizard_pages.h"

#include "res/resource.h"

// Greets the user with a title, a text and a picture, all set in OnInitDialog, so this class does
// not set them again when the user returns from a later page.
CMyPropertyPage1::CMyPropertyPage1() : CWizardPage(IDD_WIZARD_WELCOME, true) {}

BOOL CMyPropertyPage1::OnInitDialog() {
    CWizardPage::OnInitDialog();
    // Only Next is offered, because no page comes before this one.
    PostWizardButtons(PSWIZB_NEXT);
    SetLangText(IDC_WIZ_WELCOME_TITLE, L"Wizard", L"01",
                L"Welcome to the wizard for configuring and getting acquainted with Verbantine!",
                Font::Title);
    SetLangText(IDC_WIZ_WELCOME_TEXT, L"Wizard", L"02",
                L"This wizard will allow you to configure Verbantine according to your "
                L"preferences and to get acquainted with the main methods of working with the "
                L"program \n\n Click Next to continue.",
                Font::Subtitle, 512, true);
    CreatePicture({3, 135, 184, 260}, true);
    return TRUE;
}

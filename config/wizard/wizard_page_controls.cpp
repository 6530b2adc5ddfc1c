// Page 5: the controls of the selection dialog, with the pictures of its buttons.
#include "config/wizard/wizard_pages.h"

#include "res/resource.h"

// Shows what the buttons of the selection dialog do; the page only explains and stores no setting.
// The picture is made once with the dialog, while the texts are set again at each activation, so
// they follow a language picked on page 2.
CMyPropertyPage5::CMyPropertyPage5() : CWizardPage(IDD_WIZARD_CONTROLS, true) {}

BOOL CMyPropertyPage5::OnInitDialog() {
    CWizardPage::OnInitDialog();
    // Made here and not in OnSetActive, which runs at each visit and would make the picture again.
    CreatePicture({0, 30, 212, 405}, false);
    return TRUE;
}

bool CMyPropertyPage5::OnSetActive() {
    SetLangText(IDC_WIZ_CONTROLS_TITLE, L"Wizard", L"10",
                L"Managing the String Selection dialog box.", Font::Title);
    SetLangText(IDC_WIZ_CONTROLS_TEXT, L"Wizard", L"11",
                L"The String tree occupies almost the entire dialog box. It is used to select the "
                L"string to be inserted. Below you can see the control buttons.");
    SetLangText(IDC_WIZ_CONTROLS_PASTE, L"Wizard", L"12",
                L"Insert the text into the current position of the cursor.", Font::Subtitle);
    SetLangText(IDC_WIZ_CONTROLS_COPY, L"Wizard", L"13", L"Copy the string to the clipboard.",
                Font::Subtitle);
    SetLangText(IDC_WIZ_CONTROLS_CLOSE, L"Wizard", L"14", L"Close the String Selection dialog box.",
                Font::Subtitle);
    SetLangText(IDC_WIZ_CONTROLS_CLOSE_AFTER, L"Wizard", L"15",
                L"Close the String Selection dialog box after the text is inserted or copied into "
                L"the clipboard.",
                Font::Subtitle);
    // The base class comes last, after the texts are in place, and its answer is passed on.
    return CWizardPage::OnSetActive();
}

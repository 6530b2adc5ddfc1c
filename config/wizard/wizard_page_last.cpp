// Page 8: the last page, with the links to the tutorial and to the maker's other tools; Finish
// asks for the configuration window.
#include "config/wizard/wizard_pages.h"

#include "config/wizard/wizard.h"
#include "res/resource.h"
#include "shell/seldlg.h"

const wchar_t kTutorialAddress[] = L"https://www.harrowind.example/verbantine/tutorial/";
const wchar_t kClipboardToolAddress[] = L"https://www.harrowind.example/clipboard-keeper/";
const wchar_t kShelfToolAddress[] = L"https://www.harrowind.example/shelf/";

CMyPropertyPage11::CMyPropertyPage11() : CWizardPage(IDD_WIZARD_LAST, false) {}

void CMyPropertyPage11::DoDataExchange(CDataExchange* pDX) {
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZ_LAST_TUTORIAL, m_linkTutorial);
    DDX_Control(pDX, IDC_WIZ_LAST_UTILITY1, m_linkUtility1);
    DDX_Control(pDX, IDC_WIZ_LAST_UTILITY2, m_linkUtility2);
}

BOOL CMyPropertyPage11::OnInitDialog() {
    CWizardPage::OnInitDialog();
    CreatePicture({3, 35, 184, 160}, true);
    return TRUE;
}

bool CMyPropertyPage11::OnSetActive() {
    PostWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    SetLangText(IDC_WIZ_LAST_TITLE, L"Wizard", L"36", L"Good Luck!", Font::Title);
    SetLangText(IDC_WIZ_LAST_TEXT1, L"Wizard", L"37",
                L"Now you are ready to work with Verbantine. I wish you good luck and hope that "
                L"Verbantine will become a reliable and good assistant to you.");
    SetLangText(IDC_WIZ_LAST_TUTORIAL, L"Wizard", L"38", L"View the on-line tutorial");
    SetLangText(IDC_WIZ_LAST_TEXT2, L"Wizard", L"39",
                L"You may be interested in my other utilities that make everyday work with the "
                L"computer easier.");
    SetLangText(IDC_WIZ_LAST_UTILITY1, L"Wizard", L"40",
                L"Harrowind Shelf: your everyday files and notes one click away");
    SetLangText(IDC_WIZ_LAST_UTILITY2, L"Wizard", L"41",
                L"Harrowind Clipboard Keeper: the whole history of your clipboard");
    m_linkTutorial.SetURL(kTutorialAddress);
    m_linkUtility2.SetURL(kClipboardToolAddress);
    m_linkUtility1.SetURL(kShelfToolAddress);
    return CWizardPage::OnSetActive();
}

bool CMyPropertyPage11::OnWizardFinish() {
    // The Finish itself ends the sheet; the configuration window is asked for now (and again
    // when the sheet goes), unless the program is about to start again in another language.
    CWizard* wizard = Wizard();
    if (g_pSelDlg && g_pSelDlg->m_hWnd && !(wizard && wizard->m_bLanguageChanged))
        g_pSelDlg->SendMessage(WM_HOTKEY, IDHOT_OPEN_MAIN_WINDOW, 0);
    return CWizardPage::OnWizardFinish();
}

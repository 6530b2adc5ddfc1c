// Page 2: the interface language: the language files of the program's "Language" folder; a
// pick switches the language at once, and the wizard starts the program again when it ends.
#include "config/wizard/wizard_pages.h"

#include "config/wizard/wizard.h"
#include "res/resource.h"
#include "settings/globals.h"
#include "settings/settings_table.h"

BEGIN_MESSAGE_MAP(CMyPropertyPage2, CWizardPage)
ON_LBN_SELCHANGE(IDC_WIZ_LANGUAGE_LIST, OnSelChangeLanguages)
END_MESSAGE_MAP()

namespace {
const wchar_t kLanguageExtension[] = L".lng";

// The name without its ".lng", or empty when it has another extension.
CString LanguageName(const CString& fileName) {
    const int length = fileName.GetLength();
    if (length <= 4 || fileName.Right(4).CompareNoCase(kLanguageExtension) != 0)
        return CString();
    return fileName.Left(length - 4);
}
} // namespace

CMyPropertyPage2::CMyPropertyPage2() : CWizardPage(IDD_WIZARD_LANGUAGE, true) {}

void CMyPropertyPage2::DoDataExchange(CDataExchange* pDX) {
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZ_LANGUAGE_LIST, m_listLanguages);
}

BOOL CMyPropertyPage2::OnInitDialog() {
    CWizardPage::OnInitDialog();

    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(g_strProgramFolder + L"Language\\*.lng", &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // The pattern also finds longer extensions through their short names.
            const CString name = LanguageName(found.cFileName);
            if (!name.IsEmpty() && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                m_listLanguages.AddString(name);
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }

    int index = m_listLanguages.FindStringExact(-1, LanguageName(g_strLanguageFileName));
    if (index < 0)
        index = m_listLanguages.FindStringExact(-1, L"English");
    if (index >= 0)
        m_listLanguages.SetCurSel(index);

    CreatePicture({3, 135, 184, 260}, true);
    return TRUE;
}

bool CMyPropertyPage2::OnSetActive() {
    PostWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetLangText(IDC_WIZ_LANGUAGE_TITLE, L"Wizard", L"03",
                L"First, select a language for the program interface:", Font::Subtitle);
    return CWizardPage::OnSetActive();
}

void CMyPropertyPage2::OnSelChangeLanguages() {
    const int index = m_listLanguages.GetCurSel();
    if (index < 0)
        return;
    CString name;
    m_listLanguages.GetText(index, name);
    g_strLanguageFileName = name + kLanguageExtension;
    g_strLanguageFile = g_strProgramFolder + L"Language\\" + g_strLanguageFileName;
    WriteSetting(SettingId::Lang, g_strLanguageFileName.GetString());
    if (CWizard* wizard = Wizard())
        wizard->m_bLanguageChanged = true;
    SetLangText(IDC_WIZ_LANGUAGE_TITLE, L"Wizard", L"03",
                L"First, select a language for the program interface:", Font::Subtitle);
}

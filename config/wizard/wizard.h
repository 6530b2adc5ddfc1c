// CWizard: the first-run wizard, a modeless property sheet in wizard mode with eight pages,
// owned by the String Selection dialog box (CSelDlg::m_pWizard). However it ends, it records
// that it has run; after a change of language it starts the program again.
//
// wizard.cpp               the sheet: fonts, white look, the question before cancelling, its end
// wizard_start.h/.cpp      opening it, bringing it to the front, the shut-down, the restart
// wizard_page.h/.cpp       what every page shares: white look, texts, the picture
// wizard_pages.h           the eight pages; each in its own file:
//   wizard_page_welcome.cpp, wizard_page_language.cpp, wizard_page_hotkeys.cpp,
//   wizard_page_placement.cpp, wizard_page_controls.cpp, wizard_page_practice.cpp,
//   wizard_page_history.cpp, wizard_page_last.cpp
#pragma once

#include "config/wizard/wizard_pages.h"
#include "framework/propsheet.h"
#include "framework/raii.h"

class CWizard : public CPropertySheet {
public:
    CWizard();
    ~CWizard() override;

    BOOL OnInitDialog() override;
    // The Cancel button and Esc: asks first; Yes ends the sheet.
    virtual void OnCancel();
    // The program ends while the wizard is open: the same question; Yes ends the wizard at once
    // (it records that it has run, but neither restarts nor opens another window).
    void CloseForShutDown();

    CMyPropertyPage1 m_page1;
    CMyPropertyPage2 m_page2;
    CMyPropertyPage3 m_page3;
    CMyPropertyPage4 m_page4;
    CMyPropertyPage5 m_page5;
    CMyPropertyPage6 m_page6;
    CMyPropertyPage9 m_page9;
    CMyPropertyPage11 m_page11;
    CFont m_fontTitle;
    CFont m_fontSubtitle;
    CBrush m_brWhite;
    bool m_bLanguageChanged = false;

protected:
    HBRUSH OnCtlColor(HDC hdc, CWnd* pWnd, UINT nCtlColor) override;
    void OnDestroy() override;
    void OnClose() override;
    void OnCancelCommand();

    DECLARE_MESSAGE_MAP()

private:
    // Asks "Do you want to close this Wizard?"; true for Yes.
    bool AskToClose();
    void CentreOnScreen();

    HICON m_hBigIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    bool m_bShuttingDown = false;
};

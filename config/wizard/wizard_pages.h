// The eight pages of the first-run wizard, in its order. Each takes its texts from the language
// file (section "Wizard", a few from "Options" and "Main") when it becomes active; pages 3, 4
// and 7 apply and write their settings on Next, page 2 switches the language at once.
#pragma once

#include "config/html_window/html_window.h"
#include "config/wizard/wizard_page.h"
#include "framework/controls.h"
#include "framework/ddx.h"
#include "kits/hyperlink.h"

// Page 1: welcome.
class CMyPropertyPage1 : public CWizardPage {
public:
    CMyPropertyPage1();
    BOOL OnInitDialog() override;
};

// Page 2: the interface language.
class CMyPropertyPage2 : public CWizardPage {
public:
    CMyPropertyPage2();
    BOOL OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardNext() override { return true; }

    CListBox m_listLanguages;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelChangeLanguages();

    DECLARE_MESSAGE_MAP()
};

// Page 3: the two hot keys.
class CMyPropertyPage3 : public CWizardPage {
public:
    CMyPropertyPage3();
    BOOL OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardNext() override;

    CHotKeyCtrl m_hotkeyQuick;
    CHotKeyCtrl m_hotkeyMain;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Page 4: where the selection dialog appears, its tooltip, remembering the last string.
class CMyPropertyPage4 : public CWizardPage {
public:
    CMyPropertyPage4();
    bool OnSetActive() override;
    bool OnWizardNext() override;

    BOOL m_bRememberLast = FALSE;
    BOOL m_bShowToolTip = FALSE;
    int m_nPlace = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Page 5: the controls of the selection dialog.
class CMyPropertyPage5 : public CWizardPage {
public:
    CMyPropertyPage5();
    BOOL OnInitDialog() override;
    bool OnSetActive() override;
};

// Page 6: the first exercise, a field to paste into.
class CMyPropertyPage6 : public CWizardPage {
public:
    CMyPropertyPage6();
    BOOL OnInitDialog() override;
    bool OnSetActive() override;
};

// Page 7: the clipboard history.
class CMyPropertyPage9 : public CWizardPage {
public:
    CMyPropertyPage9();
    bool OnSetActive() override;
    bool OnWizardNext() override;

    CHyperLink m_linkUtility;
    BOOL m_bClipHistoryOnTop = FALSE;
    BOOL m_bNeedClipHistory = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Page 8: the last page; Finish asks for the configuration window.
class CMyPropertyPage11 : public CWizardPage {
public:
    CMyPropertyPage11();
    BOOL OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;

    CHyperLink m_linkTutorial;
    CHyperLink m_linkUtility1;
    CHyperLink m_linkUtility2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The addresses behind the pages' links.
extern const wchar_t kTutorialAddress[];
extern const wchar_t kClipboardToolAddress[];
extern const wchar_t kShelfToolAddress[];

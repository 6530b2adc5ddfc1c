// COPGeneral: the selection dialog's behaviour and place, start with Windows, the language.
#pragma once

#include "config/options/options_page.h"
#include "framework/controls.h"

class COPGeneral : public COptionsPage {
public:
    COPGeneral();
    void SaveOptions() override;

    // The key under HKEY_CURRENT_USER whose value "Verbantine" starts the program at logon;
    // tests give a key of their own (null restores the Run key).
    static void SetRunKeyPath(const wchar_t* path);
    static const wchar_t* RunKeyPath();
    // The Run value: the program file's full path in double quotes.
    static CString RunValue();

    CComboBox m_comboLanguage;
    BOOL m_bShowToolTip = FALSE;
    BOOL m_bRememberLastItem = FALSE;
    int m_nSelDlgPlace = -1;
    BOOL m_bHideOnFocusLost = FALSE;
    BOOL m_bRunAtStartup = FALSE;
    bool m_bRunAtStartupFound = false;

    // Acts at once: the new language's paths and [Main] Lang, whatever the dialog's end.
    void OnSelChangeLanguage();

protected:
    BOOL OnInitDialog() override;
    void ExchangeValues(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};

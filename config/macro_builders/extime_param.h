// CExTimeParam: the parameter of %ExTime()% with a live preview and the list of its codes.
#pragma once

#include "framework/dialog.h"

class CExTimeParam : public CDialog {
public:
    // locale: the C-runtime locale name of the preview (the selection dialog's
    // m_strLocateForExTime).
    CExTimeParam(const CString& locale, CWnd* parent);

    BOOL OnInitDialog() override;
    // The parameter accepted with OK; empty after Cancel.
    const CString& GetParameter() const { return m_strResult; }

    // The help text shown in the dialog, its examples formatted now under the locale.
    static CString BuildHelpText(const CString& locale);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnChangeParameter();

    CString m_strHelp;
    CString m_strParameter;
    CString m_strPreview;
    CString m_strResult;
    CString m_strLocale;
    bool m_bExchanging = false;
};

// Runs the dialog; "%ExTime(parameter)%" after OK, with ")%" written as "\)%"; empty after
// Cancel.
CString BuildExTimeMacro(const CString& locale, CWnd* parent);

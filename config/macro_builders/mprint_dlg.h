// CMPrintDlg: a multi-line text for %Print()%, %List()% and %RandomFromList()%.
#pragma once

#include "framework/dialog.h"

class CMPrintDlg : public CDialog {
public:
    explicit CMPrintDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    const CString& GetText() const { return m_strText; }

    // Set by the caller before the modal run.
    CString m_strTitle;
    CString m_strPrompt;
    CString m_strHelpPage; // the help page's name under the help file's Html folder

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    void OnHelp();

    CString m_strText;
};

// The three uses: each runs the dialog and gives the macro text (")%" written as "\)%") after
// OK, the empty text after Cancel.
CString BuildPrintMacro(CWnd* parent);
CString BuildListMacro(CWnd* parent);
CString BuildRandomFromListMacro(CWnd* parent);

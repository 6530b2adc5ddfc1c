// MOpenDlg: the fields of an %Open()% macro (target, verb, window mode, parameters), with a
// browse button and "Test Now".
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"

class MOpenDlg : public CDialog {
public:
    explicit MOpenDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    // "target|operation|parameters|mode", the mode 1 to 3 (normal, minimized, maximized).
    CString GetMacroArgument() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    void OnBrowse();
    void OnTestNow();
    void OnHelp();

    CComboBox m_comboOperation;
    CComboBox m_comboMode;
    CString m_strParameters;
    CString m_strTarget;
    CString m_strMode;
    CString m_strOperation;
    int m_nMode = 0; // the index of the mode chosen in its list
};

// Runs the dialog; "%Open(argument)%" (")%" written as "\)%") after OK, else empty.
CString BuildOpenMacro(CWnd* parent);

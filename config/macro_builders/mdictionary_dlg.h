// MDictionaryDlg: a key of the dictionary for %Dictionary()%, its value shown as it would be
// pasted, plain or formatted; a typed key that does not exist is accepted too.
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"

#include <memory>

class CRulerRichEditCtrl;
class CSelDlg;

class MDictionaryDlg : public CDialog {
public:
    // selDlg: whose dictionary map lists the keys.
    MDictionaryDlg(CSelDlg& selDlg, CWnd* parent);
    ~MDictionaryDlg() override;

    BOOL OnInitDialog() override;
    const CString& GetKeyName() const { return m_strKey; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    void OnKeySelected();
    void OnKeyEdited();
    void ShowValue(const CString& key);
    void ShowTypedValue(int type, const CString& value);

    CSelDlg& m_selDlg;
    CComboBox m_comboKey;
    CEdit m_editValue;
    std::unique_ptr<CRulerRichEditCtrl> m_rtfValue;
    CString m_strKey;
    CString m_strValue;
    int m_nShownType = 0;
};

// Runs the dialog; "%Dictionary(key)%" (")%" written as "\)%") after OK, else empty.
CString BuildDictionaryMacro(CSelDlg& selDlg, CWnd* parent);

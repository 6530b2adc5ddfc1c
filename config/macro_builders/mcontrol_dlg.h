// CMControlDlg: the key sequence of %Control()%, built from a list of the key and modifier
// names.
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"

class KeySequencePlayer;

class CMControlDlg : public CDialog {
public:
    // player: whose key and modifier names the list shows (the selection dialog's).
    CMControlDlg(const KeySequencePlayer& player, CWnd* parent);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    const CString& GetSequence() const { return m_strSequence; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    // Inserts the selected name at the sequence's selection, joined to its neighbours by "_";
    // nothing when no name is selected.
    void InsertKeyName();
    void OnHelp();

    const KeySequencePlayer& m_player;
    CListBox m_listKeys;
    CString m_strKey;
    CString m_strSequence;
};

// Runs the dialog; "%Control(sequence)%" (")%" written as "\)%") after OK, else empty.
CString BuildControlMacro(const KeySequencePlayer& player, CWnd* parent);

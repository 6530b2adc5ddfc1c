// CListOfString: the modal pick dialog of a %List()% macro. It lists the macro's lines with
// check boxes; the user takes one line (double click, Enter with nothing checked, a hot-key
// label, Random or Z) or several checked lines joined by the chosen separator.
//
// list_of_string.cpp: the dialog; list_pick_settings.cpp: its settings;
// list_dialog_runner.cpp: the runner that the paste calls.
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/imagelist.h"
#include "store/mytreectrl.h"

class CListOfString : public CDialog {
public:
    // text: on entry the macro's argument, on IDOK the chosen text.
    CListOfString(CString& text, CWnd* parent);
    // Stores the separator choice and the "Other" text, after OK and Cancel alike.
    ~CListOfString() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The longest wait for Ctrl, Alt and Shift to be released after a pick; tests shorten it.
    static void SetModifierWaitLimit(DWORD milliseconds);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void FillTree();
    void LayoutControls();
    // Selects the n-th line (0: the 10th); true when it was also taken.
    bool SelectNth(int n, bool accept);
    void OnRandom();
    void Accept(bool takeSelected);
    void OnSeparator(UINT id);
    void OnDblClkTree(NMHDR* pNMHDR, LRESULT* pResult);
    void ShowSeparatorMode();
    CString Separator() const;
    static void WaitForReleasedModifiers();

    CString* m_pText;
    MyCTreeCtr m_tree;
    CImageList m_imageList;
    int m_nSeparatorMode = 0;
    int m_nMaxTextWidth = 0;
    int m_nLines = 0;
    CEdit m_editOther;
    CString m_strOther;
    bool m_bSettingsLoaded = false; // nothing is stored for a dialog that never opened
};

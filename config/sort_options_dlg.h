// CSortOptionsDlg (template 253): which items to sort, by what and in which order, and
// whether the new order is stored. Remembers nothing between uses.
#pragma once

#include "framework/dialog.h"

class CSortOptionsDlg : public CDialog {
public:
    CSortOptionsDlg(CWnd* parent, bool hasChildren);

    int m_nTarget = 0; // 0 the level of the selection, 1 its children
    int m_nSortBy = 0; // 0 by name, 1 by creation order
    int m_bRecursive = FALSE;
    int m_bFoldersFirst = FALSE;
    int m_bDescending = FALSE;
    int m_bDontSave = FALSE; // sort only in the window
    bool m_bHasChildren;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

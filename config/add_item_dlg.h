// CAddItem (template 215): the title and kind of a new item, and whether it goes to the root.
#pragma once

#include "framework/dialog.h"

class CAddItem : public CDialog {
public:
    CAddItem(CWnd* parent, const wchar_t* title);

    // After IDOK: the trimmed, never empty title.
    CString GetTitle() const { return m_strTitle; }

    CString m_strTitle;
    int m_nType = 2; // 0 folder, 1 RTF string, 2 plain-text string (ItemType values)
    int m_bAddToRoot = FALSE;

    // The title box's first text: a clipboard text of more than 20 characters is cut to 20
    // and gets "...".
    static CString ShortenTitle(const CString& title);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

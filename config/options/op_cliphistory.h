// COPClipboardHistory: the clipboard history on or off, its folder's place, the two office
// programs excluded from the capture and the capture sound.
#pragma once

#include "config/options/options_page.h"
#include "framework/controls.h"
#include "kits/hyperlink.h"

class COPClipboardHistory : public COptionsPage {
public:
    COPClipboardHistory();
    void SaveOptions() override;

    // The excluded-programs list with the two office entries set as the boxes say; every other
    // entry of the list is kept.
    static CString RebuildExceptApps(const CString& list, bool exceptExcel, bool exceptWord);

    CHyperLink m_linkClipboardManager;
    BOOL m_bNeedClipHistory = FALSE;
    BOOL m_bClipHistoryOnTop = FALSE;
    BOOL m_bExceptExcel = FALSE;
    BOOL m_bExceptWord = FALSE;
    BOOL m_bPlaySound = FALSE;
    CString m_strSoundFile;
    CComboBox m_comboSound;

    void OnEnableHistoryCheck();
    void OnPlaySoundTest();
    void OnPlaySoundCheck();

protected:
    BOOL OnInitDialog() override;
    void ExchangeValues(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    HICON m_hTestIcon = nullptr;
    // The office boxes as the page opened: the list is rewritten only when they change.
    bool m_bExceptExcelFound = false;
    bool m_bExceptWordFound = false;
};

// The clipboard-manager page the link label opens.
extern const wchar_t kClipboardManagerUrl[];

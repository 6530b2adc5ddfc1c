// COPPasteOptions: how a paste treats the clipboard (restore, delay, viewer-ignore format,
// Shift+Insert).
#pragma once

#include "config/options/options_page.h"

class COPPasteOptions : public COptionsPage {
public:
    COPPasteOptions();
    void SaveOptions() override;

    BOOL m_bRestoreClipboard = FALSE;
    BOOL m_bAddViewerIgnoreFormat = FALSE;
    BOOL m_bUseShiftInsert = FALSE;
    int m_nSleep = 0;

protected:
    BOOL OnInitDialog() override;
    void ExchangeValues(CDataExchange* pDX) override;
    void ExchangeNumbers(CDataExchange* pDX) override;
};

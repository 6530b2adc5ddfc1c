// COPOther: copy instead of paste on a double click, and a confirmation before exit.
#pragma once

#include "config/options/options_page.h"

class COPOther : public COptionsPage {
public:
    COPOther();
    void SaveOptions() override;

    BOOL m_bCopyItemByDoubleClick = FALSE;
    BOOL m_bConfirmationAtExit = FALSE;

protected:
    BOOL OnInitDialog() override;
    void ExchangeValues(CDataExchange* pDX) override;
};

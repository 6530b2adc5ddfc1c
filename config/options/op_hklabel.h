// COPHKLabel: how the label keys of the selection tree act, how the labels look, their colour.
#pragma once

#include "config/options/options_page.h"

class COPHKLabel : public COptionsPage {
public:
    COPHKLabel();
    void SaveOptions() override;

    int m_nLabelMode = -1;
    int m_nHotKeyMode = -1;

    void OnHotKeyModeRadio();
    // Acts at once: LabelColor is written and the labels rebuilt, whatever the dialog's end.
    void OnLabelColor();

protected:
    BOOL OnInitDialog() override;
    void ExchangeValues(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};

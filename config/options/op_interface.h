// COPInterface: the selection tree's font and colours, whether the configuration window uses
// that font, and the classic view.
#pragma once

#include "config/options/options_page.h"
#include "framework/controls.h"

class COPInterface : public COptionsPage {
public:
    COPInterface();
    void SaveOptions() override;

    BOOL m_bShowCaption = FALSE;
    bool m_bShowCaptionFound = false;
    CString m_strFontColor;   // decimal COLORREF, "" = the tree's default
    CString m_strFontBGColor; // the same for the background
    CFontComboBox m_comboFontName;
    CString m_strFontName;
    CComboBox m_comboFontSize;
    CString m_strFontSize;
    BOOL m_bCustomFontInMainWnd = FALSE;

    void OnTextColor();
    void OnBackgroundColor();
    // Acts at once: the font keys are cleared and both windows take their default font.
    void OnResetToDefault();

protected:
    BOOL OnInitDialog() override;
    void ExchangeValues(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    // The colour dialog from the stored colour, or the tree's real one while none is stored.
    void ChooseTreeColor(CString& stored, bool background);
};

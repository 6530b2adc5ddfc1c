// COptionsPage: what the options dialog needs of each of its pages. A page is a child dialog
// (its template has the control style) created by the options dialog.
//
// OK reads every page's controls before any page saves: texts, check boxes and radio buttons
// are always read; a number box that does not hold a valid number keeps its member as it was,
// so one bad number drops neither the page's other values nor the other pages' choices.
#pragma once

#include "framework/ddx.h"
#include "framework/dialog.h"

class COptionsPage : public CDialog {
public:
    explicit COptionsPage(UINT templateId) : CDialog(templateId) {}

    UINT TemplateId() const { return m_nIDTemplate; }

    // Writes the values read by ReadControls whose keys changed and applies them.
    virtual void SaveOptions() = 0;

    // Controls to members; false when a number box was refused (its member kept).
    bool ReadControls();
    // Shows the framework's message for the refused number and focuses its box.
    void ReportReadFailure();

    // The options dialog handles the keys of its visible page (Tab, Enter, Esc).
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

protected:
    // Both exchanges, values first; only the number exchange can fail.
    void DoDataExchange(CDataExchange* pDX) final;
    virtual void ExchangeValues(CDataExchange* /*pDX*/) {}
    virtual void ExchangeNumbers(CDataExchange* /*pDX*/) {}
    // Reads only the values (for the handlers of check boxes and radio buttons).
    void ReadValues();

    // Sets a control's text from the language file.
    void SetLangItemText(int id, const wchar_t* section, const wchar_t* key,
                         const wchar_t* englishDefault, int maxChars = 256);
    void EnableItem(int id, bool enable);
};

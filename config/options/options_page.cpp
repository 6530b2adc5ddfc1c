/*
 * Moves a page's controls to and from its members in two separate passes, values then numbers, so
 * that a refused number cannot stop the other controls from being read.
 */
#include "config/options/options_page.h"

#include "settings/lang_text.h"

void COptionsPage::DoDataExchange(CDataExchange* pDX) {
    ExchangeValues(pDX);
    ExchangeNumbers(pDX);
}

bool COptionsPage::ReadControls() {
    ReadValues();
    CDataExchange numbers(this, TRUE);
    ExchangeNumbers(&numbers);
    return !numbers.Failed();
}

// ReadControls keeps no record of its failure, so the number exchange runs again here to find the
// box. If it now succeeds, no message appears.
void COptionsPage::ReportReadFailure() {
    CDataExchange numbers(this, TRUE);
    ExchangeNumbers(&numbers);
    if (numbers.Failed())
        numbers.ReportFailure();
}

void COptionsPage::ReadValues() {
    CDataExchange values(this, TRUE);
    ExchangeValues(&values);
}

void COptionsPage::SetLangItemText(int id, const wchar_t* section, const wchar_t* key,
                                   const wchar_t* englishDefault, int maxChars) {
    ::SetDlgItemTextW(m_hWnd, id, GetLangText(section, key, englishDefault, maxChars));
}

void COptionsPage::EnableItem(int id, bool enable) {
    ::EnableWindow(GetDlgItem(id), enable ? TRUE : FALSE);
}

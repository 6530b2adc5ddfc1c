// Page 4: where the selection dialog appears, its tooltip and remembering the last string,
// applied and written on Next when they changed.
#include "config/wizard/wizard_pages.h"

#include "res/resource.h"
#include "settings/globals.h"
#include "settings/settings_table.h"
#include "shell/seldlg.h"

// Offers the place of the selection dialog as radio buttons, with two check boxes for the tooltip
// and the last string. Activation loads the members from the globals and UpdateData(FALSE) shows
// them; Next reads them back and handles the three settings one by one, so changing one does not
// write the others.
CMyPropertyPage4::CMyPropertyPage4() : CWizardPage(IDD_WIZARD_PLACEMENT, true) {}

void CMyPropertyPage4::DoDataExchange(CDataExchange* pDX) {
    CWizardPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_WIZ_REMEMBER_LAST, m_bRememberLast);
    DDX_Check(pDX, IDC_WIZ_SHOW_TOOLTIP, m_bShowToolTip);
    // The control given here has to be the first of its radio group: m_nPlace is the zero-based
    // index of the checked button, so 0 is this one, 1 the next, and -1 means that none is
    // checked.
    DDX_Radio(pDX, IDC_WIZ_PLACE_CENTRE, m_nPlace);
}

bool CMyPropertyPage4::OnSetActive() {
    SetLangText(IDC_WIZ_PLACEMENT_TITLE, L"Wizard", L"07",
                L"Additional options affecting the behavior of the String Selection dialog box.",
                Font::Title);
    SetLangText(IDC_WIZ_PLACEMENT_TEXT, L"Wizard", L"08",
                L"Specify where the String Selection dialog box should be displayed when you "
                L"click the hot key:");
    SetLangText(IDC_WIZ_PLACE_CENTRE, L"Options", L"32", L"In the center of the screen",
                Font::Subtitle);
    SetLangText(IDC_WIZ_PLACE_CARET, L"Options", L"33", L"Near the Caret", Font::Subtitle);
    SetLangText(IDC_WIZ_PLACE_PREVIOUS, L"Options", L"34", L"In the previous position",
                Font::Subtitle);
    SetLangText(IDC_WIZ_TOOLTIP_TEXT, L"Wizard", L"09",
                L"There can appear a tooltip next to the String Selection dialog box for you to "
                L"see the full text of the current string. If you want to see this tooltip, "
                L"select this checkbox.");
    SetLangText(IDC_WIZ_SHOW_TOOLTIP, L"Options", L"14", L"Show the full text in a &tooltip",
                Font::Subtitle, 256);
    SetLangText(IDC_WIZ_REMEMBER_LAST, L"Options", L"141", L"&Remember latest pasted string",
                Font::Subtitle, 256);
    m_bShowToolTip = g_bShowToolTip;
    m_bRememberLast = g_bRememberLastItem;
    m_nPlace = g_nSelDlgPlace;
    UpdateData(FALSE);
    return CWizardPage::OnSetActive();
}

bool CMyPropertyPage4::OnWizardNext() {
    UpdateData(TRUE);
    const bool showToolTip = m_bShowToolTip != FALSE;
    if (showToolTip != g_bShowToolTip) {
        g_bShowToolTip = showToolTip;
        WriteSetting(SettingId::ShowToolTip, showToolTip);
        // Only switching on needs a step here; switching off changes just the global and the
        // stored value.
        if (showToolTip && g_pSelDlg)
            g_pSelDlg->CreateToolTip();
    }
    const bool rememberLast = m_bRememberLast != FALSE;
    if (rememberLast != g_bRememberLastItem) {
        g_bRememberLastItem = rememberLast;
        WriteSetting(SettingId::RememberLastItem, rememberLast);
    }
    // The test for -1 keeps the former place when no button is checked. With 0 in force, a pick of
    // 2 is stored, while -1 is dropped.
    if (m_nPlace != g_nSelDlgPlace && m_nPlace >= 0) {
        g_nSelDlgPlace = m_nPlace;
        WriteSetting(SettingId::SelDlgPlace, m_nPlace);
    }
    return true;
}

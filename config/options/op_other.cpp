/*
 * Two flags are copied from their globals into check boxes, and SaveOptions carries back and
 * writes each one that differs.
 */
#include "config/options/op_other.h"

#include "res/options_ids.h"
#include "settings/globals.h"
#include "settings/settings_table.h"

COPOther::COPOther() : COptionsPage(IDD_OP_OTHER) {}

void COPOther::ExchangeValues(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_OT_COPY_BY_DBLCLK, m_bCopyItemByDoubleClick);
    DDX_Check(pDX, IDC_OT_CONFIRM_EXIT, m_bConfirmationAtExit);
}

BOOL COPOther::OnInitDialog() {
    SetLangItemText(IDC_OT_GROUP, L"Options", L"57", L"Other Options");
    SetLangItemText(IDC_OT_COPY_BY_DBLCLK, L"Options", L"571",
                    L"Copy item to clipboard instead of pasting it by double click");
    SetLangItemText(IDC_OT_CONFIRM_EXIT, L"Options", L"572", L"Confirmation at exit");
    // Set before the base call, whose exchange shows the fields in the boxes.
    m_bCopyItemByDoubleClick = g_bCopyItemByDoubleClick;
    m_bConfirmationAtExit = g_bConfirmationAtExit;
    CDialog::OnInitDialog();
    return TRUE;
}

void COPOther::SaveOptions() {
    // Comparing against FALSE turns the BOOL into a bool that matches the global's type; an
    // unchanged box leaves both the global and the setting alone.
    if ((m_bCopyItemByDoubleClick != FALSE) != g_bCopyItemByDoubleClick) {
        g_bCopyItemByDoubleClick = m_bCopyItemByDoubleClick != FALSE;
        WriteSetting(SettingId::CopyItemByDoubleClick, g_bCopyItemByDoubleClick);
    }
    if ((m_bConfirmationAtExit != FALSE) != g_bConfirmationAtExit) {
        g_bConfirmationAtExit = m_bConfirmationAtExit != FALSE;
        WriteSetting(SettingId::ConfirmationAtExit, g_bConfirmationAtExit);
    }
}

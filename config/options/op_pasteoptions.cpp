/*
 * Loads the paste settings from global variables into the dialog page, and on saving writes back
 * only those that changed. OnInitDialog fills the members and the base call moves them to the
 * controls; the options dialog later runs ReadControls, then SaveOptions. The Shift+Insert choice
 * is kept in g_pSelDlg, which may be null, and not in a global of its own.
 */
#include "config/options/op_pasteoptions.h"

#include "res/options_ids.h"
#include "settings/globals.h"
#include "settings/settings_table.h"
#include "shell/seldlg.h"

COPPasteOptions::COPPasteOptions() : COptionsPage(IDD_OP_PASTE) {}

void COPPasteOptions::ExchangeValues(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_PO_RESTORE, m_bRestoreClipboard);
    DDX_Check(pDX, IDC_PO_VIEWER_IGNORE, m_bAddViewerIgnoreFormat);
    DDX_Check(pDX, IDC_PO_SHIFT_INSERT, m_bUseShiftInsert);
}

// Kept apart from the check boxes because a number can be refused. m_nSleep then still holds the
// delay loaded by OnInitDialog.
void COPPasteOptions::ExchangeNumbers(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PO_DELAY, m_nSleep);
}

BOOL COPPasteOptions::OnInitDialog() {
    SetLangItemText(IDC_PO_RESTORE, L"Options", L"51",
                    L"&Restore clipboard contents after pasting a clip", 511);
    SetLangItemText(IDC_PO_VIEWER_IGNORE, L"Options", L"54",
                    L"&Add Clipboard Viewer Ignore Format when paste item (don't work with "
                    L"RTF-string)",
                    511);
    SetLangItemText(IDC_PO_SHIFT_INSERT, L"Options", L"541",
                    L"&Emulate Shift+Insert instead of Ctrl+V to paste string ", 511);
    SetLangItemText(IDC_PO_DELAY_GROUP, L"Options", L"52", L"Compatibility Delay (ms):", 511);
    SetLangItemText(IDC_PO_DELAY_NOTE, L"Options", L"53",
                    L"This is used for troubleshooting only and should normally be set to 70 ms "
                    L"or less. If you experience problems while pasting clips, try increasing "
                    L"this value up to 200 ms if required. You may also want to disable "
                    L"restoration of clipboard contents.",
                    511);
    // The members must be set before the base call below, or the controls would start with the
    // zeros from the class definition.
    m_nSleep = g_nSleep;
    m_bRestoreClipboard = g_bRestoreClipboard;
    m_bAddViewerIgnoreFormat = g_bAddClipboardViewerIgnoreFormat;
    // Without g_pSelDlg the box starts unchecked, and SaveOptions leaves the setting alone.
    m_bUseShiftInsert = g_pSelDlg && g_pSelDlg->m_bUseShiftInsert;
    CDialog::OnInitDialog();
    return TRUE;
}

void COPPasteOptions::SaveOptions() {
    // A negative delay (pasted into the digits-only box) counts as 0.
    const int sleep = LimitSettingNumber(SettingId::Sleep, m_nSleep);
    if (sleep != g_nSleep) {
        g_nSleep = sleep;
        WriteSetting(SettingId::Sleep, g_nSleep);
    }
    // Comparing with FALSE turns the BOOL into a bool first, so a value such as 2 counts as true
    // and not as a change.
    if ((m_bRestoreClipboard != FALSE) != g_bRestoreClipboard) {
        g_bRestoreClipboard = m_bRestoreClipboard != FALSE;
        WriteSetting(SettingId::RestoreClipboard, g_bRestoreClipboard);
    }
    if ((m_bAddViewerIgnoreFormat != FALSE) != g_bAddClipboardViewerIgnoreFormat) {
        g_bAddClipboardViewerIgnoreFormat = m_bAddViewerIgnoreFormat != FALSE;
        WriteSetting(SettingId::AddClipboardViewerIgnoreFormat, g_bAddClipboardViewerIgnoreFormat);
    }
    if (g_pSelDlg && (m_bUseShiftInsert != FALSE) != g_pSelDlg->m_bUseShiftInsert) {
        g_pSelDlg->m_bUseShiftInsert = m_bUseShiftInsert != FALSE;
        WriteSetting(SettingId::UseShiftInsert, g_pSelDlg->m_bUseShiftInsert);
    }
}

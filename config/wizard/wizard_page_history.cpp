// Page 7: the clipboard history: whether it is kept and where its folder stands, applied and
// written on Next when they changed.
#include "config/wizard/wizard_pages.h"

#include "res/resource.h"
#include "settings/globals.h"
#include "settings/settings_table.h"
#include "shell/seldlg.h"

// Lets the user switch the clipboard history on or off and choose where its folder stands. Each
// activation copies the two global settings into the check-box members and from there into the
// controls; Next reads the controls back and compares them with the globals. Only a changed value
// is stored, written and carried to the selection dialog, if there is one. Going Back does not
// pass through OnWizardNext, so edits left that way give place to the globals at the next
// activation.
CMyPropertyPage9::CMyPropertyPage9() : CWizardPage(IDD_WIZARD_HISTORY, false) {}

void CMyPropertyPage9::DoDataExchange(CDataExchange* pDX) {
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZ_HISTORY_LINK, m_linkUtility);
    DDX_Check(pDX, IDC_WIZ_HISTORY_ON_TOP, m_bClipHistoryOnTop);
    DDX_Check(pDX, IDC_WIZ_NEED_HISTORY, m_bNeedClipHistory);
}

bool CMyPropertyPage9::OnSetActive() {
    PostWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetLangText(IDC_WIZ_HISTORY_TITLE, L"Main", L"10", L"Clipboard History", Font::Title);
    SetLangText(IDC_WIZ_HISTORY_TEXT1, L"Wizard", L"26",
                L"Verbantine can remember several last strings copied into the clipboard for you "
                L"to be able to use them again. Do you want to enable this feature?");
    SetLangText(IDC_WIZ_NEED_HISTORY, L"Options", L"19", L"Enable Clipboard History",
                Font::Subtitle);
    SetLangText(IDC_WIZ_HISTORY_TEXT2, L"Wizard", L"27",
                L"The Clipboard History folder can be either at the very beginning (on top) of "
                L"the String Selection dialog box or at the bottom (the last folder). Which "
                L"variant do you like better?");
    SetLangText(IDC_WIZ_HISTORY_ON_TOP, L"Options", L"20",
                L"&Clipboard History Folder on top (otherwise in bottom)", Font::Subtitle);
    SetLangText(IDC_WIZ_HISTORY_TEXT3, L"Wizard", L"28",
                L"If you want to have the entire history of the clipboard, take a look at our "
                L"Clipboard Manager for keeping the Clipboard History",
                Font::Subtitle);
    m_linkUtility.SetURL(kClipboardToolAddress);
    m_bNeedClipHistory = g_bNeedClipHistory;
    m_bClipHistoryOnTop = g_bClipHistoryOnTop;
    UpdateData(FALSE);
    return CWizardPage::OnSetActive();
}

bool CMyPropertyPage9::OnWizardNext() {
    UpdateData(TRUE);
    // The check box arrives as a BOOL, an int; the comparison makes a real bool of it, so any
    // nonzero value counts as true in the test below.
    const bool needHistory = m_bNeedClipHistory != FALSE;
    if (needHistory != g_bNeedClipHistory) {
        // Set before the dialog joins or leaves the chain, so code run by that call already finds
        // the new value.
        g_bNeedClipHistory = needHistory;
        WriteSetting(SettingId::NeedClipHistory, needHistory);
        if (g_pSelDlg) {
            if (needHistory)
                g_pSelDlg->JoinClipboardChain();
            else
                g_pSelDlg->LeaveClipboardChain();
            g_pSelDlg->m_bTreeStale = true;
        }
    }
    const bool onTop = m_bClipHistoryOnTop != FALSE;
    if (onTop != g_bClipHistoryOnTop) {
        g_bClipHistoryOnTop = onTop;
        WriteSetting(SettingId::ClipHistoryOnTop, onTop);
        if (g_pSelDlg)
            g_pSelDlg->m_bTreeStale = true;
    }
    return true;
}

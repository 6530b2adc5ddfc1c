// Page 3: the main hot key and the quick-paste hot key, applied and written on Next when they
// changed.
#include "config/wizard/wizard_pages.h"

#include "res/resource.h"
#include "shell/hotkey_flags.h"
#include "shell/seldlg.h"

// Shows the two hot keys of the selection dialog and hands both back to it on Next. The dialog
// object holds the keys: activation copies its modifiers and key codes into the controls, and
// OnWizardNext passes what the controls hold to ChangeHotKey. Without a selection dialog the page
// still opens and lets the user go on.
CMyPropertyPage3::CMyPropertyPage3() : CWizardPage(IDD_WIZARD_HOTKEYS, true) {}

void CMyPropertyPage3::DoDataExchange(CDataExchange* pDX) {
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZ_HOTKEY_QUICK, m_hotkeyQuick);
    DDX_Control(pDX, IDC_WIZ_HOTKEY_MAIN, m_hotkeyMain);
}

BOOL CMyPropertyPage3::OnInitDialog() {
    CWizardPage::OnInitDialog();
    CreatePicture({0, 30, 212, 405}, false);
    return TRUE;
}

bool CMyPropertyPage3::OnSetActive() {
    SetLangText(IDC_WIZ_HOTKEYS_TITLE, L"Wizard", L"04",
                L"This is the dialog box for selecting the string to be inserted.", Font::Title);
    SetLangText(IDC_WIZ_HOTKEYS_TEXT1, L"Wizard", L"05",
                L"When you need to insert a string you entered before, just press the hot key or "
                L"click the icon in the system tray with the left mouse button and the String "
                L"Selection dialog box will appear on the screen.");
    SetLangText(IDC_WIZ_HOTKEYS_TEXT2, L"Wizard", L"06",
                L"We suggest using the \"Ctrl-U\" combination, but you can specify any other key "
                L"combination. Just place the cursor into the field below and press any key "
                L"combination.");
    SetLangText(IDC_WIZ_HOTKEYS_QUICK_TEXT, L"Options", L"41",
                L"Hot Key for quick pasting latest pasted string:");
    // Filled again at each activation, so a key typed here and left with Back is replaced by the
    // one in force.
    if (g_pSelDlg) {
        ShowInHotKeyControl(m_hotkeyMain, g_pSelDlg->m_wHotKeyMods, g_pSelDlg->m_wHotKeyVk);
        ShowInHotKeyControl(m_hotkeyQuick, g_pSelDlg->m_wQuickHotKeyMods,
                            g_pSelDlg->m_wQuickHotKeyVk);
    }
    return CWizardPage::OnSetActive();
}

bool CMyPropertyPage3::OnWizardNext() {
    UpdateData(TRUE);
    if (!g_pSelDlg)
        return true;
    // One pair of variables serves both keys, so the main key must be passed on before the second
    // read overwrites it.
    WORD modifiers = 0;
    WORD vk = 0;
    ReadHotKeyControl(m_hotkeyMain, modifiers, vk);
    g_pSelDlg->ChangeHotKey(IDHOT_SELDLG, modifiers, vk);
    ReadHotKeyControl(m_hotkeyQuick, modifiers, vk);
    g_pSelDlg->ChangeHotKey(IDHOT_QUICK_PASTE, modifiers, vk);
    return true;
}

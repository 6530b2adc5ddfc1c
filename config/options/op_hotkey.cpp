/*
 * Edits the two global hot keys, whose live values and registrations belong to the selection
 * dialog g_pSelDlg, and two flags kept in globals. On opening, the combinations are shown from
 * that dialog's fields; an exchange in the saving direction reads the controls into the page's own
 * fields. SaveOptions needs those fields to have been read first: they start at 0, and 0 for a key
 * means no hot key. Without a selection dialog the hot keys are neither shown nor saved, while the
 * flags still are.
 */
#include "config/options/op_hotkey.h"

#include "res/options_ids.h"
#include "settings/globals.h"
#include "settings/settings_table.h"
#include "shell/hotkey_flags.h"
#include "shell/seldlg.h"

#include <shellapi.h>

namespace {
const wchar_t kErrorCaption[] = L"Verbantine error";
const wchar_t kMainError[] =
    L"Error registering hotkey combination for Verbantine. Please, select another combination.";
const wchar_t kQuickError[] = L"Error registering hotkey combination for quick pasting latest "
                              L"pasted string. Please, select another combination.";
const wchar_t kTrayTip[] = L"Advanced text insertion tool";
} // namespace

COPHotKey::COPHotKey() : COptionsPage(IDD_OP_HOTKEY) {}

void COPHotKey::ExchangeValues(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_HK_QUICK, m_hotKeyQuick);
    DDX_Control(pDX, IDC_HK_MAIN, m_hotKeyMain);
    DDX_Check(pDX, IDC_HK_TRAY_ICON, m_bIconInTray);
    DDX_Check(pDX, IDC_HK_OPEN_CONF, m_bOpenConfDialogFromSelDlg);
    // Just the reading direction is handled here; OnInitDialog does the showing.
    if (pDX->m_bSaveAndValidate) {
        ReadHotKeyControl(m_hotKeyMain, m_wMainMods, m_wMainVk);
        ReadHotKeyControl(m_hotKeyQuick, m_wQuickMods, m_wQuickVk);
    }
}

BOOL COPHotKey::OnInitDialog() {
    SetLangItemText(IDC_HK_GROUP, L"Options", L"10", L"Hot Keys");
    SetLangItemText(IDC_HK_MAIN_LABEL, L"Options", L"40", L"Main Hot Key:");
    SetLangItemText(IDC_HK_MAIN_NOTE, L"Options", L"421",
                    L"When you need to insert a string you entered before, just press the hot "
                    L"key and the String Selection dialog box will appear on the screen.",
                    511);
    SetLangItemText(IDC_HK_QUICK_LABEL, L"Options", L"41",
                    L"Hot Key for quick pasting latest pasted string:", 511);
    SetLangItemText(IDC_HK_OPEN_CONF, L"Options", L"422",
                    L"Main Hot Key opens main window in String Selection dialog (if unchecked  "
                    L"all folders are collapsed and root focused)",
                    511);
    SetLangItemText(IDC_HK_TRAY_GROUP, L"Options", L"11", L"Icon in systray");
    SetLangItemText(IDC_HK_TRAY_ICON, L"Options", L"12", L"&Show icon");
    SetLangItemText(IDC_HK_TRAY_NOTE, L"Options", L"42",
                    L"Verbantine can place its icon in the system tray area. If you right-click "
                    L"it, the menu will appear. You can use this menu both for accessing service "
                    L"functions and for inserting text.",
                    511);
    m_bOpenConfDialogFromSelDlg = g_bOpenConfDialogFromSelDlg;
    m_bIconInTray = g_bIconInTray;
    CDialog::OnInitDialog();
    // Waits for the base call, which attaches the two hot key controls through ExchangeValues.
    if (g_pSelDlg) {
        ShowInHotKeyControl(m_hotKeyMain, g_pSelDlg->m_wHotKeyMods, g_pSelDlg->m_wHotKeyVk);
        ShowInHotKeyControl(m_hotKeyQuick, g_pSelDlg->m_wQuickHotKeyMods,
                            g_pSelDlg->m_wQuickHotKeyVk);
    }
    return TRUE;
}

// mods and vk are references to g_pSelDlg's own fields, so the assignments below change the live
// values. The caller makes sure that g_pSelDlg is not null.
void COPHotKey::SaveHotKey(int id, WORD newVk, WORD newMods, WORD& mods, WORD& vk,
                           const wchar_t* error, SettingId modsKey, SettingId vkKey) {
    if (newVk == vk && newMods == mods)
        return;
    vk = newVk;
    mods = newMods;
    // The old registration is removed first, because Windows would otherwise keep it beside the
    // new one under the same id.
    HWND owner = g_pSelDlg->m_hWnd;
    ::UnregisterHotKey(owner, id);
    // A key of 0 means none: the hot key stays unregistered. If Windows refuses a combination, the
    // user gets the message, and the fields and settings keep it all the same.
    if (vk != 0 && !::RegisterHotKey(owner, id, mods, vk))
        MessageBox(error, kErrorCaption, MB_ICONERROR);
    WriteSetting(modsKey, mods);
    WriteSetting(vkKey, vk);
}

void COPHotKey::SaveOptions() {
    if (g_pSelDlg) {
        SaveHotKey(IDHOT_SELDLG, m_wMainVk, m_wMainMods, g_pSelDlg->m_wHotKeyMods,
                   g_pSelDlg->m_wHotKeyVk, kMainError, SettingId::HotKeyVK, SettingId::HotKey);
        SaveHotKey(IDHOT_QUICK_PASTE, m_wQuickVk, m_wQuickMods, g_pSelDlg->m_wQuickHotKeyMods,
                   g_pSelDlg->m_wQuickHotKeyVk, kQuickError, SettingId::QLHotKeyVK,
                   SettingId::QLHotKey);
    }
    if ((m_bOpenConfDialogFromSelDlg != FALSE) != g_bOpenConfDialogFromSelDlg) {
        g_bOpenConfDialogFromSelDlg = m_bOpenConfDialogFromSelDlg != FALSE;
        WriteSetting(SettingId::OpenConfDialogFromSelDlg, g_bOpenConfDialogFromSelDlg);
    }
    if ((m_bIconInTray != FALSE) != g_bIconInTray) {
        NOTIFYICONDATAW data = {};
        data.cbSize = sizeof(data);
        data.hWnd = g_pSelDlg ? g_pSelDlg->m_hWnd : nullptr;
        // The window and this id together name the icon, so adding and deleting must use the same
        // pair.
        data.uID = 1;
        if (m_bIconInTray) {
            data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
            data.uCallbackMessage = WM_TRAYICON_NOTIFY;
            data.hIcon = g_pSelDlg ? g_pSelDlg->m_hSmallIcon : nullptr;
            // data was zeroed, so leaving out the last character of szTip keeps the text
            // terminated.
            wcsncpy(data.szTip, kTrayTip, std::size(data.szTip) - 1);
            Shell_NotifyIconW(NIM_ADD, &data);
        } else {
            Shell_NotifyIconW(NIM_DELETE, &data);
        }
        g_bIconInTray = m_bIconInTray != FALSE;
        WriteSetting(SettingId::IconInTray, g_bIconInTray);
    }
}

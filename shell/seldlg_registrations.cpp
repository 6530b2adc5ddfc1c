// The hot keys and the tray icon of the String Selection dialog box: made at start-up (again
// when a setting changes) and undone by the teardown, through their guards.
#include "shell/seldlg.h"

#include "framework/msgbox.h"
#include "res/resource.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"
#include "shell/hotkey_setting.h"

#include <shellapi.h>

namespace {
const wchar_t kHotKeyErrorCaption[] = L"Verbantine error";

// Registers one hot key (none for key code 0) through its guard; a refused combination or a
// code that no key has shows its message.
void RegisterHotKeyOrWarn(HotKeyRegistration& guard, HWND window, int id, WORD modifiers, WORD vk,
                          const wchar_t* error) {
    // The tests run left to right: code 0 stops at the first, so a hot key that is switched off
    // neither registers nor warns. An unusable code shows the message without a registration being
    // tried.
    if (vk != 0 && (!IsUsableHotKeyCode(vk) || !guard.Register(window, id, modifiers, vk)))
        VbMessageBox(window, error, kHotKeyErrorCaption, MB_ICONERROR);
}
} // namespace

void CSelDlg::RegisterHotKeys() {
    // Both guards let go first, so a repeated call starts with neither id held, and a key whose
    // code is now 0 stays unregistered.
    UnregisterHotKeys();
    RegisterHotKeyOrWarn(m_hotKeyMain, m_hWnd, IDHOT_SELDLG, m_wHotKeyMods, m_wHotKeyVk,
                         L"Error registering main hotkey combination for Verbantine. Please, "
                         L"select another combination.");
    RegisterHotKeyOrWarn(m_hotKeyQuick, m_hWnd, IDHOT_QUICK_PASTE, m_wQuickHotKeyMods,
                         m_wQuickHotKeyVk,
                         L"Error registering hotkey combination for quick pasting latest "
                         L"pasted string. Please, select another combination.");
}

// Returns false, with nothing registered or written, when the combination is the one already held.
// Any id other than IDHOT_SELDLG is taken as the quick-paste key.
bool CSelDlg::ChangeHotKey(int id, WORD modifiers, WORD vk) {
    const bool main = id == IDHOT_SELDLG;
    // References, so the assignments below change the dialog's own fields, which RegisterHotKeys
    // reads later.
    WORD& heldModifiers = main ? m_wHotKeyMods : m_wQuickHotKeyMods;
    WORD& heldVk = main ? m_wHotKeyVk : m_wQuickHotKeyVk;
    if (modifiers == heldModifiers && vk == heldVk)
        return false;
    heldModifiers = modifiers;
    heldVk = vk;
    HotKeyRegistration& guard = main ? m_hotKeyMain : m_hotKeyQuick;
    // Released here because a new code of 0 skips Register, and the old combination would
    // otherwise stay active.
    guard.Release();
    RegisterHotKeyOrWarn(guard, m_hWnd, id, modifiers, vk,
                         main ? L"Error registering hotkey combination for Verbantine. Please, "
                                L"select another combination."
                              : L"Error registering hotkey combination for quick pasting latest "
                                L"pasted string. Please, select another combination.");
    // The modifiers go under the ids ending in VK and the key code under the others; code that
    // reads these settings must keep this pairing. Both are written even if the registration was
    // refused.
    WriteSetting(main ? SettingId::HotKeyVK : SettingId::QLHotKeyVK, modifiers);
    WriteSetting(main ? SettingId::HotKey : SettingId::QLHotKey, vk);
    return true;
}

void CSelDlg::UnregisterHotKeys() {
    m_hotKeyMain.Release();
    m_hotKeyQuick.Release();
}

void CSelDlg::FillTrayIconData(NOTIFYICONDATAW& data) {
    // Clearing the whole structure also zeroes the text buffers, which the bounded copies here and
    // in AddTrayIcon rely on for their terminators.
    data = NOTIFYICONDATAW{};
    data.cbSize = sizeof(NOTIFYICONDATAW);
    data.hWnd = m_hWnd;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAYICON_NOTIFY;
    if (m_bWindows2000OrOlder) {
        // Loaded on first need and kept in the field, so filling the data again reuses the handle.
        if (!m_hVgaTrayIcon)
            m_hVgaTrayIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                                           MAKEINTRESOURCEW(IDR_MAINFRAME),
                                                           IMAGE_ICON, 16, 16, LR_VGACOLOR));
        data.hIcon = m_hVgaTrayIcon;
    } else {
        data.hIcon = m_hSmallIcon;
    }
    const CString tip =
        GetLangText(L"Main", L"60", L"Verbantine is a powerful copy and paste tool!", 255);
    // At most size minus one characters are copied: with a 128-element szTip, 127 of them, and the
    // last element stays zero.
    wcsncpy(data.szTip, tip.Left(static_cast<int>(std::size(data.szTip)) - 1),
            std::size(data.szTip) - 1);
}

void CSelDlg::AddTrayIcon(bool firstStart) {
    NOTIFYICONDATAW data;
    FillTrayIconData(data);
    if (g_bIconInTray)
        m_trayIcon.Add(data);
    if (firstStart) {
        // Replaces the flags set by FillTrayIconData, so the modify call changes only the balloon;
        // hWnd and uID still identify the icon added above.
        data.uFlags = NIF_INFO;
        wcsncpy(data.szInfoTitle, L"Verbantine is here", std::size(data.szInfoTitle) - 1);
        wcsncpy(data.szInfo, L"Click the tray icon or press CTRL+U to display its window.",
                std::size(data.szInfo) - 1);
        data.uTimeout = 30000;
        data.dwInfoFlags = NIIF_INFO;
        Shell_NotifyIconW(NIM_MODIFY, &data);
    }
}

// Explorer sends this to every top-level window when the taskbar has been created again (after
// Explorer restarted): the icons must be added anew.
const UINT g_uTaskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

LRESULT CSelDlg::OnTaskbarCreated(WPARAM, LPARAM) {
    if (g_bIconInTray) {
        NOTIFYICONDATAW data;
        // Filled afresh, since AddTrayIcon keeps its data only in a local; the first-start balloon
        // is not repeated.
        FillTrayIconData(data);
        m_trayIcon.Add(data);
    }
    return 0;
}

void CSelDlg::DeleteTrayIcon() {
    m_trayIcon.Remove();
}

// The hot keys and the tray icon of the String Selection dialog box, set up at start-up.
#include "shell/seldlg.h"

#include "framework/msgbox.h"
#include "res/resource.h"
#include "shell/globals.h"
#include "shell/lang_text.h"

#include <shellapi.h>

namespace {
const wchar_t kHotKeyErrorCaption[] = L"Verbantine error";
} // namespace

void CSelDlg::RegisterHotKeys() {
    // Key code 0 means no hot key and skips registration. A refused combination, for example one
    // another program holds, only brings up a message; the second key is still tried and start-up
    // goes on.
    if (m_wHotKeyVk != 0 && !::RegisterHotKey(m_hWnd, IDHOT_SELDLG, m_wHotKeyMods, m_wHotKeyVk))
        VbMessageBox(m_hWnd,
                     L"Error registering main hotkey combination for Verbantine. Please, select "
                     L"another combination.",
                     kHotKeyErrorCaption, MB_ICONERROR);
    if (m_wQuickHotKeyVk != 0 &&
        !::RegisterHotKey(m_hWnd, IDHOT_QUICK_PASTE, m_wQuickHotKeyMods, m_wQuickHotKeyVk))
        VbMessageBox(m_hWnd,
                     L"Error registering hotkey combination for quick pasting latest pasted "
                     L"string. Please, select another combination.",
                     kHotKeyErrorCaption, MB_ICONERROR);
}

// Works by window and id alone, so it does not matter if the key members have changed since
// registration. For an id that is not registered the call simply fails.
void CSelDlg::UnregisterHotKeys() {
    ::UnregisterHotKey(m_hWnd, IDHOT_SELDLG);
    ::UnregisterHotKey(m_hWnd, IDHOT_QUICK_PASTE);
}

// Shared by adding, re-adding and deleting. The shell recognises the icon by hWnd and uID
// together, so both must be the same in each call.
void CSelDlg::FillTrayIconData(NOTIFYICONDATAW& data) {
    data = NOTIFYICONDATAW{};
    data.cbSize = sizeof(NOTIFYICONDATAW);
    data.hWnd = m_hWnd;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAYICON_NOTIFY;
    if (m_bWindows2000OrOlder) {
        // Loaded once and kept, since this method runs repeatedly and each load would create
        // another icon handle.
        if (!m_hVgaTrayIcon)
            m_hVgaTrayIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                                           MAKEINTRESOURCEW(IDR_MAINFRAME),
                                                           IMAGE_ICON, 16, 16, LR_VGACOLOR));
        data.hIcon = m_hVgaTrayIcon;
    } else {
        data.hIcon = m_hSmallIcon;
    }
    const CString tip =
        GetLangText(L"Main", L"60", L"Verbantine is a powerful copy and paste tool!", 256);
    // wcsncpy writes no terminator when the text fills the count. The last element stays zero from
    // the clearing above: with 128 elements, at most 127 characters are copied.
    wcsncpy(data.szTip, tip.Left(static_cast<int>(std::size(data.szTip)) - 1),
            std::size(data.szTip) - 1);
}

void CSelDlg::AddTrayIcon(bool firstStart) {
    NOTIFYICONDATAW data;
    FillTrayIconData(data);
    if (g_bIconInTray)
        Shell_NotifyIconW(NIM_ADD, &data);
    if (firstStart) {
        // Replaces the flags, so the modify call touches only the balloon and leaves icon, tip and
        // callback message alone. Without an icon in the tray there is nothing to modify and no
        // balloon appears.
        data.uFlags = NIF_INFO;
        wcsncpy(data.szInfoTitle, L"Verbantine is here", std::size(data.szInfoTitle) - 1);
        wcsncpy(data.szInfo, L"Click the tray icon or press CTRL+U to display its window.",
                std::size(data.szInfo) - 1);
        // In milliseconds; Windows Vista and later ignore it and use the system's notification
        // time.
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
        // Built afresh, so the tip follows the current language text. The first-start balloon is
        // not repeated.
        FillTrayIconData(data);
        Shell_NotifyIconW(NIM_ADD, &data);
    }
    return 0;
}

// Does not look at g_bIconInTray, which may have changed since the icon was added; if there is no
// icon, the call just fails.
void CSelDlg::DeleteTrayIcon() {
    NOTIFYICONDATAW data;
    FillTrayIconData(data);
    Shell_NotifyIconW(NIM_DELETE, &data);
}

// The hot keys and the tray icon of the String Selection dialog box: made at start-up (again
// when a setting changes) and undone by the teardown, through their guards.
#include "shell/seldlg.h"

#include "framework/msgbox.h"
#include "res/resource.h"
#include "settings/globals.h"
#include "settings/lang_text.h"

#include <shellapi.h>

namespace {
const wchar_t kHotKeyErrorCaption[] = L"Verbantine error";
} // namespace

void CSelDlg::RegisterHotKeys() {
    UnregisterHotKeys();
    if (m_wHotKeyVk != 0 &&
        !m_hotKeyMain.Register(m_hWnd, IDHOT_SELDLG, m_wHotKeyMods, m_wHotKeyVk))
        VbMessageBox(m_hWnd,
                     L"Error registering main hotkey combination for Verbantine. Please, select "
                     L"another combination.",
                     kHotKeyErrorCaption, MB_ICONERROR);
    if (m_wQuickHotKeyVk != 0 &&
        !m_hotKeyQuick.Register(m_hWnd, IDHOT_QUICK_PASTE, m_wQuickHotKeyMods, m_wQuickHotKeyVk))
        VbMessageBox(m_hWnd,
                     L"Error registering hotkey combination for quick pasting latest pasted "
                     L"string. Please, select another combination.",
                     kHotKeyErrorCaption, MB_ICONERROR);
}

void CSelDlg::UnregisterHotKeys() {
    m_hotKeyMain.Release();
    m_hotKeyQuick.Release();
}

void CSelDlg::FillTrayIconData(NOTIFYICONDATAW& data) {
    data = NOTIFYICONDATAW{};
    data.cbSize = sizeof(NOTIFYICONDATAW);
    data.hWnd = m_hWnd;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAYICON_NOTIFY;
    if (m_bWindows2000OrOlder) {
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
    wcsncpy(data.szTip, tip.Left(static_cast<int>(std::size(data.szTip)) - 1),
            std::size(data.szTip) - 1);
}

void CSelDlg::AddTrayIcon(bool firstStart) {
    NOTIFYICONDATAW data;
    FillTrayIconData(data);
    if (g_bIconInTray)
        m_trayIcon.Add(data);
    if (firstStart) {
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
        FillTrayIconData(data);
        m_trayIcon.Add(data);
    }
    return 0;
}

void CSelDlg::DeleteTrayIcon() {
    m_trayIcon.Remove();
}

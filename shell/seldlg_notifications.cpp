// What reaches the String Selection dialog box from outside its controls: the hot keys, the
// tray icon's mouse messages, the timers and the quick-paste message.
#include "shell/seldlg.h"

#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "framework/step_marks.h"
#include "settings/globals.h"
#include "settings/settings_file.h"

LRESULT CSelDlg::OnHotKeyMessage(WPARAM wParam, LPARAM) {
    MarkStep("hotkey received");
    if (m_bBusy || m_bModalChildOpen)
        return 1;
    const int id = static_cast<int>(wParam);
    if (id == IDHOT_QUICK_PASTE) {
        // A stale tree is rebuilt first: the item to paste again may have gone with it.
        if (g_hLastPastedItem && m_bTreeStale)
            BuildTree();
        if (g_hLastPastedItem) {
            // The keys' real state: this thread gets no key messages while the target has the
            // focus, so its own key state would still show the hot key's modifiers down.
            for (;;) {
                const bool down = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) ||
                                  (::GetAsyncKeyState(VK_MENU) & 0x8000) ||
                                  (::GetAsyncKeyState(VK_SHIFT) & 0x8000);
                ::Sleep(5);
                PumpMessages(0, 0);
                if (!down)
                    break;
            }
            PostMessage(WM_QUICK_PASTE, 0, 0);
            return 1;
        }
    }
    if (id == IDHOT_SELDLG || id == IDHOT_QUICK_PASTE) {
        if (::GetForegroundWindow() == m_hWnd && IsWindowVisible()) {
            if (g_bOpenConfDialogFromSelDlg) {
                OnOpenMainWindow();
            } else {
                m_tree.CollapseOrExpandAll(true, nullptr);
                m_tree.SelectItem(m_tree.GetRootItem());
            }
        } else {
            RememberTarget();
            MarkStep("target remembered");
            ShowSelDlg();
            MarkStep("dialog shown");
        }
    } else if (id == IDHOT_OPEN_MAIN_WINDOW) {
        OnOpenMainWindow();
    }
    return 1;
}

LRESULT CSelDlg::OnQuickPaste(WPARAM, LPARAM) {
    // The item may have gone since the hot key posted this message.
    if (g_hLastPastedItem && m_tree.GetItemRecord(g_hLastPastedItem)) {
        RememberTarget();
        PasteItem(g_hLastPastedItem, false);
    }
    return 1;
}

LRESULT CSelDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
    if (m_bBusy || m_bModalChildOpen)
        return 0;
    switch (static_cast<UINT>(lParam)) {
    case WM_MOUSEMOVE:
        RememberTarget();
        break;
    case WM_LBUTTONDOWN:
        SetTimer(IDT_TRAY_CLICK, 250, nullptr);
        break;
    case WM_LBUTTONDBLCLK:
        KillTimer(IDT_TRAY_CLICK);
        OnOpenMainWindow();
        break;
    case WM_RBUTTONDOWN:
        ShowTrayMenu();
        break;
    default:
        break;
    }
    return 0;
}

void CSelDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IDT_RECONNECT_ONCE) {
        ReconnectClipboard();
        KillTimer(IDT_RECONNECT_ONCE);
    } else if (nIDEvent == IDT_RECONNECT_HOURLY) {
        ReconnectClipboard();
    } else if (nIDEvent == IDT_TRAY_CLICK) {
        KillTimer(IDT_TRAY_CLICK);
        // A click that fires while a paste runs or a modal child is open is dropped, as hot
        // keys are then.
        if (!m_bBusy && !m_bModalChildOpen)
            ShowSelDlg();
    }
    CNewDialog::OnTimer(nIDEvent);
}

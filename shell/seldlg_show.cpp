// Showing, hiding and placing the String Selection dialog box.
#include "shell/seldlg.h"

#include "engine/clipboard.h"
#include "framework/step_marks.h"
#include "settings/globals.h"
#include "shell/config_hooks.h"
#include "shell/quiet_child_hide.h"
#include "shell/window_activation.h"

namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

} // namespace

void CSelDlg::ShowSelDlg() {
    if (m_bTreeStale)
        BuildTree();
    m_bMayShow = true;
    MarkStep("tree ready");

    PrepareActivationByWindowManager(m_hWnd);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    GetWindowPlacement(&placement);
    const int width = Width(placement.rcNormalPosition);
    const int height = Height(placement.rcNormalPosition);
    m_monitorInfo.cbSize = sizeof(MONITORINFO);

    if (g_nSelDlgPlace == 2) {
        ShowWindow(g_bSelDlgMaximized ? SW_MAXIMIZE : SW_RESTORE);
        GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &m_monitorInfo);
    } else {
        int x = 0;
        int y = 0;
        if (g_nSelDlgPlace == 1) {
            GetMonitorInfoW(MonitorFromPoint(m_ptCaret, MONITOR_DEFAULTTOPRIMARY), &m_monitorInfo);
            const RECT& work = m_monitorInfo.rcWork;
            x = m_ptCaret.x + 10;
            y = m_ptCaret.y + 20;
            if (x + width > work.right - 25)
                x = work.right - width - 25;
            if (y + height > work.bottom - 25)
                y = work.bottom - height - 25;
            m_ptCaret = POINT{x, y};
        } else {
            // No recorded target (or one that has gone) centres on the primary monitor.
            HWND target = ::IsWindow(m_hTargetWnd) ? m_hTargetWnd : nullptr;
            GetMonitorInfoW(MonitorFromWindow(target, MONITOR_DEFAULTTOPRIMARY), &m_monitorInfo);
            if (Width(m_monitorInfo.rcWork) == 0 || Height(m_monitorInfo.rcWork) == 0)
                GetMonitorInfoW(MonitorFromPoint(m_ptCaret, MONITOR_DEFAULTTOPRIMARY),
                                &m_monitorInfo);
            const RECT& work = m_monitorInfo.rcWork;
            x = work.left + (Width(work) - width) / 2;
            y = work.top + (Height(work) - height) / 2;
        }
        const RECT place = {x, y, x + width, y + height};
        if (!g_bSelDlgMaximized && !::IsIconic(m_hWnd) &&
            EqualRect(&placement.rcNormalPosition, &place)) {
            // In place already: showing it is all that placing it would do, and less work.
            ShowWindow(SW_SHOWNOACTIVATE);
        } else {
            placement.flags = 0;
            placement.rcNormalPosition = place;
            // Shown without activation: BringToFront activates it as a hot key does. (Under
            // Wine a window activated while hidden becomes the foreground window without the X
            // focus.)
            placement.showCmd = g_bSelDlgMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE;
            SetWindowPlacement(&placement);
        }
    }

    MarkStep("placed");
    BringToFront();
    m_tree.SetFocus();
    MarkStep("tree focused");
    if (g_bShowToolTip)
        ShowItemToolTip();

    HTREEITEM selected = m_tree.GetSelectedItem();
    const BOOL enable = selected && !m_tree.IsContainer(selected);
    m_toolbar.EnableButton(1, enable);
    m_toolbar.EnableButton(2, enable);
}

void CSelDlg::BringToFront() {
    if (::GetForegroundWindow() == m_hWnd)
        return;
    SendMessage(WM_SYSCOMMAND, SC_HOTKEY, reinterpret_cast<LPARAM>(m_hWnd));
    MarkStep("hot key command");
    // Wine does not activate a window for SC_HOTKEY; Windows does and then this does nothing.
    if (::GetForegroundWindow() != m_hWnd) {
        ::SetForegroundWindow(m_hWnd);
        MarkStep("set foreground");
    }
    // Once activated: keys typed meanwhile wait for the dialog's loop and its keyboard map.
    PumpMessagesExceptInput();
}

bool CSelDlg::HandBackToTarget() {
    if (::GetForegroundWindow() != m_hWnd)
        return false;
    // Losing the activation here must not hide the dialog a second time.
    const bool hideOnFocusLost = g_bHideOnFocusLost;
    g_bHideOnFocusLost = false;
    const bool handedBack = ActivateTargetWindow(m_hTargetWnd, m_hWnd);
    g_bHideOnFocusLost = hideOnFocusLost;
    return handedBack;
}

void CSelDlg::HideSelDlg(bool targetActivated) {
    const bool wasShown = IsWindowVisible() || ::GetForegroundWindow() == m_hWnd;
    bool handedBack = targetActivated;
    {
        QuietChildHide quietTree(m_tree);
        // The window the user came from gets the activation back by name, before the dialog
        // goes, unless a paste has just given it back.
        handedBack = handedBack || HandBackToTarget();
        ShowWindow(SW_HIDE);
    }
    if (!m_bInPaste) {
        if (m_bSearchMode)
            ClearSearch();
        else
            m_editSearch.SetWindowText(L"");
    }
    if (!g_bRememberLastItem) {
        m_tree.SelectItem(m_tree.GetRootItem());
        m_tree.CollapseOrExpandAll(true, nullptr);
        RefreshLabels();
    }
    // Minimizing first makes Windows pass the activation to the window that had it before,
    // when it could not be handed back by name. A dialog that was neither shown nor active (a
    // quick paste, a second hide after a paste) is not minimized: that would show it for a
    // moment.
    if (wasShown && !handedBack) {
        ShowWindow(SW_MINIMIZE);
        ShowWindow(SW_HIDE);
    }
}

void CSelDlg::ClearSearch() {
    if (!m_bSearchMode)
        return;
    m_bSearchMode = false;
    BuildTree();
    m_editSearch.SetWindowText(L"");
    m_searchToolbar.EnableButton(0, FALSE);
}

void CSelDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CNewDialog::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE)
        return;
    if (m_hToolTip)
        ::SendMessageW(m_hToolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_toolInfo));
    // Never under its own modal viewer: hiding would minimise its owner with it.
    if (!m_bBusy && !m_bModalChildOpen && g_bHideOnFocusLost)
        OnCancel();
}

void CSelDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    CNewDialog::OnLButtonDown(nFlags, point);
    ::ReleaseCapture();
    SendMessage(WM_SYSCOMMAND, 0xF012, 0);
}

void CSelDlg::OnOpenMainWindow() {
    const HTREEITEM selected = m_tree.GetSelectedItem();
    int id = 0;
    bool isLocal = false;
    // The local root folder has no row to show.
    if (selected && !(m_tree.IsItemLocal(selected) && !m_tree.GetParentItem(selected))) {
        id = m_tree.GetItemId(selected);
        isLocal = m_tree.IsItemLocal(selected);
    }
    HideSelDlg();
    const ConfigHooks& hooks = GetConfigHooks();
    if (id > 0 && hooks.showInMainWindow)
        hooks.showInMainWindow(id, isLocal);
    else if (hooks.openMainWindow)
        hooks.openMainWindow();
}

LRESULT CSelDlg::OnConfDlgDestroyed(WPARAM, LPARAM) {
    if (m_pConfDlg && GetConfigHooks().mainWindowDestroyed)
        GetConfigHooks().mainWindowDestroyed();
    return 1;
}

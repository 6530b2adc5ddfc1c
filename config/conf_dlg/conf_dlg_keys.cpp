// The keyboard map: the window has no accelerator table, its keys are read from the message
// stream before the controls see them.
#include "config/conf_dlg/conf_dlg.h"

#include "res/config_window_ids.h"

BOOL CVerbantineDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_SYSKEYDOWN) {
        switch (pMsg->wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_PRIOR:
        case VK_NEXT:
            // Alt+arrows move in the tree wherever the focus is.
            pMsg->hwnd = m_tree.m_hWnd;
            pMsg->message = WM_KEYDOWN;
            break;
        default:
            break;
        }
    }
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_F1) {
        OnAppAbout();
        return TRUE;
    }
    if (pMsg->message != WM_KEYDOWN)
        return CNewDialog::PreTranslateMessage(pMsg);

    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    // A paste key in an editor: a clipboard text that does not fit is refused whole rather
    // than cut by the control.
    const bool pasteKey =
        (ctrl && !shift && pMsg->wParam == 'V') || (shift && !ctrl && pMsg->wParam == VK_INSERT);
    if (pasteKey) {
        const bool rtf = pMsg->hwnd == m_richEdit.GetRichEditCtrl().m_hWnd;
        if ((rtf || pMsg->hwnd == m_edit.m_hWnd) && IsTextEditable() && !ClipboardTextFits(rtf))
            return TRUE;
    }
    if (ctrl) {
        switch (pMsg->wParam) {
        case VK_UP:
            OnMoveUp();
            return TRUE;
        case VK_DOWN:
            OnMoveDown();
            return TRUE;
        case 'A':
            if (pMsg->hwnd == m_edit.m_hWnd) {
                m_edit.SetSel(0, -1);
                return TRUE;
            }
            break;
        case VK_F12:
            if (shift)
                InsertClipboardHtml();
            else
                InsertClipboardHtmlFragment();
            return TRUE;
        default:
            break;
        }
    }
    switch (pMsg->wParam) {
    case VK_DELETE:
        if (pMsg->hwnd == m_tree.m_hWnd) {
            OnDeleteItem();
            return TRUE;
        }
        break;
    case VK_RETURN:
        if (pMsg->hwnd == m_tree.m_hWnd) {
            NMHDR header = {m_tree.m_hWnd, IDC_CONF_TREE, static_cast<UINT>(NM_DBLCLK)};
            SendMessage(WM_NOTIFY, IDC_CONF_TREE, reinterpret_cast<LPARAM>(&header));
            return TRUE;
        }
        break;
    case VK_ESCAPE:
        return TRUE; // Esc never closes the window
    case VK_F2:
        OnRenameItem();
        return TRUE;
    case VK_F3:
    case VK_F5:
        OnAddItem();
        return TRUE;
    case VK_F4:
        OnOptions();
        return TRUE;
    case VK_F9:
        ClearSearch();
        return TRUE;
    default:
        break;
    }
    return CNewDialog::PreTranslateMessage(pMsg);
}

// The search box under the editor: it filters the tree while the text is typed.
#include "config/conf_dlg/conf_dlg.h"

#include "res/config_window_ids.h"
#include "store/tree_editing.h"

void CVerbantineDlg::OnChangeSearch() {
    RunSearch();
}

void CVerbantineDlg::RunSearch() {
    if (m_editSearch.GetWindowText().IsEmpty()) {
        ClearSearch();
        return;
    }
    m_searchStrip.EnableButton(0, TRUE);
    m_bFiltered = true;
    if (!SaveIfModified(false))
        return;
    m_bQuietReopen = true;
    OpenView(true);
    m_bQuietReopen = false;
    m_tree.m_bDragAllowed = false;
}

void CVerbantineDlg::ClearSearch() {
    if (!m_bFiltered)
        return;
    // The filter stays on until what is pending was saved: a refused save keeps the filtered
    // tree, and the commands that would act on hidden rows stay off.
    if (!SaveIfModified(false))
        return;
    m_bFiltered = false;
    m_editSearch.SetWindowText(L"");
    m_searchStrip.EnableButton(0, FALSE);
    m_bQuietReopen = true;
    OpenView(true);
    m_bQuietReopen = false;
    if (m_bDeletedWhileFiltered && IsStringsView()) {
        if (UpdatePositions(m_db, m_tree, nullptr, true))
            m_bModified = true;
    }
    m_tree.m_bDragAllowed = !IsReadOnlyView() && IsStringsView() && !m_bFiltered;
    UpdateEditState(nullptr);
}

BOOL CVerbantineDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case ID_CONF_RUN_SEARCH:
        RunSearch();
        break;
    case ID_CONF_CLEAR_SEARCH:
        ClearSearch();
        break;
    default:
        break;
    }
    return CNewDialog::OnCommand(wParam, lParam);
}

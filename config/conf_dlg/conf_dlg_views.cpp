// The four views: opening a view, saving and copying back its working copy, closing.
#include "config/conf_dlg/conf_dlg.h"

#include "framework/msgbox.h"
#include "framework/step_marks.h"
#include "res/config_window_ids.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "shell/seldlg.h"
#include "store/working_copies.h"

namespace {

// The retry question at the program's end: there is no editing to return to, so its
// Cancel line goes and only Yes (retry) and No (discard) are offered.
CString WithoutCancelLine(const CString& prompt) {
    const std::wstring& text = prompt.str();
    const size_t lastBreak = text.find_last_of(L'\n');
    if (lastBreak == std::wstring::npos || text.find(L"Cancel", lastBreak) == std::wstring::npos)
        return prompt;
    return CString(text.substr(0, lastBreak).c_str());
}

} // namespace

bool CVerbantineDlg::IsReadOnlyView() const {
    return IsCommonView() && g_bCommonReadOnly;
}

void CVerbantineDlg::OpenView(bool keepWorkingCopy) {
    const int selectedId = m_tree.GetItemId(m_tree.GetSelectedItem());
    m_bModified = m_bTextChanged = false;
    m_richEdit.SetModifiedFlag(false);

    // Drawing stays off from before the emptying to the end of the load: an emptied tree
    // would drop its scroll bar and the loaded one take it again, each a frame change that
    // costs a visible tree view more than its load.
    m_tree.SendMessage(WM_SETREDRAW, FALSE);
    m_bSelChangeEnabled = false;
    m_tree.DeleteAllItems();
    m_bSelChangeEnabled = true;
    MarkStep("view emptied");

    m_db.Close();
    const CString search = m_editSearch.m_hWnd ? m_editSearch.GetWindowText() : CString();
    const bool local = IsLocalView();
    const CString& workPath = local ? g_strLocalDbWorkPath : g_strCommonDbWorkPath;
    try {
        if (local) {
            if (!keepWorkingCopy)
                CacheLocal();
        } else {
            if (!m_bQuietReopen && g_pSelDlg)
                g_pSelDlg->m_bKeepCommonWorkCopy = false;
            if (!keepWorkingCopy)
                CacheCommon();
        }
        m_db.Open(workPath);
        if (IsStringsView()) {
            if (m_bFiltered)
                m_tree.LoadCommonFiltered(m_db, search, local, 0, nullptr);
            else
                m_tree.LoadCommon(m_db, local, 0, nullptr);
        } else {
            if (m_bFiltered)
                m_tree.LoadDictionaryFiltered(m_db, search, local);
            else
                m_tree.LoadDictionary(m_db, local);
        }
        MarkStep("view loaded");
        m_tree.SendMessage(WM_SETREDRAW, TRUE);
    } catch (const CppSQLite3Exception& e) {
        m_tree.SendMessage(WM_SETREDRAW, TRUE);
        CString text = L"Verbantine: Can't open:" + workPath +
                       (local ? L".\n Error #1  - " : L".\n Error #1L  - ") + e.GetErrorMessage();
        MessageBox(text, nullptr, MB_ICONERROR);
    }

    // Title and check marks, also after a failure.
    CNewMenu* menu = GetMenu();
    const struct {
        int view;
        UINT id;
        const CString* title;
    } views[] = {
        {CommonDatabase, ID_VIEW_COMMON_DB, &m_strTitleCommonDb},
        {LocalDatabase, ID_VIEW_LOCAL_DB, &m_strTitleLocalDb},
        {CommonDictionary, ID_VIEW_COMMON_DICT, &m_strTitleCommonDict},
        {LocalDictionary, ID_VIEW_LOCAL_DICT, &m_strTitleLocalDict},
    };
    CString title;
    for (const auto& v : views) {
        if (menu)
            ::CheckMenuItem(*menu, v.id,
                            MF_BYCOMMAND | (v.view == m_nView ? MF_CHECKED : MF_UNCHECKED));
        if (v.view == m_nView)
            title = *v.title;
    }
    if (GetWindowText() != title) // a caption set redraws, also to the same text
        SetWindowText(title);

    HTREEITEM select = keepWorkingCopy ? m_tree.FindItemById(selectedId, false, nullptr) : nullptr;
    if (!select)
        select = m_tree.GetRootItem();
    if (select)
        m_tree.SelectItem(select);
    MarkStep("view selected");
    if (!m_tree.GetSelectedItem()) {
        UpdateEditState(nullptr);
    }
}

bool CVerbantineDlg::SaveIfModified(bool ask) {
    if (!SaveCurrentItemText(nullptr) && !m_bShuttingDown)
        return false;
    if (!m_bModified || !g_bUseCachingDB || IsReadOnlyView())
        return true;
    if (ask) {
        const CString question = GetLangText(
            L"Service", L"27", L"Current database was changed. Do you want to save it?", 127);
        const int answer = MessageBox(question, nullptr, MB_YESNOCANCEL);
        if (answer == IDNO) {
            m_bModified = false;
            return true;
        }
        if (answer == IDCANCEL)
            return false;
    }
    const bool local = !IsCommonView();
    if (!ConfirmCopyBackOfUnrefreshedCopy(local))
        return m_bShuttingDown;
    for (;;) {
        if (CopyBackWorkingCopy(local)) {
            m_bModified = false;
            return true;
        }
        CString prompt = SaveFailedPrompt(local ? g_strLocalDbPath : g_strCommonDbPath);
        const UINT buttons = m_bShuttingDown ? MB_YESNO : MB_YESNOCANCEL;
        if (m_bShuttingDown)
            prompt = WithoutCancelLine(prompt);
        const int answer = MessageBox(prompt, nullptr, buttons);
        if (answer == IDYES)
            continue;
        if (answer == IDNO) {
            m_bModified = false;
            return true;
        }
        return false;
    }
}

void CVerbantineDlg::OnReopenDatabase() {
    OpenView(false);
}

void CVerbantineDlg::OnSaveDatabase() {
    if (!SaveIfModified(false))
        return;
    m_bQuietReopen = true;
    OpenView(false);
    m_bQuietReopen = false;
}

void CVerbantineDlg::OnUpdateSaveDatabase(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!IsReadOnlyView());
}

void CVerbantineDlg::SwitchView(int view) {
    if (m_nView == view)
        return;
    if (!SaveIfModified(false))
        return;
    m_nView = view;
    const bool quiet = IsCommonView();
    if (quiet)
        m_bQuietReopen = true;
    OpenView(false);
    m_bQuietReopen = false;
}

void CVerbantineDlg::OnViewCommonDatabase() {
    SwitchView(CommonDatabase);
}

void CVerbantineDlg::OnViewLocalDatabase() {
    SwitchView(LocalDatabase);
}

void CVerbantineDlg::OnViewCommonDictionary() {
    SwitchView(CommonDictionary);
}

void CVerbantineDlg::OnViewLocalDictionary() {
    SwitchView(LocalDictionary);
}

void CVerbantineDlg::ShowItem(int id, bool isLocal) {
    SwitchView(isLocal ? LocalDatabase : CommonDatabase);
    if (!IsStringsView())
        return; // the switch was refused
    if (HTREEITEM item = m_tree.FindItemById(id, false, nullptr)) {
        m_tree.SelectItem(item);
        m_tree.EnsureVisible(item);
    }
}

void CVerbantineDlg::OnCancel() {
    if (!SaveIfModified(false))
        return;
    CNewDialog::OnCancel();
    DestroyWindow();
}

void CVerbantineDlg::OnExit() {
    OnCancel();
}

void CVerbantineDlg::OnOK() {
    // Enter never closes the window.
}

void CVerbantineDlg::CloseForShutDown() {
    if (!m_hWnd)
        return;
    m_bShuttingDown = true;
    OnCancel();
    if (m_hWnd)
        DestroyWindow();
}

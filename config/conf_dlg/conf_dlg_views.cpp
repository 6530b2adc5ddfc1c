// The four views: opening a view, saving and copying back its working copy, closing.
#include "config/conf_dlg/conf_dlg.h"

#include "framework/msgbox.h"
#include "framework/step_marks.h"
#include "res/config_window_ids.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "shell/quiet_child_hide.h"
#include "shell/seldlg.h"
#include "store/unsaved_mark.h"
#include "store/working_copies.h"

int ViewFromSetting(int value) {
    switch (value) {
    case CommonDatabase:
    case LocalDatabase:
    case CommonDictionary:
    case LocalDictionary:
        return value;
    default:
        return CommonDatabase;
    }
}

namespace {

// Which scroll bars a window shows and where they stand: what its frame draws.
struct ScrollBarsState {
    DWORD styles = 0;
    SCROLLINFO vertical = {};
    SCROLLINFO horizontal = {};
    bool operator==(const ScrollBarsState& other) const {
        const auto same = [](const SCROLLINFO& a, const SCROLLINFO& b) {
            return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
        };
        return styles == other.styles && same(vertical, other.vertical) &&
               same(horizontal, other.horizontal);
    }
};

ScrollBarsState ScrollBarsOf(const CWnd& window) {
    ScrollBarsState state;
    state.styles = window.GetStyle() & (WS_HSCROLL | WS_VSCROLL);
    for (auto [bar, info] : {std::pair{SB_VERT, &state.vertical}, {SB_HORZ, &state.horizontal}}) {
        info->cbSize = sizeof(SCROLLINFO);
        info->fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (!::GetScrollInfo(window.m_hWnd, bar, info))
            *info = {};
    }
    return state;
}

} // namespace

bool CVerbantineDlg::IsReadOnlyView() const {
    return IsCommonView() && g_bCommonReadOnly;
}

void CVerbantineDlg::NoteWorkCopyChanged() {
    if (g_bUseCachingDB && !IsReadOnlyView())
        MarkWorkCopyChanged(IsLocalView());
}

void CVerbantineDlg::OpenView(bool keepWorkingCopy) {
    const int selectedId = m_tree.GetItemId(m_tree.GetSelectedItem());
    // A refresh drops the changes of the view that were not copied back.
    if (m_bModified && !keepWorkingCopy && g_bUseCachingDB)
        ForgetWorkCopyChanges(IsLocalView());
    m_bModified = m_bTextChanged = false;
    m_richEdit.SetModifiedFlag(false);

    // From before the emptying to the end of the load the tree neither draws nor counts as
    // visible: an emptied tree would drop its scroll bar and the loaded one take it again, and
    // the frame changes of a visible tree view cost Wine more than the load. It draws once
    // when it is back.
    const ScrollBarsState barsBefore = ScrollBarsOf(m_tree);
    QuietChildHide outOfSight(m_tree);
    m_tree.SendMessage(WM_SETREDRAW, FALSE);
    const auto backInSight = [&] {
        m_tree.SendMessage(WM_SETREDRAW, TRUE);
        outOfSight.End();
        const bool barsChanged = !(ScrollBarsOf(m_tree) == barsBefore);
        m_tree.RedrawWindow(nullptr, nullptr,
                            RDW_INVALIDATE | RDW_ERASE | (barsChanged ? RDW_FRAME : 0));
    };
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
        backInSight();
        // Changes of an earlier run that could not be saved yet: the copy back still owes them.
        if (g_bUseCachingDB && !IsReadOnlyView() && WorkCopyHasUnsavedChanges(local))
            m_bModified = true;
    } catch (const CppSQLite3Exception& e) {
        backInSight();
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

    // The items of a local view are local: only a search in local mode enters their folders.
    HTREEITEM select = keepWorkingCopy ? m_tree.FindItemById(selectedId, local, nullptr) : nullptr;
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
            DiscardChanges();
            return true;
        }
        if (answer == IDCANCEL)
            return false;
    }
    const bool local = !IsCommonView();
    switch (ConfirmCopyBackOfUnrefreshedCopy(local, !m_bShuttingDown)) {
    case IDYES:
        break;
    case IDNO:
        DiscardChanges();
        return true;
    default:
        return false;
    }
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
            DiscardChanges();
            return true;
        }
        return false;
    }
}

void CVerbantineDlg::DiscardChanges() {
    m_bModified = false;
    ForgetWorkCopyChanges(!IsCommonView());
}

void CVerbantineDlg::OnReopenDatabase() {
    OpenView(false);
}

void CVerbantineDlg::OnSaveDatabase() {
    if (!SaveIfModified(false))
        return;
    // While this flag is up, OpenView leaves m_bKeepCommonWorkCopy of g_pSelDlg untouched.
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
    // The view changes only after the save, since SaveIfModified picks the database to copy back
    // by the view that is current when it runs.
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
    const int view = isLocal ? LocalDatabase : CommonDatabase;
    SwitchView(view);
    if (m_nView != view)
        return; // the switch was refused: the tree shows another database
    if (HTREEITEM item = m_tree.FindItemById(id, isLocal, nullptr)) {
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
    // Must be set before OnCancel: it keeps a failed text save or a refused copy from holding the
    // window, and takes Cancel out of the retry question. If OnCancel still returns early, the
    // window is destroyed below.
    m_bShuttingDown = true;
    OnCancel();
    if (m_hWnd)
        DestroyWindow();
}

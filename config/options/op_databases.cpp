#include "config/options/op_databases.h"

#include "config/options/conf_window_services.h"
#include "framework/commondlg.h"
#include "framework/msgbox.h"
#include "res/options_ids.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"
#include "shell/seldlg.h"
#include "store/database_copy.h"
#include "store/database_file_kind.h"
#include "store/path_tests.h"
#include "store/text_import.h"
#include "store/working_copies.h"

#include <commdlg.h>

namespace {
// Label and pattern alternate, parted by bars, and a further bar closes the list.
const wchar_t kDbFilter[] = L"Verbantine databases|*.db|All Files|*.*|";

void MarkTreeStale() {
    if (g_pSelDlg)
        g_pSelDlg->m_bTreeStale = true;
}

// A page prompt of the language file: its line breaks, the paths in place of its "%s".
CString PagePrompt(const wchar_t* key, const wchar_t* englishDefault,
                   std::initializer_list<const wchar_t*> paths) {
    return FillPlaceholders(ExpandLineBreaks(GetLangText(L"Service", key, englishDefault, 1024)),
                            paths);
}

void ShowNotDatabase(const CString& path) {
    AfxMessageBox(
        PagePrompt(L"282", L"This file is not a database:||%s||Database is NOT switched.", {path}),
        MB_OK | MB_ICONERROR);
}

void ShowNoStrings(const CString& textPath) {
    AfxMessageBox(PagePrompt(L"283",
                             L"This text file holds no strings in the import format:||%s||"
                             L"Database is NOT switched.",
                             {textPath}),
                  MB_OK | MB_ICONERROR);
}

void ShowOtherDatabase(const CString& path, bool local) {
    AfxMessageBox(local ? PagePrompt(L"285",
                                     L"This file is the common database or its working copy:||"
                                     L"%s||Choose another file for the local database.",
                                     {path})
                        : PagePrompt(L"284",
                                     L"This file is the local database or its working copy:||"
                                     L"%s||Choose another file for the common database.",
                                     {path}),
                  MB_OK | MB_ICONERROR);
}

// Yes/No, No the default: whether the copy may replace the tables of a database file.
bool ConfirmReplaceDatabase(const CString& path) {
    return AfxMessageBox(PagePrompt(L"281",
                                    L"This file already holds a database:||%s||Its strings "
                                    L"will be replaced by those of the current database. Do "
                                    L"you want to replace them?",
                                    {path}),
                         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// A choice ending exactly in ".txt" names a text file to convert.
bool IsTextChoice(const CString& path) {
    return path.GetLength() >= 4 && path.Right(4) == L".txt";
}

// The file switched to: for a text file, the file of the same name ending in ".db".
CString DatabaseOfChoice(const CString& path) {
    return IsTextChoice(path) ? path.Left(path.GetLength() - 4) + L".db" : path;
}

// Whether the path names the file or the working copy of the other database.
bool IsOtherDatabase(const CString& path, bool local) {
    const CString& other = local ? g_strCommonDbPath : g_strLocalDbPath;
    const CString& otherWork = local ? g_strCommonDbWorkPath : g_strLocalDbWorkPath;
    return (!other.IsEmpty() && IsSameFile(path, other)) ||
           (!otherWork.IsEmpty() && IsSameFile(path, otherWork));
}
} // namespace

BEGIN_MESSAGE_MAP(COPDatabases, CDialog)
ON_BN_CLICKED(IDC_DB_SWITCH_COMMON, OnSwitchCommon)
ON_BN_CLICKED(IDC_DB_SWITCH_LOCAL, OnSwitchLocal)
ON_BN_CLICKED(IDC_DB_USE_LOCAL, OnUseLocalDbCheck)
ON_BN_CLICKED(IDC_DB_READ_ONLY, OnReadOnlyCheck)
ON_BN_CLICKED(IDC_DB_COPY_COMMON, OnCopyAndSwitchCommon)
ON_BN_CLICKED(IDC_DB_COPY_LOCAL, OnCopyAndSwitchLocal)
END_MESSAGE_MAP()

COPDatabases::COPDatabases() : COptionsPage(IDD_OP_DATABASES) {}

void COPDatabases::ExchangeValues(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_DB_LOCAL_SPIN, m_spinLocalFolder);
    DDX_Text(pDX, IDC_DB_COMMON_PATH, m_strCommonPath);
    DDX_Text(pDX, IDC_DB_LOCAL_PATH, m_strLocalPath);
    DDX_Check(pDX, IDC_DB_USE_LOCAL, m_bUseLocalDB);
    DDX_Check(pDX, IDC_DB_READ_ONLY, m_bReadOnly);
    DDX_Check(pDX, IDC_DB_CACHING, m_bUseCaching);
}

BOOL COPDatabases::OnInitDialog() {
    // The base call comes first here: its exchange attaches m_spinLocalFolder to the control,
    // which the spin calls below need. The members filled afterwards are shown by
    // UpdateData(FALSE) at the end.
    CDialog::OnInitDialog();
    SetLangItemText(IDC_DB_COMMON_GROUP, L"Options", L"21", L"Path to database");
    SetLangItemText(IDC_DB_READ_ONLY, L"Options", L"74", L"&Open as read-only");
    SetLangItemText(IDC_DB_SWITCH_COMMON, L"Options", L"80", L"Switch database...");
    SetLangItemText(IDC_DB_COPY_COMMON, L"Options", L"81", L"Copy and switch ...");
    SetLangItemText(IDC_DB_LOCAL_GROUP, L"Options", L"44", L"Local Database");
    SetLangItemText(IDC_DB_USE_LOCAL, L"Options", L"45", L"Use &Local Database");
    SetLangItemText(IDC_DB_LOCAL_POSITION_NOTE, L"Options", L"46",
                    L"Position of Local Folder (0 - latest item, 1 - first item, any other "
                    L"number - position in the tree)");
    SetLangItemText(IDC_DB_SWITCH_LOCAL, L"Options", L"80", L"Switch database...");
    SetLangItemText(IDC_DB_COPY_LOCAL, L"Options", L"81", L"Copy and switch ...");
    SetLangItemText(IDC_DB_CACHING, L"Options", L"82",
                    L" Cache databases (Turn on if you use network database! See help.)");

    m_strCommonPath = g_strCommonDbPath;
    m_bReadOnly = g_bCommonReadOnly;
    m_bUseCaching = g_bUseCachingDB;
    m_spinLocalFolder.SetRange32(0, 99);
    m_spinLocalFolder.SetBuddy(GetDlgItem(IDC_DB_LOCAL_POSITION));
    // A single entry, step 1 from second 0, keeps the spin button from speeding up while it is
    // held down.
    UDACCEL accel = {0, 1};
    m_spinLocalFolder.SendMessage(UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
    m_spinLocalFolder.SetPos32(g_nLocalFolderNumber);
    m_strLocalPath = g_strLocalDbPath;
    m_bUseLocalDB = g_bUseLocalDB;

    // The check box and the note stay usable even with the local database off, or it could not be
    // switched on again.
    EnableItem(IDC_DB_USE_LOCAL, true);
    EnableItem(IDC_DB_LOCAL_POSITION_NOTE, true);
    EnableItem(IDC_DB_LOCAL_GROUP, g_bUseLocalDB);
    EnableLocalControls(m_bUseLocalDB != FALSE);
    UpdateData(FALSE);
    return TRUE;
}

void COPDatabases::EnableLocalControls(bool enable) {
    for (int id : {IDC_DB_SWITCH_LOCAL, IDC_DB_COPY_LOCAL, IDC_DB_LOCAL_PATH, IDC_DB_LOCAL_POSITION,
                   IDC_DB_LOCAL_SPIN})
        EnableItem(id, enable);
}

// Tells whether the configuration window is showing the database in question; with no window
// installed both answers are false.
bool COPDatabases::ShowsView(bool local) const {
    const ConfWindowServices& window = GetConfWindowServices();
    return local ? window.IsLocalView() : window.IsCommonView();
}

void COPDatabases::OnUseLocalDbCheck() {
    ReadValues();
    EnableLocalControls(m_bUseLocalDB != FALSE);
    // Takes effect at once, without waiting for SaveOptions.
    g_bUseLocalDB = m_bUseLocalDB != FALSE;
    WriteSetting(SettingId::UseLocalDB, g_bUseLocalDB);
    MarkTreeStale();
    // A working copy left from earlier is used again; one is made only while there is no work
    // path.
    if (g_bUseLocalDB && g_strLocalDbWorkPath.IsEmpty())
        CacheLocal();
}

void COPDatabases::OnReadOnlyCheck() {
    ReadValues();
    // Leaving read-only mode requires a file that can be written. Otherwise the box is ticked
    // again, and neither the global nor the setting changes.
    if (!m_bReadOnly && !CanWriteTo(m_strCommonPath)) {
        AfxMessageBox(
            ExpandLineBreaks(GetLangText(L"Service", L"29",
                                         L"You have no rights to WRITE to this file! Access is "
                                         L"denied.||Database will be opened as read-only")),
            MB_OK | MB_ICONERROR);
        m_bReadOnly = TRUE;
        CheckDlgButton(m_hWnd, IDC_DB_READ_ONLY, BST_CHECKED);
        return;
    }
    // Edits in the shown database have to be saved while it is still writable, before the flag
    // below is set. On Cancel the box goes back to unticked.
    if (m_bReadOnly && ShowsView(false) && !GetConfWindowServices().SaveIfModified(true)) {
        m_bReadOnly = FALSE;
        CheckDlgButton(m_hWnd, IDC_DB_READ_ONLY, BST_UNCHECKED);
        return;
    }
    g_bCommonReadOnly = m_bReadOnly != FALSE;
    WriteSetting(SettingId::AsReadOnly, g_bCommonReadOnly);
    // The open view still has the old mode, so it is reopened after the global has changed.
    if (ShowsView(false))
        GetConfWindowServices().ReopenDatabase();
}

// The folder must exist but the file need not, so a new name can be entered. path is set only on
// OK.
bool COPDatabases::ChooseDatabase(const CString& initial, CString& path) {
    CFileDialog dialog(TRUE, L"db", initial, OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, kDbFilter,
                       this);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

bool COPDatabases::ConvertTxt(const CString& textPath, const CString& dbPath, bool local) {
    switch (ConvertTxtForSwitch(dbPath)) {
    case TxtConversion::Ready:
        return true;
    case TxtConversion::NoStrings:
        ShowNoStrings(textPath);
        return false;
    case TxtConversion::Failed:
        break;
    }
    AfxMessageBox(local ? L"Can't convert local database from txt to db format.\nDatabase "
                          L"is NOT switched."
                        : L"Can't convert common database from txt to db format.\nDatabase "
                          L"is NOT switched.");
    return false;
}

// The last step of a switch: global, member, field and setting all take the new path before
// anything is reopened or cached, as those steps work from the globals.
void COPDatabases::CompleteSwitch(const CString& path, bool local) {
    if (local) {
        g_strLocalDbPath = path;
        m_strLocalPath = path;
        ::SetDlgItemTextW(m_hWnd, IDC_DB_LOCAL_PATH, path);
        WriteSetting(SettingId::LocalDBPath, path.GetString());
    } else {
        g_strCommonDbPath = path;
        m_strCommonPath = path;
        ::SetDlgItemTextW(m_hWnd, IDC_DB_COMMON_PATH, path);
        WriteSetting(SettingId::DBPath, path.GetString());
    }
    // Reopening the view renews the working copy too, so caching is called for only when this
    // database is not on show.
    if (ShowsView(local))
        GetConfWindowServices().ReopenDatabase();
    else if (local)
        CacheLocal();
    else
        CacheCommon();
    MarkTreeStale();
}

void COPDatabases::SwitchDatabase(bool local) {
    ReadValues();
    if (ShowsView(local) && !GetConfWindowServices().SaveIfModified(true))
        return;
    CString path;
    if (!ChooseDatabase(local ? m_strLocalPath : m_strCommonPath, path))
        return;
    (local ? m_strLocalPath : m_strCommonPath) = path;
    if (path == (local ? g_strLocalDbPath : g_strCommonDbPath))
        return;
    // Nothing changes until the chosen file has proved to be a database.
    const CString dbPath = DatabaseOfChoice(path);
    // Both views on one file would each copy their working copy back over it.
    if (IsOtherDatabase(dbPath, local)) {
        ShowOtherDatabase(dbPath, local);
        return;
    }
    if (InspectDatabaseFile(dbPath) == DatabaseFileKind::NotDatabase) {
        ShowNotDatabase(dbPath);
        return;
    }
    if (IsTextChoice(path) && !ConvertTxt(path, dbPath, local))
        return;
    if (!local && !m_bReadOnly && !CanWriteTo(dbPath)) {
        // Shown on the page, and the run opens the file read-only; the key stays, and the
        // next start decides by its own write test.
        m_bReadOnly = TRUE;
        CheckDlgButton(m_hWnd, IDC_DB_READ_ONLY, BST_CHECKED);
        g_bCommonReadOnly = true;
    }
    CompleteSwitch(dbPath, local);
}

void COPDatabases::CopyAndSwitch(bool local) {
    if (ShowsView(local) && !GetConfWindowServices().SaveIfModified(true))
        return;
    CString& choice = local ? m_strLocalChoice : m_strCommonChoice;
    const CString& configured = local ? g_strLocalDbPath : g_strCommonDbPath;
    const CString& work = local ? g_strLocalDbWorkPath : g_strCommonDbWorkPath;
    CString path;
    if (!ChooseDatabase(choice.IsEmpty() ? configured : choice, path))
        return;
    // A copy onto the configured database or its work file would empty it.
    if (IsSameFile(path, configured) || (!work.IsEmpty() && IsSameFile(path, work)))
        return;
    if (IsOtherDatabase(path, local)) {
        ShowOtherDatabase(path, local);
        return;
    }
    const DatabaseFileKind kind = InspectDatabaseFile(path);
    if (kind == DatabaseFileKind::NotDatabase) {
        ShowNotDatabase(path);
        return;
    }
    if (kind == DatabaseFileKind::HoldsDatabase && !ConfirmReplaceDatabase(path))
        return;
    choice = path;
    if (CanWriteTo(path) && CopyDatabase(work, path, false)) {
        choice.Empty();
        CompleteSwitch(path, local);
        return;
    }
    AfxMessageBox(NewDatabaseFailedPrompt(path, configured), MB_OK | MB_ICONERROR);
    ::SetDlgItemTextW(m_hWnd, local ? IDC_DB_LOCAL_PATH : IDC_DB_COMMON_PATH, configured);
}

// Saves the two values that do not act at once. The position comes first, because the function
// returns early when caching has not changed.
void COPDatabases::SaveOptions() {
    BOOL error = FALSE;
    int position = m_spinLocalFolder.GetPos32(&error);
    // Text that is not a valid number leaves the position as it was.
    if (error)
        position = g_nLocalFolderNumber;
    position = LimitSettingNumber(SettingId::LocalFolderNumber, position);
    if (position != g_nLocalFolderNumber) {
        g_nLocalFolderNumber = position;
        WriteSetting(SettingId::LocalFolderNumber, position);
        // The position decides where the local folder stands in the tree, so the tree has to be
        // rebuilt.
        MarkTreeStale();
    }
    if ((m_bUseCaching != FALSE) == g_bUseCachingDB)
        return;
    ConfWindowServices& window = GetConfWindowServices();
    bool apply = true;
    // Turning caching on needs no saving. Turning it off does, because changes may exist only in
    // the working copy; they are saved without asking, and if that fails caching stays on.
    if (m_bUseCaching) {
        g_bUseCachingDB = true;
    } else if (!window.SaveIfModified(false)) {
        AfxMessageBox(L"Error: Can't turn off cache!");
        apply = false;
    } else {
        g_bUseCachingDB = false;
    }
    if (apply) {
        window.UpdateSaveMenuItem();
        // Runs after the flag has changed, so the work paths are set up for the new mode before
        // the view is reopened. An unused local database gets an empty work path.
        CacheCommon();
        if (g_bUseLocalDB)
            CacheLocal();
        else
            g_strLocalDbWorkPath.Empty();
        window.ReopenDatabase();
    }
    // After a refusal this writes the unchanged value, so setting and global still agree.
    WriteSetting(SettingId::UseCachingDB, g_bUseCachingDB);
}

#include "store/working_copies.h"

#include "framework/msgbox.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "store/selection_host.h"
#include "store/cppsqlite3.h"
#include "store/database_copy.h"
#include "store/file_names.h"
#include "store/path_tests.h"
#include "store/schema.h"
#include "store/unsaved_mark.h"

#include <vector>

namespace {

bool g_commonUnrefreshed = false;
bool g_localUnrefreshed = false;

const wchar_t kNotAccessibleDefault[] =
    L"The network database is not accessible. Verbantine will use the locally cached version. Do "
    L"you want to read more information?";

const wchar_t kCacheErrorDefault[] =
    L"\t\t\t\t\t\t\t\t\t"
    L"Error : Can't copy the main database to a local Cache directory. There are three "
    L"possible reasons.\n\n"
    L"\t\t\t\t\t\t\t\t\t"
    L"1. Database file is not accessible (Network problem?): %s\n"
    L"\t\t\t\t\t\t\t\t\t"
    L"2. You have no permission to write in the Cache Directory: %s\n"
    L"\t\t\t\t\t\t\t\t\t"
    L"3. It's software bug. If you think this is bug, please write to support.\n\n"
    L"\t\t\t\t\t\t\t\t\t"
    L"Now you can try to use a database saved to the local Cache folder last time. There "
    L"are no guaranties that the database in the local Cache folder is correct, but why "
    L"don't try to open it?.\n\n"
    L"\t\t\t\t\t\t\t\t\t"
    L"What do you want to do now? Do you want to try to use the last Cacheed "
    L"database?\n\n"
    L"\t\t\t\t\t\t\t\t\t"
    L"Answer \"Yes\" if you want to try to use it.\n"
    L"\t\t\t\t\t\t\t\t\t"
    L"Answer \"No\" if you want to try to copy the main database to the local Cache "
    L"again.\n\n"
    L"\t\t\t\t\t\t\t\t\t"
    L"Note: If you select \"Yes\" now, you can reload the main database at any time - use "
    L"\"File\"->\"Reopen Database\" in the Main Window.";

const wchar_t kSaveFailedDefault[] =
    L"Can't save the database: %s!|||| Do you want to retry?||||  Yes - Try to save it again.||  "
    L"No - Don't save. All changed will be lost.||  Cancel - Return to editing.";

const wchar_t kUnsavedChangesDefault[] =
    L"Changes made in the configuration window did not reach the database, because the "
    L"program ended before it could save them. They are still in the working copy of:||%s||||"
    L"Do you want to save them now?||||  Yes - Save them into the database.||  No - Discard "
    L"them and load the database as it is.";

const wchar_t kUnsavedNotSavedDefault[] =
    L"The changes could not be saved into %s.||They stay in the working copy %s, which is not "
    L"refreshed from the database. Save the database in the configuration window once it can "
    L"be reached.";

const wchar_t kMissingDatabaseDefault[] =
    L"The database file %s was not found.||The working copy %s was not refreshed and is kept "
    L"as it is. Put the file back in its place (or connect its network drive), then use "
    L"\"Reopen Database\" in the configuration window.";

const wchar_t kUnrefreshedCopyDefault[] =
    L"The working copy of %s could not be refreshed from the database and may be older than "
    L"it.||Saving replaces the database with this copy; what was written to the database since "
    L"is lost.||||Do you want to save it anyway?||||  Yes - Save it.||  No - Don't save. The "
    L"changes are lost.||  Cancel - Return to editing.";

const wchar_t kNewDatabaseFailedDefault[] =
    L"Can't write data to new database: %s || Return to old database:%s";

CString CacheFolder() {
    return g_strLocalAppDataFolder + L"Cache\\";
}

// Goes on with the existing working copy of the common database.
void KeepCommonWorkCopy() {
    if (SelectionHost* host = GetSelectionHost())
        host->KeepCommonWorkCopy();
    g_commonUnrefreshed = true;
}

bool& UnrefreshedFlag(bool local) {
    return local ? g_localUnrefreshed : g_commonUnrefreshed;
}

void ShowMissingDatabase(const CString& dbPath, const CString& workPath) {
    AfxMessageBox(FillPlaceholders(ExpandLineBreaks(GetLangText(L"Service", L"254",
                                                                kMissingDatabaseDefault, 1024)),
                                   {dbPath, workPath}),
                  MB_OK | MB_ICONWARNING);
}

// The local working copy gets the tables when it has none, so that the tree can use it.
void GiveLocalCopyTables() {
    try {
        CppSQLite3DB db;
        db.Open(g_strLocalDbWorkPath);
        if (!db.HasTable(L"common"))
            CreateTables(db);
        db.Close();
    } catch (const CppSQLite3Exception& e) {
        AfxMessageBox(
            CString(L"Verbantine: Can't create a Cacheed local database.\n Error #14 - ") +
                e.GetErrorMessage(),
            MB_ICONERROR);
    }
}

} // namespace

CString CachePath(const CString& path) {
    int slash = -1;
    for (int i = path.GetLength() - 3; i >= 0; --i) {
        if (path[i] == L'\\') {
            slash = i;
            break;
        }
    }
    return CacheFolder() + path.Mid(slash + 1);
}

CString LocalCachePath() {
    CString work = CachePath(g_strLocalDbPath);
    if (FileNamesEqual(work, CachePath(g_strCommonDbPath))) {
        const CString folder = CacheFolder();
        work = folder + L"Local " + work.Mid(folder.GetLength());
    }
    return work;
}

void CacheCommon() {
    if (!g_bUseCachingDB) {
        g_strCommonDbWorkPath = g_strCommonDbPath;
        g_commonUnrefreshed = false;
        return;
    }
    g_strCommonDbWorkPath = CachePath(g_strCommonDbPath);
    if (HasUnsavedMark(g_strCommonDbWorkPath))
        return;
    for (;;) {
        const SelectionHost* host = GetSelectionHost();
        if (host && host->KeepsCommonWorkCopy())
            return;
        // Copying from a missing file would create it empty and empty the working copy.
        if (IsMissingFile(g_strCommonDbPath)) {
            if (!host || !host->QuietCachingErrors())
                ShowMissingDatabase(g_strCommonDbPath, g_strCommonDbWorkPath);
            KeepCommonWorkCopy();
            return;
        }
        if (CopyDatabase(g_strCommonDbPath, g_strCommonDbWorkPath, true)) {
            g_commonUnrefreshed = false;
            MarkSelectionTreeStale();
            return;
        }
        if (host && host->QuietCachingErrors()) {
            KeepCommonWorkCopy();
            return;
        }
        const CString notAccessible = GetLangText(L"Service", L"251", kNotAccessibleDefault, 1024);
        if (AfxMessageBox(notAccessible, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
            KeepCommonWorkCopy();
            return;
        }
        const CString details = FillPlaceholders(
            ExpandLineBreaks(GetLangText(L"Service", L"25", kCacheErrorDefault, 1024)),
            {g_strCommonDbPath, CacheFolder()});
        // Only No tries the copy again.
        if (AfxMessageBox(details, MB_YESNO | MB_ICONERROR) != IDNO) {
            KeepCommonWorkCopy();
            return;
        }
    }
}

void CacheLocal() {
    if (!g_bUseCachingDB) {
        g_strLocalDbWorkPath = g_strLocalDbPath;
        g_localUnrefreshed = false;
        return;
    }
    g_strLocalDbWorkPath = LocalCachePath();
    if (HasUnsavedMark(g_strLocalDbWorkPath)) {
        MarkSelectionTreeStale();
        return;
    }
    if (IsMissingFile(g_strLocalDbPath)) {
        g_localUnrefreshed = true;
        ShowMissingDatabase(g_strLocalDbPath, g_strLocalDbWorkPath);
        GiveLocalCopyTables();
    } else if (CopyDatabase(g_strLocalDbPath, g_strLocalDbWorkPath, false)) {
        g_localUnrefreshed = false;
    } else {
        g_localUnrefreshed = true;
        CString text;
        text.Format(L"Can't Cache local database!\nSource file: %s \nCache: %s",
                    g_strLocalDbPath.GetString(), g_strLocalDbWorkPath.GetString());
        AfxMessageBox(text, MB_ICONERROR);
        GiveLocalCopyTables();
    }
    MarkSelectionTreeStale();
}

void OfferUnsavedChanges(bool withLocal) {
    struct Unsaved {
        CString work;
        CString db;
    };
    std::vector<Unsaved> unsaved;
    const auto consider = [&unsaved](const CString& work, const CString& db) {
        if (!HasUnsavedMark(work))
            return;
        if (GetFileAttributesW(work) == INVALID_FILE_ATTRIBUTES) {
            RemoveUnsavedMark(work); // the working copy itself is gone
            return;
        }
        unsaved.push_back({work, db});
    };
    consider(CachePath(g_strCommonDbPath), g_strCommonDbPath);
    if (withLocal)
        consider(LocalCachePath(), g_strLocalDbPath);
    if (unsaved.empty())
        return;

    CString names;
    for (const Unsaved& u : unsaved)
        names += (names.IsEmpty() ? L"" : L"\n") + u.db;
    const CString question = FillPlaceholders(
        ExpandLineBreaks(GetLangText(L"Service", L"252", kUnsavedChangesDefault, 1024)), {names});
    const bool save = AfxMessageBox(question, MB_YESNO | MB_ICONWARNING) == IDYES;
    for (const Unsaved& u : unsaved) {
        if (!save || CopyDatabase(u.work, u.db, false)) {
            RemoveUnsavedMark(u.work);
            continue;
        }
        AfxMessageBox(FillPlaceholders(ExpandLineBreaks(GetLangText(L"Service", L"253",
                                                                    kUnsavedNotSavedDefault, 1024)),
                                       {u.db, u.work}),
                      MB_OK | MB_ICONERROR);
    }
}

bool IsWorkCopyUnrefreshed(bool local) {
    return UnrefreshedFlag(local);
}

int ConfirmCopyBackOfUnrefreshedCopy(bool local, bool canCancel) {
    if (!IsWorkCopyUnrefreshed(local))
        return IDYES;
    const CString& dbPath = local ? g_strLocalDbPath : g_strCommonDbPath;
    CString text = FillPlaceholders(
        ExpandLineBreaks(GetLangText(L"Service", L"255", kUnrefreshedCopyDefault, 1024)), {dbPath});
    if (!canCancel)
        text = WithoutCancelLine(text);
    const UINT buttons = canCancel ? MB_YESNOCANCEL | MB_DEFBUTTON3 : MB_YESNO | MB_DEFBUTTON2;
    const int answer = AfxMessageBox(text, buttons | MB_ICONWARNING);
    if (answer == IDYES || answer == IDNO)
        return answer;
    return canCancel ? IDCANCEL : IDNO;
}

bool CopyBackWorkingCopy(bool local) {
    const CString& work = local ? g_strLocalDbWorkPath : g_strCommonDbWorkPath;
    const CString& dbPath = local ? g_strLocalDbPath : g_strCommonDbPath;
    if (!CopyDatabase(work, dbPath, false))
        return false;
    UnrefreshedFlag(local) = false;
    if (!FileNamesEqual(work, dbPath))
        RemoveUnsavedMark(work);
    return true;
}

CString FillPlaceholders(const CString& text, std::initializer_list<const wchar_t*> values) {
    const std::wstring& in = text.str();
    std::wstring out;
    out.reserve(in.size());
    auto next = values.begin();
    size_t at = 0;
    while (at < in.size()) {
        const size_t found = in.find(L"%s", at);
        if (found == std::wstring::npos || next == values.end()) {
            out.append(in, at, std::wstring::npos);
            break;
        }
        out.append(in, at, found - at);
        out += *next ? *next : L"";
        ++next;
        at = found + 2;
    }
    return out;
}

CString SaveFailedPrompt(const CString& dbPath) {
    return FillPlaceholders(
        ExpandLineBreaks(GetLangText(L"Service", L"26", kSaveFailedDefault, 1024)), {dbPath});
}

CString NewDatabaseFailedPrompt(const CString& chosenPath, const CString& configuredPath) {
    return FillPlaceholders(
        ExpandLineBreaks(GetLangText(L"Service", L"28", kNewDatabaseFailedDefault, 1024)),
        {chosenPath, configuredPath});
}

CString WithoutCancelLine(const CString& prompt) {
    const std::wstring& text = prompt.str();
    const size_t lastBreak = text.find_last_of(L'\n');
    if (lastBreak == std::wstring::npos || text.find(L"Cancel", lastBreak) == std::wstring::npos)
        return prompt;
    return CString(text.substr(0, lastBreak).c_str());
}

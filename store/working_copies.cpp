/*
 * Decides which file the program works on for the common and the local database, and moves data
 * between database and copy. CacheCommon and CacheLocal point the work path globals at the
 * database itself when caching is off, else at a file in the cache folder that they refresh by
 * copying; saving copies the other way. One flag per database remembers a refresh that failed, and
 * it is cleared by a successful copy in either direction or by running the cache function with
 * caching off.
 */
#include "store/working_copies.h"

#include "framework/msgbox.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "store/selection_host.h"
#include "store/cppsqlite3.h"
#include "store/database_copy.h"
#include "store/file_names.h"
#include "store/schema.h"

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

const wchar_t kNewDatabaseFailedDefault[] =
    L"Can't write data to new database: %s || Return to old database:%s";

CString CacheFolder() {
    return g_strLocalAppDataFolder + L"Cache\\";
}

// Goes on with the existing working copy of the common database.
void KeepCommonWorkCopy() {
    // The host is told, so that the next CacheCommon finds KeepsCommonWorkCopy true and returns
    // before copying. Without a host only the flag below remembers the choice.
    if (SelectionHost* host = GetSelectionHost())
        host->KeepCommonWorkCopy();
    g_commonUnrefreshed = true;
}

bool& UnrefreshedFlag(bool local) {
    return local ? g_localUnrefreshed : g_commonUnrefreshed;
}

// A local database that does not exist yet, in a folder that does, starts with empty tables,
// so that its first working copy is made from it.
void MakeMissingLocalDatabase() {
    // GetLastError is asked only after the query failed, when its value belongs to that call. A
    // missing folder gives a different error and is left alone, as is an unreachable drive.
    if (GetFileAttributesW(g_strLocalDbPath) != INVALID_FILE_ATTRIBUTES ||
        GetLastError() != ERROR_FILE_NOT_FOUND)
        return;
    try {
        CppSQLite3DB db;
        db.Open(g_strLocalDbPath);
        db.ExecuteCommand(kCommonTableDefinition);
        db.ExecuteCommand(kDictionaryTableDefinition);
        db.Close();
    } catch (const CppSQLite3Exception&) {
        // The copy reports the database it cannot read.
    }
}

} // namespace

CString CachePath(const CString& path) {
    int slash = -1;
    // The search starts at the third character from the end, so a backslash in the last two is
    // passed over. For "C:\Data\a.db", 12 characters long, it runs from index 9 down to the
    // backslash at 7, and Mid(8) gives "a.db". Without a hit, slash stays -1 and Mid(0) takes the
    // whole path.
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
        // Both paths begin with the cache folder, so cutting its length leaves the bare name: two
        // databases called main.db become "main.db" and "Local main.db".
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
    // Set before any copy is tried, so that every way out of the loop leaves the work path naming
    // the cached file, refreshed or not.
    g_strCommonDbWorkPath = CachePath(g_strCommonDbPath);
    for (;;) {
        const SelectionHost* host = GetSelectionHost();
        if (host && host->KeepsCommonWorkCopy())
            return;
        if (CopyDatabase(g_strCommonDbPath, g_strCommonDbWorkPath, true)) {
            g_commonUnrefreshed = false;
            // Needed only here, where the content of the working copy was replaced; going on with
            // the old copy changes no data.
            MarkSelectionTreeStale();
            return;
        }
        if (host && host->QuietCachingErrors()) {
            KeepCommonWorkCopy();
            return;
        }
        const CString notAccessible = GetLangText(L"Service", L"251", kNotAccessibleDefault, 1024);
        // No is the default button and keeps the old copy at once. Yes leads to the longer
        // explanation, which also offers another try.
        if (AfxMessageBox(notAccessible, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
            KeepCommonWorkCopy();
            return;
        }
        // The list holds plain pointers into strings, one of them the temporary from CacheFolder.
        // They stay valid to the end of this statement, and FillPlaceholders has copied the text
        // by then.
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
    // Must come before the copy, which needs a source file to read.
    MakeMissingLocalDatabase();
    if (CopyDatabase(g_strLocalDbPath, g_strLocalDbWorkPath, false)) {
        g_localUnrefreshed = false;
    } else {
        g_localUnrefreshed = true;
        CString text;
        text.Format(L"Can't Cache local database!\nSource file: %s \nCache: %s",
                    g_strLocalDbPath.GetString(), g_strLocalDbWorkPath.GetString());
        AfxMessageBox(text, MB_ICONERROR);
        try {
            CppSQLite3DB db;
            // SQLite creates the file when it is missing. The table check below keeps the rows of
            // an older copy and gives tables only to a file that has none.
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
    // Reached after a failed refresh too, since the work path may now name another file or one
    // with new, empty tables.
    MarkSelectionTreeStale();
}

bool IsWorkCopyUnrefreshed(bool local) {
    return UnrefreshedFlag(local);
}

bool ConfirmCopyBackOfUnrefreshedCopy(bool local) {
    if (!IsWorkCopyUnrefreshed(local))
        return true;
    const CString& dbPath = local ? g_strLocalDbPath : g_strCommonDbPath;
    const CString text =
        L"The working copy of " + dbPath +
        L" could not be refreshed from the database and may be older than it.\nSaving replaces "
        L"the database with this copy; what was written to the database since is lost.\n\nDo "
        L"you want to save it anyway?";
    return AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

bool CopyBackWorkingCopy(bool local) {
    const CString& work = local ? g_strLocalDbWorkPath : g_strCommonDbWorkPath;
    const CString& dbPath = local ? g_strLocalDbPath : g_strCommonDbPath;
    if (!CopyDatabase(work, dbPath, false))
        return false;
    // A failed copy returns above and keeps the flag, so the copy still counts as unrefreshed at
    // the next attempt.
    UnrefreshedFlag(local) = false;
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
        // With "%s and %s" and the single value "x%s" the result is "x%s and %s": the search goes
        // on behind the placeholder in the input, never in the output, and a placeholder without a
        // value stays as text. Values left over are ignored.
        if (found == std::wstring::npos || next == values.end()) {
            out.append(in, at, std::wstring::npos);
            break;
        }
        out.append(in, at, found - at);
        // A null value counts as empty text, because appending a null pointer to a wstring is
        // undefined.
        out += *next ? *next : L"";
        ++next;
        at = found + 2;
    }
    return out;
}

CString SaveFailedPrompt(const CString& dbPath) {
    // Line breaks are expanded before the path goes in, so that step cannot alter the path.
    return FillPlaceholders(
        ExpandLineBreaks(GetLangText(L"Service", L"26", kSaveFailedDefault, 1024)), {dbPath});
}

CString NewDatabaseFailedPrompt(const CString& chosenPath, const CString& configuredPath) {
    return FillPlaceholders(
        ExpandLineBreaks(GetLangText(L"Service", L"28", kNewDatabaseFailedDefault, 1024)),
        {chosenPath, configuredPath});
}

#include "store/database_copy.h"

#include "framework/msgbox.h"
#include "store/cppsqlite3.h"
#include "store/file_names.h"
#include "store/path_tests.h"
#include "store/schema.h"

#include <sqlite3.h>

#include <cwchar>
#include <utility>
#include <vector>

namespace {

// Read when a copy sets up its connections, so a change counts from the next copy on.
int g_copyBusyTimeout = 60000;

// The id written for a row whose id is NULL.
constexpr int kNullRowId = 1111111;

// Falls back to the best form reached: the input when no full path can be formed, the full path
// when there is no long name, as for a file that does not exist yet.
CString FullPath(const wchar_t* path) {
    DWORD needed = GetFullPathNameW(path, 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::vector<wchar_t> full(needed + 1);
    // The size query counts the terminating zero and this call does not: for C:\a.db they give 8
    // and 7. A result above needed means that the path grew between the calls.
    DWORD n = GetFullPathNameW(path, needed + 1, full.data(), nullptr);
    if (n == 0 || n > needed)
        return path;
    CString result(full.data(), static_cast<int>(n));
    // A short (8.3) name of an existing file becomes its long name.
    needed = GetLongPathNameW(result, nullptr, 0);
    if (needed > 0) {
        std::vector<wchar_t> longPath(needed + 1);
        n = GetLongPathNameW(result, longPath.data(), needed + 1);
        if (n > 0 && n <= needed)
            result = CString(longPath.data(), static_cast<int>(n));
    }
    return result;
}

bool FileIdentity(const wchar_t* path, BY_HANDLE_FILE_INFORMATION& info) {
    // Asking for attributes only and sharing everything lets this work while other connections
    // have the file open. The backup flag allows a directory to be opened too.
    HANDLE h = CreateFileW(path, FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = GetFileInformationByHandle(h, &info) != FALSE;
    CloseHandle(h);
    return ok;
}

void ShowError(const CString& text) {
    AfxMessageBox(text, MB_ICONERROR);
}

CString CopyFailedText(const wchar_t* source, const wchar_t* target, const wchar_t* reason) {
    CString text;
    text.Format(L"Verbantine: Can't copy %s to %s\n Error #9 - ", source, target);
    return text + reason;
}

// The name under which the source is attached to the target's connection.
constexpr wchar_t kSource[] = L"copy_source";

// A table of the copy: the kind of each column in order, 'i' a number, 't' a text.
struct CopiedTable {
    const wchar_t* name;
    const wchar_t* columns;
};
constexpr CopiedTable kCommon = {L"common", L"iiiittiiiitt"};
constexpr CopiedTable kDictionary = {L"dictionary", L"iiiittiitt"};

CString QuotedName(const wchar_t* name) {
    CString quoted(name);
    quoted.Replace(L"\"", L"\"\"");
    return L"\"" + quoted + L"\"";
}

// A column of the source as the copy writes it: a number as the 32-bit integer that reading
// it gives (NULL as 0, the id's NULL as kNullRowId), a text as text (NULL as '').
CString CopiedValue(const CString& column, wchar_t kind, bool isId) {
    if (kind == L't')
        return L"IFNULL(CAST(" + column + L" AS TEXT),'')";
    const CString number = L"CAST(" + column + L" AS INTEGER)";
    // The low 32 bits, bit 31 as the sign.
    const CString low = L"((" + number + L"&2147483647)-(" + number + L"&2147483648))";
    CString nullValue;
    nullValue.Format(L",%d)", isId ? kNullRowId : 0);
    return L"IFNULL(" + low + nullValue;
}

// The SELECT of the rows of the source's table (named with its schema where attached) as the
// copy writes them, its columns taken by position; empty when there is nothing to copy. A
// table with too few columns fails as reading by position does, unless it has no rows.
CString SelectRows(CppSQLite3DB& db, const CString& source, const CopiedTable& table) {
    CppSQLite3Query columns = db.ExecuteQuery(L"SELECT * FROM " + source + L" LIMIT 1");
    const int needed = static_cast<int>(wcslen(table.columns));
    if (columns.GetColumnCount() < needed) {
        if (columns.IsEof())
            return CString();
        throw CppSQLite3Exception(CPPSQLITE_ERROR, L"Invalid field index requested");
    }
    CString select = L"SELECT ";
    for (int i = 0; i < needed; ++i) {
        if (i > 0)
            select += L',';
        select += CopiedValue(QuotedName(columns.GetColumnName(i)), table.columns[i], i == 0);
    }
    return select + L" FROM " + source;
}

// Copies every row of the source's table into the target's: in one statement where the source
// is attached to the target's connection, else from the source's connection with the values
// bound to an insert on the target's.
void CopyTable(CppSQLite3DB& from, CppSQLite3DB& to, bool attached, const CopiedTable& table) {
    if (attached) {
        const CString select = SelectRows(to, CString(kSource) + L"." + table.name, table);
        if (!select.IsEmpty())
            to.ExecuteCommand(CString(L"INSERT INTO main.") + table.name + L" " + select);
        return;
    }
    const CString select = SelectRows(from, table.name, table);
    if (select.IsEmpty())
        return;
    CString insert = CString(L"INSERT INTO main.") + table.name + L" VALUES(?";
    for (size_t i = 1; table.columns[i]; ++i)
        insert += L",?";
    CppSQLite3Query rows = from.ExecuteQuery(select);
    to.InsertRows(insert + L")", rows);
}

bool HasTableIn(CppSQLite3DB& db, const wchar_t* schema, const wchar_t* table) {
    CString sql;
    sql.Format(L"SELECT count(*) FROM %s.sqlite_master WHERE type='table' AND name='%s'", schema,
               table);
    return db.ExecuteScalarInt(sql) > 0;
}

// Moves a table of the target out of the way under the name with "2" appended.
void SetAside(CppSQLite3DB& to, const wchar_t* table) {
    if (!HasTableIn(to, L"main", table))
        return;
    CString sql;
    sql.Format(L"DROP TABLE IF EXISTS main.%s2", table);
    to.ExecuteCommand(sql);
    sql.Format(L"ALTER TABLE main.%s RENAME TO %s2", table, table);
    to.ExecuteCommand(sql);
}

} // namespace

bool IsSameFile(const wchar_t* a, const wchar_t* b) {
    if (!a || !b || !*a || !*b)
        return false;
    if (FileNamesEqual(FullPath(a), FullPath(b)))
        return true;
    BY_HANDLE_FILE_INFORMATION ia = {}, ib = {};
    if (!FileIdentity(a, ia) || !FileIdentity(b, ib))
        return false;
    return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

int SetDatabaseCopyBusyTimeout(int milliseconds) {
    return std::exchange(g_copyBusyTimeout, milliseconds);
}

bool CopyDatabase(const wchar_t* source, const wchar_t* target, bool quiet) {
    // Copying a file onto itself would drop its tables.
    if (IsSameFile(source, target)) {
        if (!quiet)
            ShowError(CopyFailedText(source, target, L"Source and target are the same file."));
        return false;
    }
    if (IsAbsentFile(source)) {
        if (!quiet)
            ShowError(CopyFailedText(source, target, L"The source file does not exist."));
        return false;
    }

    CppSQLite3DB from;
    CppSQLite3DB to;
    from.SetBusyTimeout(g_copyBusyTimeout);
    to.SetBusyTimeout(g_copyBusyTimeout);
    bool attached = false;
    bool inTransaction = false;
    bool sourceHasDictionary = false;
    auto detach = [&] {
        if (!attached)
            return;
        attached = false;
        try {
            to.ExecuteCommand(CString(L"DETACH DATABASE ") + kSource);
        } catch (const CppSQLite3Exception&) {
            // Closing the connection detaches it.
        }
    };

    // The source is read through the target's connection, in one transaction of the target,
    // so that a failure at any point leaves its old tables in place. Files of different text
    // encodings cannot be attached to each other: then the rows go from one connection to the
    // other.
    try {
        from.Open(source);
        if (!from.HasTable(L"common")) {
            from.CloseQuietly();
            if (!quiet)
                ShowError(CopyFailedText(source, target, L"The source has no table common."));
            return false;
        }
        sourceHasDictionary = from.HasTable(L"dictionary");
        const CString encoding = from.ExecuteScalarText(L"PRAGMA encoding");
        to.Open(target);
        // A new target takes the source's encoding; an existing one keeps its own.
        to.ExecuteCommand(L"PRAGMA encoding='" + EscapeSqlString(encoding) + L"'");
        if (to.ExecuteScalarText(L"PRAGMA encoding") == encoding) {
            to.ExecuteCommand(L"ATTACH DATABASE '" + EscapeSqlString(source) + L"' AS " + kSource);
            attached = true;
        }
        to.ExecuteCommand(L"begin transaction;");
        inTransaction = true;
        SetAside(to, L"common");
        SetAside(to, L"dictionary");
        if (!CreateTables(to))
            throw CppSQLite3Exception(0, nullptr);
    } catch (const CppSQLite3Exception& e) {
        if (inTransaction) {
            try {
                to.ExecuteCommand(L"rollback transaction;");
            } catch (const CppSQLite3Exception&) {
                // Closing the connection discards the transaction.
            }
        }
        detach();
        if (!quiet)
            ShowError(CopyFailedText(source, target, e.GetErrorMessage()));
        to.CloseQuietly();
        from.CloseQuietly();
        return false;
    }

    try {
        CopyTable(from, to, attached, kCommon);
        if (sourceHasDictionary)
            CopyTable(from, to, attached, kDictionary);
        to.ExecuteCommand(L"DROP TABLE IF EXISTS main.common2");
        to.ExecuteCommand(L"DROP TABLE IF EXISTS main.dictionary2");
        to.ExecuteCommand(L"commit transaction;");
    } catch (const CppSQLite3Exception& e) {
        ShowError(CString(L"Verbantine: Can't copy table .\n Error #12  - ") + e.GetErrorMessage());
        try {
            to.ExecuteCommand(L"rollback transaction;");
        } catch (const CppSQLite3Exception& restore) {
            ShowError(CString(L"Verbantine: Can't.. .\n Error # 8  - ") +
                      restore.GetErrorMessage());
        }
        detach();
        to.CloseQuietly();
        from.CloseQuietly();
        return false;
    }

    detach();
    // The pages of the dropped tables stay free for the next copy, which fills them first;
    // only a file most of which is free (the data shrank) is compacted.
    try {
        const int pages = to.ExecuteScalarInt(L"PRAGMA main.page_count");
        const int free = to.ExecuteScalarInt(L"PRAGMA main.freelist_count");
        if (free > 2 * (pages - free))
            to.ExecuteCommand(L"VACUUM;");
    } catch (const CppSQLite3Exception&) {
        // The copy is committed; the file is only not compacted.
    }
    to.CloseQuietly();
    from.CloseQuietly();
    return true;
}

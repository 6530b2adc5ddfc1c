/*
 * Replaces two tables of a target database by freshly made ones filled from a source database.
 * CopyDatabase refuses a copy onto the same file, then works in one transaction of the target: it
 * renames the old tables, creates new ones, inserts the source rows one by one and drops the
 * renamed tables. An error before the commit ends in a rollback. Both connections take their busy
 * timeout from a value shared by the whole process.
 */
#include "store/database_copy.h"

#include "framework/msgbox.h"
#include "store/cppsqlite3.h"
#include "store/schema.h"

#include <sqlite3.h>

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

void CloseQuietly(CppSQLite3DB& db) {
    try {
        db.Close();
    } catch (const CppSQLite3Exception&) {
        // The destructor releases the connection.
    }
}

int IntOrZero(const CppSQLite3Query& row, int column) {
    return row.GetInt(column, 0);
}

CString Text(const CppSQLite3Query& row, int column) {
    return EscapeSqlString(row.GetText(column));
}

int RowId(const CppSQLite3Query& row) {
    return row.GetColumnType(0) == SQLITE_NULL ? kNullRowId : row.GetInt(0);
}

// Copies every row of a table. columns names each column's kind in order: 'i' a number (NULL
// as 0; the first column, the id, NULL as kNullRowId), 't' a text (escaped).
void CopyRows(CppSQLite3DB& from, CppSQLite3DB& to, const wchar_t* table, const wchar_t* columns) {
    CString select;
    select.Format(L"SELECT * FROM %s", table);
    // Neither SELECT * nor the INSERT names columns, so the source table, the target table and the
    // kinds must agree in order.
    CppSQLite3Query row = from.ExecuteQuery(select);
    while (!row.IsEof()) {
        CString sql;
        sql.Format(L"INSERT INTO %s VALUES(%i", table, RowId(row));
        // The id is already written, so this starts at 1 and runs to the zero that ends the kinds.
        // With the kinds "iiiit", a row 7, 0, NULL, 2, it's becomes VALUES(7,0,0,2,'it''s').
        for (int column = 1; columns[column]; ++column) {
            CString value;
            if (columns[column] == L'i')
                value.Format(L",%i", IntOrZero(row, column));
            else
                value.Format(L",'%s'", Text(row, column).GetString());
            sql += value;
        }
        sql += L")";
        to.ExecuteCommand(sql);
        row.MoveNext();
    }
}

void CopyCommonRows(CppSQLite3DB& from, CppSQLite3DB& to) {
    // Twelve kinds for twelve columns: an INSERT without column names must give a value for each
    // one.
    CopyRows(from, to, L"common", L"iiiittiiiitt");
}

void CopyDictionaryRows(CppSQLite3DB& from, CppSQLite3DB& to) {
    // Ten kinds: two numbers stand between the pairs of texts, where common has four.
    CopyRows(from, to, L"dictionary", L"iiiittiitt");
}

// Moves a table of the target out of the way under the name with "2" appended.
void SetAside(CppSQLite3DB& to, const wchar_t* table) {
    if (!to.HasTable(table))
        return;
    CString sql;
    // A table already using the new name would make the rename fail.
    sql.Format(L"DROP TABLE IF EXISTS %s2", table);
    to.ExecuteCommand(sql);
    sql.Format(L"ALTER TABLE %s RENAME TO %s2", table, table);
    to.ExecuteCommand(sql);
}

} // namespace

bool IsSameFile(const wchar_t* a, const wchar_t* b) {
    // A null or empty path names no file, so two empty paths are not the same file.
    if (!a || !b || !*a || !*b)
        return false;
    if (FullPath(a).CompareNoCase(FullPath(b)) == 0)
        return true;
    BY_HANDLE_FILE_INFORMATION ia = {}, ib = {};
    // When either file cannot be opened, a target not yet created for example, there is no
    // identity to compare and the paths count as different.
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

    CppSQLite3DB from;
    CppSQLite3DB to;
    from.SetBusyTimeout(g_copyBusyTimeout);
    to.SetBusyTimeout(g_copyBusyTimeout);
    bool inTransaction = false;
    bool sourceHasCommon = false;

    // Everything happens in one transaction of the target, so that a failure at any point
    // leaves its old tables in place.
    try {
        from.Open(source);
        to.Open(target);
        sourceHasCommon = from.HasTable(L"common");
        to.ExecuteCommand(L"begin transaction;");
        // Set only after the begin has succeeded, so the handler rolls back only a transaction
        // that was started.
        inTransaction = true;
        SetAside(to, L"common");
        SetAside(to, L"dictionary");
        // CreateTables reports failure by its return value; throwing sends it through the same
        // rollback and closing as an SQL error.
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
        if (!quiet)
            ShowError(CopyFailedText(source, target, e.GetErrorMessage()));
        CloseQuietly(to);
        CloseQuietly(from);
        return false;
    }

    try {
        // Without a table common no rows are copied, those of dictionary included, and the target
        // keeps the tables just created.
        if (sourceHasCommon) {
            CopyCommonRows(from, to);
            if (from.HasTable(L"dictionary"))
                CopyDictionaryRows(from, to);
        }
        // The old tables go only when the rows are in, and still inside the transaction, so a
        // rollback brings them back.
        to.ExecuteCommand(L"DROP TABLE IF EXISTS common2");
        to.ExecuteCommand(L"DROP TABLE IF EXISTS dictionary2");
        to.ExecuteCommand(L"commit transaction;");
    } catch (const CppSQLite3Exception& e) {
        ShowError(CString(L"Verbantine: Can't copy table .\n Error #12  - ") + e.GetErrorMessage());
        try {
            to.ExecuteCommand(L"rollback transaction;");
        } catch (const CppSQLite3Exception& restore) {
            ShowError(CString(L"Verbantine: Can't.. .\n Error # 8  - ") +
                      restore.GetErrorMessage());
        }
        CloseQuietly(to);
        CloseQuietly(from);
        return false;
    }

    try {
        // SQLite refuses VACUUM inside a transaction, so it has to follow the commit.
        to.ExecuteCommand(L"VACUUM;");
    } catch (const CppSQLite3Exception&) {
        // The copy is committed; the file is only not compacted.
    }
    CloseQuietly(to);
    CloseQuietly(from);
    return true;
}

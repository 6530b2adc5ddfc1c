#include "store/database_file_kind.h"

#include "store/cppsqlite3.h"

#include <sqlite3.h>

#include <cstring>

namespace {
// The first 16 bytes of every SQLite 3 database file.
const char kSqliteHeader[] = "SQLite format 3";

bool StartsWithSqliteHeader(const wchar_t* path) {
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return true; // unreadable here: SQLite decides
    char header[sizeof kSqliteHeader] = {};
    DWORD read = 0;
    const BOOL ok = ReadFile(file, header, sizeof header, &read, nullptr);
    CloseHandle(file);
    return ok && read == sizeof header && memcmp(header, kSqliteHeader, sizeof header) == 0;
}
} // namespace

DatabaseFileKind InspectDatabaseFile(const wchar_t* path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND
                   ? DatabaseFileKind::Missing
                   : DatabaseFileKind::HoldsDatabase;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return DatabaseFileKind::NotDatabase;
    if (data.nFileSizeHigh == 0 && data.nFileSizeLow == 0)
        return DatabaseFileKind::Empty;
    if (!StartsWithSqliteHeader(path))
        return DatabaseFileKind::NotDatabase;
    try {
        CppSQLite3DB db;
        db.Open(path);
        const int tables = db.ExecuteScalarInt(L"SELECT count(*) FROM sqlite_master;");
        db.Close();
        return tables > 0 ? DatabaseFileKind::HoldsDatabase : DatabaseFileKind::NoTables;
    } catch (const CppSQLite3Exception& e) {
        const int code = e.GetErrorCode() & 0xff;
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? DatabaseFileKind::NotDatabase
                                                               : DatabaseFileKind::HoldsDatabase;
    }
}

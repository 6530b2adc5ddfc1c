/*
 * Copies a database through SQLite's backup interface and falls back to a plain file copy when
 * that fails.
 */
#include "store/database_snapshot.h"

#include "framework/cstring.h"

#include <sqlite3.h>

namespace {

// Busy waits inside the copy, as for every connection of the program.
constexpr int kBusyTimeoutMs = 60000;

bool OnlineBackup(const wchar_t* source, const wchar_t* target) {
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(CString(source).ToUtf8().c_str(), &from, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_open16(target, &to) == SQLITE_OK) {
        sqlite3_busy_timeout(from, kBusyTimeoutMs);
        sqlite3_busy_timeout(to, kBusyTimeoutMs);
        if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main")) {
            // The argument -1 copies all pages in one step; only SQLITE_DONE means that the whole
            // database arrived.
            const int step = sqlite3_backup_step(backup, -1);
            ok = sqlite3_backup_finish(backup) == SQLITE_OK && step == SQLITE_DONE;
        }
    }
    // Closed on failure too: a failed open can leave a handle behind, and a null one is accepted.
    sqlite3_close_v2(from);
    sqlite3_close_v2(to);
    return ok;
}

} // namespace

bool SnapshotDatabaseFile(const wchar_t* source, const wchar_t* target) {
    if (GetFileAttributesW(source) == INVALID_FILE_ATTRIBUTES)
        return false;
    DeleteFileW(target);
    if (OnlineBackup(source, target))
        return true;
    // Removes what a failed backup may have left before the plain copy.
    DeleteFileW(target);
    return CopyFileW(source, target, FALSE) != FALSE;
}

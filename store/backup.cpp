/*
 * Packs the common database, the local one if used, and the settings file into a dated zip in the
 * backup folder. Databases go in through a snapshot copy. The archive is written under a partial
 * name and gets its final one at the end, so an interrupted run leaves no file that looks like a
 * finished backup.
 */
#include "store/backup.h"

#include "framework/msgbox.h"
#include "kits/zipwriter.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"
#include "store/database_snapshot.h"
#include "store/partial_archive.h"
#include "store/path_tests.h"

#include <ctime>
#include <shlobj.h>

namespace {

// "Verbantine Backup <date and time of the C library's locale>.zip", with ":", "\" and "/"
// turned into ".".
CString ArchiveName() {
    const __time64_t now = _time64(nullptr);
    const std::tm* local = _localtime64(&now);
    wchar_t buffer[256] = {};
    if (local)
        wcsftime(buffer, 255, L"Verbantine Backup %c", local);
    CString name = CString(buffer) + L".zip";
    // A colon is not allowed in a Windows file name and slashes would be read as folders:
    // "01/02/24 10:20:30" becomes "01.02.24 10.20.30".
    name.Replace(L':', L'.');
    name.Replace(L'\\', L'.');
    name.Replace(L'/', L'.');
    return name;
}

// The file name and extension of a path.
CString EntryName(const CString& path) {
    wchar_t name[128] = {};
    wchar_t ext[128] = {};
    _wsplitpath_s(path, nullptr, 0, nullptr, 0, name, 128, ext, 128);
    return CString(name) + ext;
}

void ShowZipError(ZRESULT code) {
    wchar_t message[512] = {};
    FormatZipMessage(code, message, 512);
    VbMessageBox(nullptr, message, nullptr, MB_OK);
}

// Adds a consistent copy of a database, made in the backup folder and deleted afterwards.
bool AddDatabase(HZIP zip, const CString& folder, const CString& dbPath, const CString& entryName) {
    // The suffix keeps the copy apart from the database itself should both share a folder.
    const CString copy = folder + EntryName(dbPath) + L"_t_";
    if (!SnapshotDatabaseFile(dbPath, copy)) {
        ShowZipError(ZR_NOFILE);
        return false;
    }
    const ZRESULT result = ZipAddFile(zip, entryName, copy);
    // Deleted before the result is examined, so a failed add leaves no copy behind.
    DeleteFileW(copy);
    if (result != ZR_OK) {
        ShowZipError(result);
        return false;
    }
    return true;
}

} // namespace

bool WriteBackupArchive(HWND owner, bool showMessage) {
    const CString folder = ReadSettingText(SettingId::BackupPath);
    // The result is not needed here, as the write test below catches a folder that could not be
    // made.
    SHCreateDirectoryExW(owner, folder, nullptr);
    // The name is joined on directly, so the folder setting has to end with a separator.
    const CString archive = folder + ArchiveName();

    const CString cannotWrite = L"Can't write to Backup Folder: " + folder +
                                L" \n Please check the path and access permissions.";
    // Comes before this run creates its own partial archive, which would otherwise be among those
    // removed.
    RemovePartialArchives(folder);
    const CString partial = PartialArchivePath(archive);
    if (!CanWriteTo(partial)) {
        VbMessageBox(nullptr, cannotWrite, nullptr, MB_OK);
        return false;
    }
    HZIP zip = CreateZip(partial);
    if (!zip) {
        VbMessageBox(nullptr, cannotWrite, nullptr, MB_OK);
        return false;
    }

    const CString commonEntry = EntryName(g_strCommonDbPath);
    bool whole = AddDatabase(zip, folder, g_strCommonDbPath, commonEntry);
    if (g_bUseLocalDB) {
        // Two databases of the same file name must not become two entries of one name.
        CString localEntry = EntryName(g_strLocalDbPath);
        // Case is ignored, as in Windows file names. If both files are called data.db, the entries
        // are "data.db" and "Local data.db".
        if (localEntry.CompareNoCase(commonEntry) == 0)
            localEntry = L"Local " + localEntry;
        // The call stands to the left of && here and below, so each part is still attempted after
        // an earlier one failed, and one failure keeps whole false.
        whole = AddDatabase(zip, folder, g_strLocalDbPath, localEntry) && whole;
    }
    whole = ZipAddFile(zip, L"Verbantine.cfg", g_strSettingsFile) == ZR_OK && whole;
    whole = CloseZip(zip) == ZR_OK && whole;
    whole = CompletePartialArchive(partial, archive) && whole;

    // showMessage silences only the success message; the error boxes above appear regardless.
    if (whole && showMessage) {
        CString text = ExpandLineBreaks(
            GetLangText(L"Options", L"73", L"Backup was successfuly created.||Path:", 256));
        VbMessageBox(nullptr, text + L" " + archive, nullptr, MB_OK);
    }
    return whole;
}

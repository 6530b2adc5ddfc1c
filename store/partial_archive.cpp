/*
 * Builds the temporary name, renames a finished archive over its final name in one step, and
 * clears out leftovers by matching a file-name pattern.
 */
#include "store/partial_archive.h"

namespace {

constexpr wchar_t kPartialSuffix[] = L".part";
constexpr wchar_t kPartialPattern[] = L"Verbantine Backup *.zip.part";

} // namespace

CString PartialArchivePath(const CString& archive) {
    return archive + kPartialSuffix;
}

// The folder is joined to the names as it stands, so it must end in a backslash.
void RemovePartialArchives(const CString& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(folder + kPartialPattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileW(folder + data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

bool CompletePartialArchive(const CString& partial, const CString& archive) {
    if (MoveFileExW(partial, archive, MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileW(partial);
    return false;
}

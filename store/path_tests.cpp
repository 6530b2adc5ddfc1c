#include "store/path_tests.h"

#include <cwchar>
#include <string>
#include <utility>

namespace {

// The query is built on first use; returning a reference lets SetDriveTypeQuery swap it in place.
DriveTypeQuery& CurrentDriveTypeQuery() {
    static DriveTypeQuery query;
    return query;
}

bool IsSlash(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Creates and deletes a uniquely named file in an existing folder.
bool CanCreateFileIn(const wchar_t* folder) {
    std::wstring base(folder);
    if (!IsSlash(base.back()))
        base += L'\\';
    static LONG counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[64];
        swprintf(name, 64, L"~vbwrite%08lx%08lx.tmp",
                 static_cast<unsigned long>(GetCurrentProcessId()),
                 static_cast<unsigned long>(InterlockedIncrement(&counter)) ^ GetTickCount());
        std::wstring probe = base + name;
        // CREATE_NEW fails on a name already taken, so the file deleted below is one made here.
        HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            DeleteFileW(probe.c_str());
            return true;
        }
        // Only a name clash is worth another attempt; another error means the folder refuses new
        // files.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

// Opens (disposition OPEN_EXISTING) or creates (OPEN_ALWAYS) the file for writing, never
// truncating it, and closes it again.
bool CanOpenForWriting(const wchar_t* path, DWORD disposition) {
    // Sharing everything keeps this open from failing just because another program has the file
    // open in a compatible way.
    HANDLE h =
        CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

} // namespace

bool CanWriteTo(const wchar_t* path) {
    if (!path || !*path)
        return false;
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return CanCreateFileIn(path);
        return CanOpenForWriting(path, OPEN_EXISTING);
    }
    if (IsSlash(path[wcslen(path) - 1]))
        return false; // a missing folder
    return CanOpenForWriting(path, OPEN_ALWAYS);
}

bool IsMissingFile(const wchar_t* path) {
    if (!path || !*path)
        return false;
    return GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES &&
           GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool IsAbsentFile(const wchar_t* path) {
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool IsNetworkPath(const wchar_t* path) {
    if (!path || !path[0])
        return false;
    if (path[1] == L'\\')
        return true;
    if (path[1] != L':')
        return false;
    // GetDriveTypeW wants a root with its backslash: "Q:\data\a.db" is asked about as "Q:\".
    const wchar_t root[] = {path[0], L':', L'\\', L'\0'};
    const DriveTypeQuery& query = CurrentDriveTypeQuery();
    UINT type = query ? query(root) : GetDriveTypeW(root);
    return type == DRIVE_REMOTE;
}

DriveTypeQuery SetDriveTypeQuery(DriveTypeQuery query) {
    return std::exchange(CurrentDriveTypeQuery(), std::move(query));
}

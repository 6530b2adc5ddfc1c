/*
 * Gives tests a scratch folder and simple file access. The constructor makes the folder and keeps
 * its path; the destructor hands that path to RemoveTree, which empties and deletes it
 * recursively. WriteBytes and ReadBytes move whole files as raw bytes and report trouble as test
 * failures.
 */
#include "kits_test_files.h"

#include <gtest/gtest.h>

KitsTempDir::KitsTempDir() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static LONG counter = 0;
    for (;;) {
        CString path;
        path.Format(L"%svbkits-%lu-%lu-%ld\\", temp, GetCurrentProcessId(), GetTickCount(),
                    InterlockedIncrement(&counter));
        if (CreateDirectoryW(path, nullptr)) {
            m_path = path;
            return;
        }
        // Only a name already taken is worth another try, with the next counter value. After
        // another error m_path stays empty.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            ADD_FAILURE() << "cannot create a temporary folder";
            return;
        }
    }
}

KitsTempDir::~KitsTempDir() {
    // An empty path must not get through: RemoveTree would add a backslash and start at the root
    // of the current drive.
    if (!m_path.IsEmpty())
        RemoveTree(m_path);
}

void RemoveTree(const CString& folder) {
    CString base = folder;
    if (base.Right(1) != L"\\")
        base += L'\\';
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(base + L"*", &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            CString name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(base + name);
            } else {
                // DeleteFileW fails on a read-only file.
                SetFileAttributesW(base + name, FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(base + name);
            }
        } while (FindNextFileW(find, &data));
        // The open search would keep the folder from being removed.
        FindClose(find);
    }
    RemoveDirectoryW(base);
}

void WriteBytes(const CString& path, const std::string& bytes) {
    HANDLE h =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // An ASSERT ends only this function; the caller goes on.
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot create " << path.ToUtf8();
    DWORD written = 0;
    // Empty content skips the write, and 0 bytes written still equals size 0.
    BOOL ok = bytes.empty() ||
              WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    ASSERT_TRUE(ok && written == bytes.size());
}

std::string ReadBytes(const CString& path) {
    std::string bytes;
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot open " << path.ToUtf8();
        return bytes;
    }
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(h);
    return bytes;
}

bool PathExists(const CString& path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

/*
 * Gives tests temporary folders and whole-file reads and writes on top of the Windows file
 * functions. A TestFolder creates its directory on construction and removes the tree on
 * destruction unless Keep was called. Paths of folders carry a trailing backslash, so that names
 * can be appended directly. Failures to create, open or write are reported to GoogleTest, while
 * removal fails silently.
 */
#include "test_files.h"

#include <gtest/gtest.h>
#include <shlobj.h>

TestFolder::TestFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Shared by all instances, so two folders made within the same clock tick still get different
    // names. Only a name already taken leads to another try.
    static LONG counter = 0;
    for (;;) {
        CString path;
        path.Format(L"%svbtest-%lu-%lu-%ld\\", temp, GetCurrentProcessId(), GetTickCount(),
                    InterlockedIncrement(&counter));
        if (CreateDirectoryW(path, nullptr)) {
            m_path = path;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            ADD_FAILURE() << "cannot create a temporary folder";
            return;
        }
    }
}

TestFolder::TestFolder(const CString& path) : m_path(path) {
    m_path.Replace(L'/', L'\\');
    if (m_path.Right(1) != L"\\")
        m_path += L'\\';
    // Deletes whatever the folder held before, so pass only a path whose contents may be lost.
    RemoveFolderTree(m_path);
    SHCreateDirectoryExW(nullptr, m_path.Left(m_path.GetLength() - 1), nullptr);
}

TestFolder::~TestFolder() {
    // The path is empty when the constructor failed. RemoveFolderTree would turn it into a lone
    // backslash, the root of the current drive.
    if (!m_keep && !m_path.IsEmpty())
        RemoveFolderTree(m_path);
}

CString TestFolder::Folder(const wchar_t* name) const {
    CString folder = m_path + name;
    folder.Replace(L'/', L'\\');
    SHCreateDirectoryExW(nullptr, folder, nullptr);
    if (folder.Right(1) != L"\\")
        folder += L'\\';
    return folder;
}

std::unique_ptr<TestFolder> FolderForLaterCheck(const wchar_t* variable, const CString& subfolder) {
    wchar_t value[MAX_PATH] = {};
    // Zero means the variable is unset or empty.
    if (GetEnvironmentVariableW(variable, value, MAX_PATH) == 0)
        return std::make_unique<TestFolder>();
    CString path = value;
    if (!subfolder.IsEmpty())
        path += L"\\" + subfolder;
    auto folder = std::make_unique<TestFolder>(path);
    folder->Keep();
    return folder;
}

void RemoveFolderTree(const CString& folder) {
    CString base = folder;
    if (base.Right(1) != L"\\")
        base += L'\\';
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(base + L"*", &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            CString name = data.cFileName;
            // Following these entries would recurse into the folder itself or climb to its parent.
            if (name == L"." || name == L"..")
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveFolderTree(base + name);
            } else {
                // DeleteFileW refuses read-only files, so the attribute is cleared first.
                SetFileAttributesW(base + name, FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(base + name);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // Succeeds only on an empty folder, hence after the loop and after the search handle is
    // closed.
    RemoveDirectoryW(base);
}

void WriteFileBytes(const CString& path, const std::string& bytes) {
    HANDLE h =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot create " << path.ToUtf8();
    DWORD written = 0;
    BOOL ok = bytes.empty() ||
              WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // Closed before the check, which may return early.
    CloseHandle(h);
    ASSERT_TRUE(ok && written == bytes.size()) << "cannot write " << path.ToUtf8();
}

std::string ReadFileBytes(const CString& path) {
    std::string bytes;
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot open " << path.ToUtf8();
        return bytes;
    }
    char buffer[65536];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with zero bytes, which ends the loop.
    while (ReadFile(h, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(h);
    return bytes;
}

bool PathExists(const CString& path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

void WriteUtf16File(const CString& path, const CString& text) {
    const wchar_t bom = 0xFEFF;
    // In memory the mark is the bytes FF FE, low byte first.
    std::string bytes(reinterpret_cast<const char*>(&bom), sizeof(bom));
    bytes.append(reinterpret_cast<const char*>(text.GetString()),
                 static_cast<size_t>(text.GetLength()) * sizeof(wchar_t));
    WriteFileBytes(path, bytes);
}

/*
 * Builds a scratch folder for a test, has the shell delete it when the object dies, and writes
 * UTF-16 text files.
 */
#include "temp_folder.h"

#include <shellapi.h>

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static unsigned counter = 0;
    // The pre-incremented counter keeps two folders apart when one process makes them within the
    // same tick.
    m_path.Format(L"%svbtest-%lu-%lu-%u\\", temp, GetCurrentProcessId(), GetTickCount(), ++counter);
    CreateDirectoryW(m_path, nullptr);
}

TempFolder::~TempFolder() {
    // SHFileOperation wants a double-zero-terminated list.
    std::wstring from = m_path.Left(m_path.GetLength() - 1).str();
    // c_str() adds the second zero. The backslash is cut off above so that the path names the
    // folder itself.
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
}

void WriteUtf16File(const CString& path, const CString& text) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    const wchar_t bom = 0xFEFF;
    WriteFile(file, &bom, sizeof(bom), &written, nullptr);
    WriteFile(file, text.GetString(), static_cast<DWORD>(text.GetLength() * sizeof(wchar_t)),
              &written, nullptr);
    CloseHandle(file);
}

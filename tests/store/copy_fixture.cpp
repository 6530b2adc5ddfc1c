#include "copy_fixture.h"

#include "shell/globals.h"
#include "store/cppsqlite3.h"
#include "store/schema.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>

namespace {

CString* const kSavedStrings[] = {
    &g_strAppDataFolder, &g_strLocalAppDataFolder, &g_strSettingsFile,    &g_strCommonDbPath,
    &g_strLocalDbPath,   &g_strCommonDbWorkPath,   &g_strLocalDbWorkPath, &g_strLanguageFile,
};

} // namespace

TestFolder::TestFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static LONG counter = 0;
    for (;;) {
        CString path;
        path.Format(L"%svbcopies-%lu-%lu-%ld\\", temp, GetCurrentProcessId(), GetTickCount(),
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
    RemoveFolderTree(m_path);
    SHCreateDirectoryExW(nullptr, m_path.Left(m_path.GetLength() - 1), nullptr);
}

TestFolder::~TestFolder() {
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

void RemoveFolderTree(const CString& folder) {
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
                RemoveFolderTree(base + name);
            } else {
                SetFileAttributesW(base + name, FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(base + name);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(base);
}

void WriteFileBytes(const CString& path, const std::string& bytes) {
    HANDLE h =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot create " << path.ToUtf8();
    DWORD written = 0;
    BOOL ok = bytes.empty() ||
              WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    ASSERT_TRUE(ok && written == bytes.size()) << "cannot write " << path.ToUtf8();
}

std::string ReadFileBytes(const CString& path) {
    std::string bytes;
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(h);
    return bytes;
}

bool FileExists(const CString& path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

void ExecSql(const CString& path, std::initializer_list<const wchar_t*> statements) {
    CppSQLite3DB db;
    db.Open(path);
    for (const wchar_t* sql : statements)
        db.ExecuteCommand(sql);
    db.Close();
}

void MakeDatabase(const CString& path, std::initializer_list<const wchar_t*> statements) {
    CppSQLite3DB db;
    db.Open(path);
    db.ExecuteCommand(kCommonTableDefinition);
    db.ExecuteCommand(kDictionaryTableDefinition);
    for (const wchar_t* sql : statements)
        db.ExecuteCommand(sql);
    db.Close();
}

std::vector<std::string> TableRows(const CString& path, const wchar_t* table) {
    std::vector<std::string> rows;
    CppSQLite3DB db;
    db.Open(path);
    CString sql;
    sql.Format(L"SELECT * FROM %s ORDER BY rowid", table);
    CppSQLite3Query query = db.ExecuteQuery(sql);
    while (!query.IsEof()) {
        CString row;
        for (int i = 0; i < query.GetColumnCount(); ++i) {
            if (i > 0)
                row += L'|';
            row += query.GetColumnType(i) == 5 ? L"NULL" : query.GetText(i);
        }
        rows.push_back(row.ToUtf8());
        query.MoveNext();
    }
    query.FinalizeStatement();
    db.Close();
    return rows;
}

std::vector<std::string> TableNames(const CString& path) {
    std::vector<std::string> names;
    CppSQLite3DB db;
    db.Open(path);
    CppSQLite3Query query =
        db.ExecuteQuery(L"SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    while (!query.IsEof()) {
        names.push_back(CString(query.GetText(0)).ToUtf8());
        query.MoveNext();
    }
    query.FinalizeStatement();
    db.Close();
    return names;
}

ScriptedBoxes::ScriptedBoxes(std::initializer_list<int> answers) : m_answers(answers) {
    m_previous = SetMessageBoxHandler([this](HWND, const CString& text, const CString&, UINT type) {
        m_boxes.push_back({text, type});
        if (m_boxes.size() > 50) {
            ADD_FAILURE() << "too many message boxes";
            return IDCANCEL;
        }
        if (m_answers.empty())
            return IDCANCEL;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

ScriptedBoxes::~ScriptedBoxes() {
    SetMessageBoxHandler(std::move(m_previous));
}

std::vector<std::string> ScriptedBoxes::Texts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : m_boxes)
        texts.push_back(box.text.ToUtf8());
    return texts;
}

SavedGlobals::SavedGlobals() : m_useCaching(g_bUseCachingDB), m_useLocal(g_bUseLocalDB) {
    for (CString* s : kSavedStrings)
        m_strings.push_back(*s);
}

SavedGlobals::~SavedGlobals() {
    size_t i = 0;
    for (CString* s : kSavedStrings)
        *s = m_strings[i++];
    g_bUseCachingDB = m_useCaching;
    g_bUseLocalDB = m_useLocal;
}

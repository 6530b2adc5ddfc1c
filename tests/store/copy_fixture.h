// Helpers of the tests of working copies, text import and backups: folders with subfolders,
// database files set up and read back by SQL, scripted message boxes and saved globals.
#pragma once

#include "framework/msgbox.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

// A uniquely named folder under the user's temp folder (or the given one, emptied first),
// removed with everything in it at the end.
class TestFolder {
public:
    TestFolder();
    explicit TestFolder(const CString& path);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder with a trailing backslash.
    const CString& Path() const { return m_path; }
    CString File(const wchar_t* name) const { return m_path + name; }
    // Creates a subfolder (and its parents) and returns it with a trailing backslash.
    CString Folder(const wchar_t* name) const;

    void Keep() { m_keep = true; }

private:
    CString m_path;
    bool m_keep = false;
};

void RemoveFolderTree(const CString& folder);
void WriteFileBytes(const CString& path, const std::string& bytes);
std::string ReadFileBytes(const CString& path);
bool FileExists(const CString& path);

// Runs the statements on the file (created when missing).
void ExecSql(const CString& path, std::initializer_list<const wchar_t*> statements);
// A database with the program's two tables and the given statements run on it.
void MakeDatabase(const CString& path, std::initializer_list<const wchar_t*> statements = {});
// Every row of the table ordered by rowid, the columns joined by "|" (NULL as "NULL").
std::vector<std::string> TableRows(const CString& path, const wchar_t* table);
// The names of the tables of the file, sorted.
std::vector<std::string> TableNames(const CString& path);

struct ShownBox {
    CString text;
    UINT type;
};

// Records every message box while it lives and answers with the given buttons in turn; when
// they run out, IDCANCEL.
class ScriptedBoxes {
public:
    explicit ScriptedBoxes(std::initializer_list<int> answers = {});
    ~ScriptedBoxes();
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    const std::vector<ShownBox>& Boxes() const { return m_boxes; }
    std::vector<std::string> Texts() const;

private:
    std::deque<int> m_answers;
    std::vector<ShownBox> m_boxes;
    MessageBoxHandler m_previous;
};

// Saves the path and setting globals that these tests change and restores them at the end.
class SavedGlobals {
public:
    SavedGlobals();
    ~SavedGlobals();
    SavedGlobals(const SavedGlobals&) = delete;
    SavedGlobals& operator=(const SavedGlobals&) = delete;

private:
    std::vector<CString> m_strings;
    bool m_useCaching;
    bool m_useLocal;
};

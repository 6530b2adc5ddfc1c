// Helpers of the tests of working copies, text import and backups: database files set up and
// read back by SQL, scripted message boxes and saved globals.
#pragma once

#include "message_boxes.h"
#include "test_files.h"

#include <initializer_list>
#include <string>
#include <vector>

// Runs the statements on the file (created when missing).
void ExecSql(const CString& path, std::initializer_list<const wchar_t*> statements);
// A database with the program's two tables and the given statements run on it.
void MakeDatabase(const CString& path, std::initializer_list<const wchar_t*> statements = {});
// Every row of the table ordered by rowid, the columns joined by "|" (NULL as "NULL").
std::vector<std::string> TableRows(const CString& path, const wchar_t* table);
// The names of the tables of the file, sorted.
std::vector<std::string> TableNames(const CString& path);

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

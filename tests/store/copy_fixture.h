// Helpers of the tests of working copies, text import and backups: database files set up and
// read back by SQL, scripted message boxes and saved globals.
#pragma once

#include "message_boxes.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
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

class CSelDlg;

// Folders of the test's own: Local\Cache for the working copies, Share\Team.db for the common
// database, Mine\Local.db for the local one; the dialog's flags on a dialog object of the test.
// SetUp leaves caching on with no working copy made yet.
class WorkingCopyFoldersTest : public testing::Test {
protected:
    WorkingCopyFoldersTest();
    ~WorkingCopyFoldersTest() override;
    void SetUp() override;
    void TearDown() override;

    CString Cache(const wchar_t* name) const { return m_cache + name; }

    SavedGlobals m_saved;
    TestFolder m_root;
    CString m_cache;
    std::unique_ptr<CSelDlg> m_dlg;
    CSelDlg* m_previousDlg = nullptr;
};

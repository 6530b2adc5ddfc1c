// Helpers of the tree tests: a real tree view in a visible top-level window, the selection
// dialog object that owns the hidden rich edit and the history folder, database files filled
// row by row, and a readable dump of a tree.
#pragma once

#include "shell/seldlg.h"
#include "store/cppsqlite3.h"
#include "store/mytreectrl.h"
#include "store_fixture.h"

#include <climits>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

// Marks a NULL integer column in a Row.
constexpr int kNull = INT_MIN;

// One row of table common or dictionary.
struct Row {
    int id;
    int pid;
    int pos;
    int type; // kNull for NULL
    const wchar_t* name;
    const wchar_t* data = L"";
    int bold = 0;
};

// Creates both tables (when missing) and inserts the rows into table (common or dictionary).
void InsertRows(CppSQLite3DB& db, const wchar_t* table, std::initializer_list<Row> rows);

// One line per item, indented two blanks per level: label, id, type, image, then " bold"
// (record and visible state agree) and " local".
CString DumpTree(const MyCTreeCtr& tree, HTREEITEM first = nullptr, int depth = 0);

// A top-level window with a MyCTreeCtr filling it and the hidden rich edit of the selection
// dialog object, which becomes g_pSelDlg; database files go to a temporary folder.
class TreeTest : public testing::Test {
protected:
    TreeTest();
    ~TreeTest() override;

    // A new connection on a new file of the temporary folder.
    std::unique_ptr<CppSQLite3DB> OpenDb(const wchar_t* name);

    MessageBoxRecorder m_boxes;
    TestFolder m_folder;
    std::unique_ptr<CSelDlg> m_selDlg;
    CWnd m_frame;
    MyCTreeCtr m_tree;
};

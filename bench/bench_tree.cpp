#include "bench/bench_tree.h"

#include "engine/clipboard.h"
#include "store/cppsqlite3.h"
#include "store/schema.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

CString FolderName(int folder) {
    CString name;
    name.Format(L"Folder %d", folder);
    return name;
}

CString StringName(int folder, int index) {
    CString name;
    name.Format(L"String %d-%02d", folder, index);
    return name;
}

// count strings in top-level folders of 100; ids: the folders first, then the strings.
void MakeDatabase(const CString& path, int count) {
    DeleteFileW(path);
    CppSQLite3DB db;
    db.Open(path);
    CreateTables(db);
    const int folders = count / kBenchFolderSize;
    db.ExecuteCommand(L"begin transaction;");
    int id = folders + 1;
    for (int folder = 1; folder <= folders; ++folder) {
        CString sql;
        sql.Format(L"INSERT INTO common VALUES(%d,0,%d,0,'%s','',0,0,0,0,'','');", folder, folder,
                   FolderName(folder).GetString());
        db.ExecuteCommand(sql);
        sql = L"INSERT INTO common VALUES";
        for (int index = 1; index <= kBenchFolderSize; ++index, ++id) {
            sql.AppendFormat(L"%s(%d,%d,%d,2,'%s','Text of string %d-%02d: Grüße aus Köln',%d,0,0,"
                             L"0,'','')",
                             index > 1 ? L"," : L"", id, folder, index,
                             StringName(folder, index).GetString(), folder, index,
                             index % 10 == 0 ? 1 : 0);
        }
        db.ExecuteCommand(sql + L";");
    }
    db.ExecuteCommand(L"commit transaction;");
    db.Close();
}

// One plain scan of all rows, reading the columns that the whole load (names) or the filtered
// load (names and texts) reads.
double ScanRows(CppSQLite3DB& db, bool withData) {
    const double start = Now();
    size_t characters = 0;
    for (CppSQLite3Query q =
             db.ExecuteQuery(withData ? L"SELECT id, pid, pos, type, int1, name, data FROM common"
                                      : L"SELECT id, pid, pos, type, int1, name FROM common");
         !q.IsEof(); q.MoveNext()) {
        const int numbers = q.GetInt(0) + q.GetInt(1) + q.GetInt(2) + q.GetInt(3) + q.GetInt(4);
        CString name = q.GetText(5);
        CString data = withData ? CString(q.GetText(6)) : CString();
        characters += static_cast<size_t>(name.GetLength() + data.GetLength() + (numbers & 1));
    }
    const double elapsed = Now() - start;
    if (characters == 0)
        std::printf("(no rows)\n");
    return elapsed;
}

// Inserts the database's shape into a bare tree view with its drawing off (and on again at the
// end, when the control measures its items), text only: the
// folders at the top level first, then each folder's strings (the cheapest order for Wine's
// tree view, which validates each parent by a linear search of its items), or depth-first.
double InsertBare(HWND tree, int count, bool foldersFirst, double* deleteTime) {
    const int folders = count / kBenchFolderSize;
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    const double start = Now();
    TVINSERTSTRUCTW insert = {};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    auto add = [&](HTREEITEM parent, const CString& text) {
        insert.hParent = parent;
        insert.item.pszText = const_cast<wchar_t*>(text.GetString());
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    };
    std::vector<HTREEITEM> parents;
    for (int folder = 1; folder <= folders; ++folder) {
        HTREEITEM parent = add(TVI_ROOT, FolderName(folder));
        if (foldersFirst) {
            parents.push_back(parent);
            continue;
        }
        for (int index = 1; index <= kBenchFolderSize; ++index)
            add(parent, StringName(folder, index));
    }
    for (size_t folder = 0; folder < parents.size(); ++folder) {
        for (int index = 1; index <= kBenchFolderSize; ++index)
            add(parents[folder], StringName(static_cast<int>(folder) + 1, index));
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
    const double elapsed = Now() - start;
    const double deleteStart = Now();
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    if (deleteTime)
        *deleteTime = Now() - deleteStart;
    PumpMessages(0, 0);
    return elapsed;
}

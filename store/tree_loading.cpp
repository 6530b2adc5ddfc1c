// Filling a MyCTreeCtr from a database: table common as a tree, table dictionary as a list,
// each whole or filtered by a search text.
//
// Table common has no index on pid, so a query per folder would scan the table once per
// folder. The rows are read in one scan ordered by parent and position instead, and the tree
// is built from them in memory: the same items in the same order.
#include "store/mytreectrl.h"

#include "framework/msgbox.h"
#include "store/cppsqlite3.h"
#include "store/rtf_plain_text.h"
#include "store/schema.h"

#include <algorithm>
#include <vector>

namespace {
const wchar_t kLoadTreeError[] = L"Verbantine: Can't load tree.\n Error # 1  - ";

void ShowLoadError(const CppSQLite3Exception& e) {
    AfxMessageBox(CString(kLoadTreeError) + e.GetErrorMessage(), MB_ICONERROR);
}

struct TreeRow {
    int id = 0;
    int pid = 0;
    ItemType type = ItemType::Folder;
    bool bold = false;
    CString name;
    CString data;
};

// The rows of table common in the order of their parent and, within one parent, of their
// position (ties in the order of the ids).
class CommonRows {
public:
    CommonRows(CppSQLite3DB& db, bool withData) {
        // Only integer parents can equal a folder's id (or 0): others belong to no folder.
        CppSQLite3Query q = db.ExecuteQuery(
            withData ? L"SELECT id, pid, type, int1, name, data FROM common "
                       L"WHERE typeof(pid)='integer' ORDER BY pid, pos, id"
                     : L"SELECT id, pid, type, int1, name FROM common "
                       L"WHERE typeof(pid)='integer' ORDER BY pid, pos, id");
        for (; !q.IsEof(); q.MoveNext()) {
            TreeRow row;
            row.id = q.GetInt(0, 0);
            row.pid = q.GetInt(1, 0);
            row.type = static_cast<ItemType>(q.GetInt(2, 0));
            row.bold = q.GetInt(3, 0) != 0;
            row.name = q.GetText(4);
            if (withData)
                row.data = q.GetText(5);
            m_rows.push_back(std::move(row));
        }
    }

    const TreeRow& operator[](size_t index) const { return m_rows[index]; }

    // The rows whose parent is pid, as [first, last).
    std::pair<size_t, size_t> Children(int pid) const {
        auto less = [](const TreeRow& row, int value) { return row.pid < value; };
        auto first = std::lower_bound(m_rows.begin(), m_rows.end(), pid, less);
        auto last = first;
        while (last != m_rows.end() && last->pid == pid)
            ++last;
        return {static_cast<size_t>(first - m_rows.begin()),
                static_cast<size_t>(last - m_rows.begin())};
    }

private:
    std::vector<TreeRow> m_rows;
};

// One row reached from the starting parent, in the order of a depth-first walk (a folder
// before its rows); parent is the index of the folder's entry, or -1 at the first level.
struct WalkEntry {
    size_t row;
    long parent;
};

// Every row below pid, depth-first. A folder whose id is the starting parent would lead back
// to where the walk began; its rows are not entered again.
std::vector<WalkEntry> WalkFrom(const CommonRows& rows, int pid) {
    struct Level {
        size_t next, last;
        long parent;
    };
    std::vector<WalkEntry> walk;
    std::vector<Level> levels;
    const auto top = rows.Children(pid);
    levels.push_back({top.first, top.second, -1});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.last) {
            levels.pop_back();
            continue;
        }
        const size_t index = level.next++;
        walk.push_back({index, level.parent});
        const TreeRow& row = rows[index];
        if (row.type == ItemType::Folder && row.id != pid) {
            const auto children = rows.Children(row.id);
            if (children.first != children.second)
                levels.push_back(
                    {children.first, children.second, static_cast<long>(walk.size() - 1)});
        }
    }
    return walk;
}

// Adds the entries of the walk that are kept (all without a filter) under parent.
void AddWalk(MyCTreeCtr& tree, const CommonRows& rows, const std::vector<WalkEntry>& walk,
             const std::vector<char>* kept, bool isLocal, HTREEITEM parent) {
    std::vector<HTREEITEM> items(walk.size(), nullptr);
    for (size_t i = 0; i < walk.size(); ++i) {
        if (kept && !(*kept)[i])
            continue;
        const WalkEntry& entry = walk[i];
        HTREEITEM under = parent;
        if (entry.parent >= 0) {
            under = items[static_cast<size_t>(entry.parent)];
            if (!under) // the folder itself could not be inserted
                continue;
        }
        const TreeRow& row = rows[entry.row];
        items[i] = tree.AddItem(row.name, row.id, row.type, isLocal, row.bold, under);
    }
}

// Whether a string's lower-cased name or text contains the search text.
bool StringMatches(const TreeRow& row, const CString& search) {
    CString name = row.name;
    if (name.MakeLower().Find(search) >= 0)
        return true;
    CString text = row.type == ItemType::RtfString ? RtfToPlainText(row.data) : row.data;
    return text.MakeLower().Find(search) >= 0;
}
} // namespace

void MyCTreeCtr::LoadCommon(CppSQLite3DB& db, bool isLocal, int pid, HTREEITEM parent) {
    try {
        if (pid == 0) {
            if (!db.HasTable(L"common"))
                CreateTables(db);
            if (!db.HasTable(L"dictionary"))
                CreateDictionaryTable(db);
        }
        const CommonRows rows(db, false);
        AddWalk(*this, rows, WalkFrom(rows, pid), nullptr, isLocal, parent);
    } catch (const CppSQLite3Exception& e) {
        ShowLoadError(e);
    }
}

void MyCTreeCtr::LoadCommonFiltered(CppSQLite3DB& db, const CString& search, bool isLocal, int pid,
                                    HTREEITEM parent) {
    try {
        const CommonRows rows(db, true);
        const std::vector<WalkEntry> walk = WalkFrom(rows, pid);
        // A string is kept when it matches, a folder when something below it is kept.
        std::vector<char> kept(walk.size(), 0);
        for (size_t i = walk.size(); i-- > 0;) {
            const TreeRow& row = rows[walk[i].row];
            if (row.type != ItemType::Folder && StringMatches(row, search))
                kept[i] = 1;
            if (kept[i] && walk[i].parent >= 0)
                kept[static_cast<size_t>(walk[i].parent)] = 1;
        }
        AddWalk(*this, rows, walk, &kept, isLocal, parent);
    } catch (const CppSQLite3Exception& e) {
        ShowLoadError(e);
    }
}

void MyCTreeCtr::LoadDictionary(CppSQLite3DB& db, bool isLocal) {
    try {
        if (!db.HasTable(L"dictionary"))
            CreateDictionaryTable(db);
        for (CppSQLite3Query q =
                 db.ExecuteQuery(L"SELECT id, type, name FROM dictionary WHERE pid=0 ORDER BY name");
             !q.IsEof(); q.MoveNext()) {
            AddItem(q.GetText(2), q.GetInt(0, 0), static_cast<ItemType>(q.GetInt(1, 0)), isLocal,
                    false, nullptr);
        }
    } catch (const CppSQLite3Exception& e) {
        ShowLoadError(e);
    }
}

void MyCTreeCtr::LoadDictionaryFiltered(CppSQLite3DB& db, const CString& search, bool isLocal) {
    try {
        for (CppSQLite3Query q = db.ExecuteQuery(
                 L"SELECT id, type, name, data FROM dictionary WHERE pid=0 ORDER BY name");
             !q.IsEof(); q.MoveNext()) {
            TreeRow row;
            row.type = static_cast<ItemType>(q.GetInt(1, 0));
            if (row.type == ItemType::Folder)
                continue;
            row.id = q.GetInt(0, 0);
            row.name = q.GetText(2);
            row.data = q.GetText(3);
            if (StringMatches(row, search))
                AddItem(row.name, row.id, row.type, isLocal, false, nullptr);
        }
    } catch (const CppSQLite3Exception& e) {
        ShowLoadError(e);
    }
}

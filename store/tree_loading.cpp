// Filling a MyCTreeCtr from a database: table common as a tree, table dictionary as a list,
// each whole or filtered by a search text.
//
// Table common has no index on pid, so a query per folder would scan the table once per
// folder. The rows are read in one scan instead, ordered by parent and position in memory, and
// the tree is built from them: the same items in the same order.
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
    int pos = 0;
    bool posNull = false;
    ItemType type = ItemType::Folder;
    bool bold = false;
    CString name;
    CString data;
};

// The rows of table common in the order of their parent and, within one parent, of their
// position (NULL first, ties in the order of the ids). Only integer parents can equal a
// folder's id (or 0): rows with other parents belong to no folder. Ids, parents and positions
// are read as 32-bit values, as everywhere in the program.
//
// The rows are read in their stored order and sorted here, which costs far less than SQLite's
// sorter carrying the texts; positions that are neither integers nor NULL (never written by
// the program) leave the ordering to SQLite, whose rules for mixed types then apply.
class CommonRows {
public:
    CommonRows(CppSQLite3DB& db, bool withData) {
        if (!Read(db, withData, false))
            Read(db, withData, true);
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
    // False when a position needs SQLite's ordering (only when not ordered by SQLite).
    bool Read(CppSQLite3DB& db, bool withData, bool sqlOrder) {
        const int kInteger = 1, kNull = 5; // SQLite's column types
        CString sql = withData ? L"SELECT id, pid, pos, type, int1, name, data FROM common"
                               : L"SELECT id, pid, pos, type, int1, name FROM common";
        if (sqlOrder)
            sql += L" ORDER BY pid, pos, id";
        m_rows.clear();
        for (CppSQLite3Query q = db.ExecuteQuery(sql); !q.IsEof(); q.MoveNext()) {
            if (q.GetColumnType(1) != kInteger)
                continue;
            const int posType = q.GetColumnType(2);
            if (!sqlOrder && posType != kInteger && posType != kNull)
                return false;
            TreeRow row;
            row.id = q.GetInt(0, 0);
            row.pid = q.GetInt(1, 0);
            row.posNull = posType == kNull;
            row.pos = q.GetInt(2, 0);
            row.type = static_cast<ItemType>(q.GetInt(3, 0));
            row.bold = q.GetInt(4, 0) != 0;
            row.name = q.GetText(5);
            if (withData)
                row.data = q.GetText(6);
            m_rows.push_back(std::move(row));
        }
        if (!sqlOrder)
            SortRows();
        return true;
    }

    // By parent and position: small keys are sorted, and each row is moved once.
    void SortRows() {
        struct Key {
            int pid, pos, id;
            bool posNull;
            size_t index;
        };
        std::vector<Key> keys;
        keys.reserve(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const TreeRow& row = m_rows[i];
            keys.push_back({row.pid, row.pos, row.id, row.posNull, i});
        }
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.pid != b.pid)
                return a.pid < b.pid;
            if (a.posNull != b.posNull)
                return a.posNull;
            if (a.pos != b.pos)
                return a.pos < b.pos;
            if (a.id != b.id)
                return a.id < b.id;
            return a.index < b.index;
        });
        std::vector<TreeRow> sorted;
        sorted.reserve(m_rows.size());
        for (const Key& key : keys)
            sorted.push_back(std::move(m_rows[key.index]));
        m_rows = std::move(sorted);
    }

    std::vector<TreeRow> m_rows;
};

// One row reached from the starting parent, in the order of a breadth-first walk (every
// level before the next, a folder's rows in their order); parent is the index of the folder's
// entry, or -1 at the first level. Inserting in this order gives the same tree as a
// depth-first load; it keeps the parents near the front of the control's item list, which
// Wine's tree view searches linearly to validate the parent of every insertion.
struct WalkEntry {
    size_t row;
    long parent;
};

// Every row below pid. A folder whose id is the starting parent would lead back to where the
// walk began; its rows are not entered again.
std::vector<WalkEntry> WalkFrom(const CommonRows& rows, int pid) {
    std::vector<WalkEntry> walk;
    const auto top = rows.Children(pid);
    for (size_t index = top.first; index < top.second; ++index)
        walk.push_back({index, -1});
    for (size_t next = 0; next < walk.size(); ++next) {
        const TreeRow& row = rows[walk[next].row];
        if (row.type != ItemType::Folder || row.id == pid)
            continue;
        const auto children = rows.Children(row.id);
        for (size_t index = children.first; index < children.second; ++index)
            walk.push_back({index, static_cast<long>(next)});
    }
    return walk;
}

// Switches the control's drawing off while items are added, and on again with one redraw.
class DrawingPause {
public:
    explicit DrawingPause(MyCTreeCtr& tree) : m_tree(tree), m_paused(tree.IsDrawing()) {
        if (m_paused)
            m_tree.SendMessage(WM_SETREDRAW, FALSE);
    }
    ~DrawingPause() {
        if (m_paused) {
            m_tree.SendMessage(WM_SETREDRAW, TRUE);
            m_tree.Invalidate();
        }
    }
    DrawingPause(const DrawingPause&) = delete;
    DrawingPause& operator=(const DrawingPause&) = delete;

private:
    MyCTreeCtr& m_tree;
    bool m_paused;
};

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

// Which of the program's two tables the file holds, read in one look at its schema.
struct Tables {
    bool common = false;
    bool dictionary = false;
};

Tables ExistingTables(CppSQLite3DB& db) {
    Tables tables;
    for (CppSQLite3Query q = db.ExecuteQuery(L"SELECT name FROM sqlite_master WHERE type='table' "
                                             L"AND name IN ('common', 'dictionary')");
         !q.IsEof(); q.MoveNext()) {
        const CString name = q.GetText(0);
        tables.common = tables.common || name == L"common";
        tables.dictionary = tables.dictionary || name == L"dictionary";
    }
    return tables;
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
            const Tables tables = ExistingTables(db);
            if (!tables.common)
                CreateTables(db); // the dictionary table with it
            else if (!tables.dictionary)
                CreateDictionaryTable(db);
        }
        const CommonRows rows(db, false);
        DrawingPause pause(*this);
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
        DrawingPause pause(*this);
        AddWalk(*this, rows, walk, &kept, isLocal, parent);
    } catch (const CppSQLite3Exception& e) {
        ShowLoadError(e);
    }
}

void MyCTreeCtr::LoadDictionary(CppSQLite3DB& db, bool isLocal) {
    try {
        if (!db.HasTable(L"dictionary"))
            CreateDictionaryTable(db);
        DrawingPause pause(*this);
        for (CppSQLite3Query q = db.ExecuteQuery(
                 L"SELECT id, type, name FROM dictionary WHERE pid=0 ORDER BY name");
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
        DrawingPause pause(*this);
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

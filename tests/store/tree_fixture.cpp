/*
 * Fills test databases through SQL, puts a real tree view into a visible frame window, and turns
 * the finished tree into text that a test can compare with one string. The constructor publishes
 * the dialog object through g_pSelDlg, and the destructor clears that pointer before the members,
 * and with them the dialog object, are destroyed. Connections opened here belong to the caller.
 */
#include "tree_fixture.h"

#include "store/schema.h"

void InsertRows(CppSQLite3DB& db, const wchar_t* table, std::initializer_list<Row> rows) {
    CreateTables(db);
    // The INSERT names no columns, so the number of values must fit the table: 12 for common, 10
    // otherwise.
    const bool common = CString(table) == L"common";
    for (const Row& row : rows) {
        // Kept as text so that kNull goes into the statement as an unquoted NULL.
        CString type = L"NULL";
        if (row.type != kNull)
            type.Format(L"%d", row.type);
        CString sql;
        sql.Format(L"INSERT INTO %s VALUES(%d,%d,%d,%s,'%s','%s',%d,0,%s'','');", table, row.id,
                   row.pid, row.pos, type.GetString(), EscapeSqlString(row.name).GetString(),
                   EscapeSqlString(row.data).GetString(), row.bold, common ? L"0,0," : L"");
        db.ExecuteCommand(sql);
    }
}

CString DumpTree(const MyCTreeCtr& tree, HTREEITEM first, int depth) {
    CString dump;
    for (HTREEITEM item = first ? first : tree.GetRootItem(); item;
         item = tree.GetNextSiblingItem(item)) {
        int image = -1, selected = -1;
        tree.GetItemImage(item, image, selected);
        CString line;
        line.Format(L"%s%s id=%d type=%d img=%d", CString(L' ', depth * 2).GetString(),
                    tree.GetItemText(item).GetString(), tree.GetItemId(item),
                    static_cast<int>(tree.GetItemType(item)), image);
        // A mismatch adds words to the line, so an expected dump without them also proves that
        // both images agree.
        if (selected != image)
            line += L" selected-image-differs";
        const bool shownBold = tree.GetItemState(item, TVIS_BOLD) != 0;
        if (tree.IsItemBold(item) && shownBold)
            line += L" bold";
        else if (tree.IsItemBold(item) != shownBold)
            line += L" bold-state-differs";
        if (tree.IsItemLocal(item))
            line += L" local";
        dump += line + L"\n";
        // A null first means the root item, so recursing for a leaf would start over at the root
        // without end.
        if (HTREEITEM child = tree.GetChildItem(item))
            dump += DumpTree(tree, child, depth + 1);
    }
    return dump;
}

TreeTest::TreeTest() {
    m_selDlg = std::make_unique<CSelDlg>();
    g_pSelDlg = m_selDlg.get();
    EXPECT_TRUE(m_frame.CreateEx(0, nullptr, L"Tree test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                 420, 520, nullptr, nullptr));
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASLINES |
                        TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    EXPECT_TRUE(m_tree.CreateEx(0, WC_TREEVIEWW, L"", style, 0, 0, 400, 480, m_frame.m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1006))));
    const RECT pixel = {0, 0, 1, 1};
    EXPECT_TRUE(m_selDlg->m_richEdit.Create(WS_CHILD | WS_DISABLED, pixel, &m_frame, 32828));
}

TreeTest::~TreeTest() {
    m_tree.DestroyWindow();
    m_frame.DestroyWindow();
    g_pSelDlg = nullptr;
}

std::unique_ptr<CppSQLite3DB> TreeTest::OpenDb(const wchar_t* name) {
    auto db = std::make_unique<CppSQLite3DB>();
    db->Open(m_folder.File(name));
    return db;
}

/*
 * Gets the text of a tree item: the item's kind chooses between its record in memory and a query,
 * and its local flag chooses the connection.
 */
#include "store/item_text.h"

#include "framework/msgbox.h"
#include "store/cppsqlite3.h"
#include "store/mytreectrl.h"

CString GetStringByHTREEITEM(const MyCTreeCtr& tree, HTREEITEM item, CppSQLite3DB& commonDb,
                             CppSQLite3DB& localDb, bool commonTable) {
    if (!item)
        return CString();
    CppSQLite3DB& db = tree.IsItemLocal(item) ? localDb : commonDb;
    try {
        switch (tree.GetItemType(item)) {
        case ItemType::HistoryEntry:
            return tree.GetHistoryText(item);
        case ItemType::RtfString:
        case ItemType::TextString: {
            CString sql;
            sql.Format(L"SELECT data FROM %s WHERE id=%i limit 1",
                       commonTable ? L"common" : L"dictionary", tree.GetItemId(item));
            // A row that no longer exists gives an empty result, which throws here; the user then
            // sees the message and the caller gets "". The text is already a copy when the query
            // ends.
            return db.ExecuteScalarText(sql);
        }
        default:
            // Containers have no text, and an item of unknown kind must not paste anything.
            return CString();
        }
    } catch (const CppSQLite3Exception& e) {
        AfxMessageBox(CString(L"Verbantine: Can't get item's string.\n Error # 22  - ") +
                          e.GetErrorMessage(),
                      MB_ICONERROR);
        return CString();
    }
}

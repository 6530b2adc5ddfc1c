#include "store/item_text.h"

#include "framework/msgbox.h"
#include "store/cppsqlite3.h"
#include "store/mytreectrl.h"

CString GetStringByHTREEITEM(const MyCTreeCtr& tree, HTREEITEM item, CppSQLite3DB& commonDb,
                             CppSQLite3DB& localDb, bool commonTable) {
    CString text;
    ReadStringByHTREEITEM(tree, item, commonDb, localDb, commonTable, text);
    return text;
}

bool ReadStringByHTREEITEM(const MyCTreeCtr& tree, HTREEITEM item, CppSQLite3DB& commonDb,
                           CppSQLite3DB& localDb, bool commonTable, CString& text) {
    text.Empty();
    if (!item)
        return true;
    CppSQLite3DB& db = tree.IsItemLocal(item) ? localDb : commonDb;
    try {
        switch (tree.GetItemType(item)) {
        case ItemType::HistoryEntry:
            text = tree.GetHistoryText(item);
            return true;
        case ItemType::RtfString:
        case ItemType::TextString: {
            CString sql;
            sql.Format(L"SELECT data FROM %s WHERE id=%i limit 1",
                       commonTable ? L"common" : L"dictionary", tree.GetItemId(item));
            text = db.ExecuteScalarText(sql);
            return true;
        }
        default:
            // Containers have no text, and an item of unknown kind must not paste anything.
            return true;
        }
    } catch (const CppSQLite3Exception& e) {
        AfxMessageBox(CString(L"Verbantine: Can't get item's string.\n Error # 22  - ") +
                          e.GetErrorMessage(),
                      MB_ICONERROR);
        text.Empty();
        return false;
    }
}

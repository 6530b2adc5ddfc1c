/*
 * Walks table common depth first and writes it as text, calling itself for each folder and passing
 * RTF through the plain-text control. Each level runs its own query, which stays open while the
 * levels below it are written. Exceptions are caught on the level where they arise, so a caller
 * above still gets a count and goes on.
 */
#include "store/text_export.h"

#include "framework/msgbox.h"
#include "kits/textfile.h"
#include "store/cppsqlite3.h"
#include "store/item_record.h"
#include "store/rtf_plain_text.h"

namespace {
const wchar_t kDumpError[] = L"Verbantine: Can't create dump tree tree.\n Error # 1  - ";
} // namespace

int DumpTree(CppSQLite3DB& db, CTextFileWrite& file, int pid) {
    int count = 0;
    try {
        CString sql;
        sql.Format(L"SELECT id, data, type, name FROM common WHERE pid=%i ORDER BY pos", pid);
        // The column numbers used below follow this SELECT: 0 id, 1 data, 2 type, 3 name.
        for (CppSQLite3Query q = db.ExecuteQuery(sql); !q.IsEof(); q.MoveNext()) {
            const CString name = q.GetText(3);
            if (static_cast<ItemType>(q.GetInt(2, 0)) == ItemType::Folder) {
                file.Write(L"----------  " + name + L"  -----------");
                file.WriteEndl();
                file.WriteEndl();
                // A folder listed below its own id would lead back here.
                const int id = q.GetInt(0, 0);
                if (id != pid)
                    count += DumpTree(db, file, id);
                file.WriteEndl();
            } else {
                CString text = q.GetText(1);
                if (static_cast<ItemType>(q.GetInt(2, 0)) == ItemType::RtfString)
                    text = RtfToPlainText(text);
                file.Write(L" * " + name + L":");
                file.WriteEndl();
                file.WriteEndl();
                file.Write(text);
                file.WriteEndl();
                file.WriteEndl();
                file.WriteEndl();
            }
            // Folders count too: one holding two strings adds 3, two from the call below it and
            // one here.
            ++count;
        }
    } catch (const CppSQLite3Exception& e) {
        AfxMessageBox(CString(kDumpError) + e.GetErrorMessage(), MB_ICONERROR);
    }
    return count;
}

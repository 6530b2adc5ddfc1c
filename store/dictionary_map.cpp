/*
 * Fills a map of named values from the dictionary tables, the common database first and the local
 * one after it, so that the order of reading decides which value wins.
 */
#include "store/dictionary_map.h"

#include "framework/msgbox.h"
#include "store/cppsqlite3.h"
#include "store/databases.h"

namespace {
void ReadDictionary(DictionaryMap& map, CppSQLite3DB& db, bool fromLocal) {
    for (CppSQLite3Query q = db.ExecuteQuery(L"SELECT name, data, type FROM dictionary");
         !q.IsEof(); q.MoveNext()) {
        // Finds an existing entry or creates one, and the fields are then overwritten: a common
        // "a" of 1 followed by a local "a" of 2 leaves 2, marked local.
        DictionaryEntry& entry = map[CString(q.GetText(0))];
        entry.data = q.GetText(1);
        entry.type = q.GetInt(2, 0);
        entry.fromLocal = fromLocal;
    }
}
} // namespace

void LoadDictionaryMap(DictionaryMap& map, CppSQLite3DB* local) {
    map.clear();
    try {
        // A database that could not be opened has had its message already.
        if (g_dbCommon.IsOpen())
            ReadDictionary(map, g_dbCommon, false);
        if (local && local->IsOpen())
            ReadDictionary(map, *local, true);
    } catch (const CppSQLite3Exception& e) {
        AfxMessageBox(CString(L"Verbantine: Can't create dictionary object.\n Error #126 - ") +
                          e.GetErrorMessage(),
                      MB_ICONERROR);
    }
}

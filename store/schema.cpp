/*
 * Keeps the SQL of both tables and runs it, turning database exceptions into a bool so that
 * callers need no handler of their own.
 */
#include "store/schema.h"

#include "framework/msgbox.h"
#include "store/cppsqlite3.h"

// The INSERT statements for this table name no columns, so they depend on these twelve columns and
// their order.
const wchar_t* const kCommonTableDefinition =
    L"CREATE TABLE IF NOT EXISTS common (id INTEGER PRIMARY KEY, pid INTEGER, pos INTEGER, "
    L"type integer, name TEXT, data TEXT, int1 INTEGER, int2 INTEGER, int3 INTEGER, "
    L"int4 INTEGER, t1 TEXT, t2 TEXT);";

const wchar_t* const kDictionaryTableDefinition =
    L"CREATE TABLE IF NOT EXISTS dictionary (id INTEGER PRIMARY KEY, pid INTEGER, pos INTEGER, "
    L"type integer, name TEXT, data TEXT, int1 INTEGER, int2 INTEGER, t1 TEXT, t2 TEXT);";

bool CreateTables(CppSQLite3DB& db) {
    bool created = true;
    try {
        db.ExecuteCommand(kCommonTableDefinition);
    } catch (CppSQLite3Exception& e) {
        CString text = L"Verbantine: Can't create the main table in the database.\n Error #2 - ";
        text += e.GetErrorMessage();
        AfxMessageBox(text, MB_ICONERROR);
        created = false;
    }
    // The result is dropped on purpose of the return value: only the main table decides what the
    // caller gets.
    CreateDictionaryTable(db);
    return created;
}

bool CreateDictionaryTable(CppSQLite3DB& db) {
    try {
        db.ExecuteCommand(kDictionaryTableDefinition);
    } catch (CppSQLite3Exception&) {
        return false;
    }
    return true;
}

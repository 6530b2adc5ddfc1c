// The two tables of a database file.
#pragma once

class CppSQLite3DB;

extern const wchar_t* const kCommonTableDefinition;
extern const wchar_t* const kDictionaryTableDefinition;

// Creates the tables that are missing. A failure of the main table is shown and gives false;
// the dictionary table is tried in any case.
bool CreateTables(CppSQLite3DB& db);
// Creates the dictionary table when it is missing; false on failure, which shows nothing.
bool CreateDictionaryTable(CppSQLite3DB& db);

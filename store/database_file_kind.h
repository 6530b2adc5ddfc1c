// What a file chosen as a database holds, looked at before the program switches to it or
// copies into it.
#pragma once

#include "framework/base.h"

enum class DatabaseFileKind {
    Missing,       // no such file: a new database may be made there
    Empty,         // a file of no bytes, which SQLite takes as a new database
    NotDatabase,   // bytes that are not an SQLite database
    NoTables,      // an SQLite database without any table
    HoldsDatabase, // an SQLite database with tables (or one that could not be read now)
};

// Looks at the file without changing it. A database that SQLite cannot read for another
// reason than its content (locked, no access) counts as holding one.
DatabaseFileKind InspectDatabaseFile(const wchar_t* path);

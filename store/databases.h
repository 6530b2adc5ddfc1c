// The two connections that live for the whole process.
#pragma once

#include "store/cppsqlite3.h"

// Open on the working copy of the common database.
extern CppSQLite3DB g_dbCommon;
// Open on the working copy of the local database; closed while the local database is off.
extern CppSQLite3DB g_dbLocal;

/*
 * Holds the two shared connections, both closed until Open is called.
 */
#include "store/databases.h"

CppSQLite3DB g_dbCommon;
CppSQLite3DB g_dbLocal;

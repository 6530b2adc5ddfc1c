// The text import format: keyword header lines "VNTreeItem [VNFolder] <level>", a name line,
// and for strings the text lines up to the next header.
#pragma once

#include "framework/cstring.h"

class CppSQLite3DB;

// Imports the text file that belongs to the database path (its last three characters replaced
// by ".txt") into table common. A missing text file imports nothing. Database errors throw
// CppSQLite3Exception with the import's transaction still open.
void ImportTxt(const CString& dbPath, CppSQLite3DB& db);

// Creates the tables of a database that has no table common yet and imports its text file.
void ConvertTxtIfNew(const CString& dbPath);

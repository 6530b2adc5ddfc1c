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

// What ConvertTxtForSwitch did.
enum class TxtConversion {
    Ready,     // the database has its table common: it had one, or the text was imported
    Failed,    // a database error, or the tables could not be made
    NoStrings, // the text file (missing, empty or in another format) gave no item
};

// For a switch to a text file: a database that has a table common is used as it is; otherwise
// the tables are made and the text file imported. When that fails or imports nothing, the
// database file is put back as it was (one that did not exist is deleted).
TxtConversion ConvertTxtForSwitch(const CString& dbPath);

// The export of table common as a text file for reading: folders as framed title lines,
// strings as " * name:" followed by their text (RTF strings as plain text).
#pragma once

class CppSQLite3DB;
class CTextFileWrite;

// Writes the rows below pid (0: the whole table) in position order, folders with their rows,
// and returns how many rows were written. A failure is shown; the rows of that level that
// follow it are left out, those of the levels above are still written.
int DumpTree(CppSQLite3DB& db, CTextFileWrite& file, int pid);

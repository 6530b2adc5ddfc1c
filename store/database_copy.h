// Copying the tables of one database file into another, keeping the row ids.
#pragma once

#include "framework/cstring.h"

// Replaces the tables common and dictionary of target by those of source, in one transaction
// on the target: on any failure the target keeps its old tables. A target that names the
// source file itself is refused, and so is a source without a table common (a missing source
// file is not created). Failures to open or prepare show their message unless quiet; a failure
// while the rows are copied is always shown. True when the copy was committed. The file is
// compacted only once most of it is free.
bool CopyDatabase(const wchar_t* source, const wchar_t* target, bool quiet);

// Whether two paths name one file: their full paths are equal ignoring case, or both exist and
// are the same file on the same volume (another path form, a short name, a link).
bool IsSameFile(const wchar_t* a, const wchar_t* b);

// The busy timeout of the copy's connections, 60000 ms unless changed; returns the previous
// value.
int SetDatabaseCopyBusyTimeout(int milliseconds);

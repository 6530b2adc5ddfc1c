// A consistent copy of a database file, taken while other connections may hold it open.
#pragma once

// Copies the database at source into target (replaced) through SQLite's online backup, so the
// copy never holds half of a transaction. A file that SQLite cannot read as a database is
// copied byte for byte. False when no copy could be made.
bool SnapshotDatabaseFile(const wchar_t* source, const wchar_t* target);

// The mark beside a working copy that it holds changes which have not reached its database: a
// small file "<working copy>.unsaved" holding the database's path. It is written and flushed
// when the first change goes into the copy and removed once a copy back has committed or the
// changes were given up, so a mark that outlives the program (a crash, a kill, a failed save at
// the end) tells the next start not to refresh that working copy.
#pragma once

#include "framework/cstring.h"

CString UnsavedMarkPath(const CString& workPath);
bool HasUnsavedMark(const CString& workPath);
// Writes the mark and flushes it to the disk; true when it is there.
bool WriteUnsavedMark(const CString& workPath, const CString& dbPath);
void RemoveUnsavedMark(const CString& workPath);

// The same for the working copy in use of the common (local false) or local database. While a
// database is used directly (caching off, its work path is the database itself) there is no
// working copy and nothing is marked.
bool MarkWorkCopyChanged(bool local);
bool WorkCopyHasUnsavedChanges(bool local);
void ForgetWorkCopyChanges(bool local);

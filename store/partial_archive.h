// A backup archive is written under a temporary name and gets its own name only when it is
// complete, so that a backup that was cut short leaves no archive that looks whole.
#pragma once

#include "framework/cstring.h"

// The temporary name of an archive while it is written: its name with ".part" after it.
CString PartialArchivePath(const CString& archive);

// Removes what backups cut short left in the folder ("Verbantine Backup *.zip.part").
void RemovePartialArchives(const CString& folder);

// Gives the written archive its own name; false (the temporary file removed) when it cannot.
bool CompletePartialArchive(const CString& partial, const CString& archive);

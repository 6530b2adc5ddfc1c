// Comparing file names as the file system does.
#pragma once

#include "framework/cstring.h"

// Whether two file names or paths are one name to the file system: the system's ordinal
// comparison without case, which folds every letter ("Äpfel.db" and "äpfel.db" are one
// name), not only A to Z as CString::CompareNoCase does.
bool FileNamesEqual(const CString& a, const CString& b);

// Comparing file names as the file system does.
#include "store/file_names.h"

#include <windows.h>

bool FileNamesEqual(const CString& a, const CString& b) {
    return CompareStringOrdinal(a, a.GetLength(), b, b.GetLength(), TRUE) == CSTR_EQUAL;
}

/*
 * Reads one value of an INI file into a CString.
 */
#include "settings/profile_text.h"

#include <vector>

CString ReadProfileText(const wchar_t* file, const wchar_t* section, const wchar_t* key,
                        const wchar_t* defaultValue, int bufferChars) {
    if (bufferChars < 1)
        bufferChars = 1;
    std::vector<wchar_t> buffer(static_cast<size_t>(bufferChars), L'\0');
    // The count n leaves out the terminator, so at most bufferChars - 1 characters come back; a
    // size of 1 yields an empty string.
    DWORD n = GetPrivateProfileStringW(section, key, defaultValue ? defaultValue : L"",
                                       buffer.data(), static_cast<DWORD>(bufferChars), file);
    return CString(buffer.data(), static_cast<int>(n));
}

// The one read of a text from an INI-style file (the settings file, the language files).
#pragma once

#include "framework/cstring.h"

// The value of key in section of file, read into a buffer of bufferChars characters (a longer
// value loses what does not fit, the terminator included), or defaultValue when the file, the
// section or the key is missing.
CString ReadProfileText(const wchar_t* file, const wchar_t* section, const wchar_t* key,
                        const wchar_t* defaultValue, int bufferChars);

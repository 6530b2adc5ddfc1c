// Key-by-key access to the settings file g_strSettingsFile (an INI file).
#pragma once

#include "framework/cstring.h"

// Texts are read into a buffer of this many characters (one less at most is returned).
constexpr int kSettingTextBuffer = 512;

int ReadSettingInt(const wchar_t* section, const wchar_t* key, int defaultValue);
bool ReadSettingFlag(const wchar_t* section, const wchar_t* key, bool defaultValue);
CString ReadSettingText(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue,
                        int bufferChars = kSettingTextBuffer);
// Numbers are written as decimal text, flags as "1" or "0"; false when the write failed.
bool WriteSettingInt(const wchar_t* section, const wchar_t* key, int value);
bool WriteSettingFlag(const wchar_t* section, const wchar_t* key, bool value);
bool WriteSettingText(const wchar_t* section, const wchar_t* key, const wchar_t* value);

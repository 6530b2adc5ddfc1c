/*
 * Maps typed reads and writes onto the Windows profile functions for g_strSettingsFile, which must
 * be set before any of them runs. Flags are read as integers, and both other writers hand their
 * text to WriteSettingText.
 */
#include "settings/settings_file.h"

#include "settings/globals.h"
#include "settings/profile_text.h"

int ReadSettingInt(const wchar_t* section, const wchar_t* key, int defaultValue) {
    return static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, g_strSettingsFile));
}

bool ReadSettingFlag(const wchar_t* section, const wchar_t* key, bool defaultValue) {
    return ReadSettingInt(section, key, defaultValue ? 1 : 0) != 0;
}

CString ReadSettingText(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue,
                        int bufferChars) {
    return ReadProfileText(g_strSettingsFile, section, key, defaultValue, bufferChars);
}

bool WriteSettingInt(const wchar_t* section, const wchar_t* key, int value) {
    CString text;
    text.Format(L"%d", value);
    return WriteSettingText(section, key, text);
}

bool WriteSettingFlag(const wchar_t* section, const wchar_t* key, bool value) {
    return WriteSettingText(section, key, value ? L"1" : L"0");
}

bool WriteSettingText(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    // Null becomes an empty text, because WritePrivateProfileStringW deletes the key when its
    // value is null. With L"" the key stays in the file.
    return WritePrivateProfileStringW(section, key, value ? value : L"", g_strSettingsFile) != 0;
}

#include "settings/settings_file.h"

#include "settings/globals.h"

#include <vector>

int ReadSettingInt(const wchar_t* section, const wchar_t* key, int defaultValue) {
    return static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, g_strSettingsFile));
}

bool ReadSettingFlag(const wchar_t* section, const wchar_t* key, bool defaultValue) {
    return ReadSettingInt(section, key, defaultValue ? 1 : 0) != 0;
}

CString ReadSettingText(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue,
                        int bufferChars) {
    if (bufferChars < 1)
        bufferChars = 1;
    std::vector<wchar_t> buffer(static_cast<size_t>(bufferChars), L'\0');
    DWORD n =
        GetPrivateProfileStringW(section, key, defaultValue ? defaultValue : L"", buffer.data(),
                                 static_cast<DWORD>(bufferChars), g_strSettingsFile);
    return CString(buffer.data(), static_cast<int>(n));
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
    return WritePrivateProfileStringW(section, key, value ? value : L"", g_strSettingsFile) != 0;
}

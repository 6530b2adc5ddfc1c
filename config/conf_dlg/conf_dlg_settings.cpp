/*
 * Maps each window setting to a section, a key, a default and a range, and reads or writes it
 * through the settings file helpers. The range is applied on reading; a write hands the number on
 * unchecked.
 */
#include "config/conf_dlg/conf_dlg_settings.h"

#include "shell/settings_file.h"

#include <climits>

namespace {

struct SettingKey {
    ConfDlgSetting setting;
    const wchar_t* section;
    const wchar_t* key;
    int defaultValue;
    int min;
    int max;
};

constexpr SettingKey kKeys[] = {
    {ConfDlgSetting::X, L"Main", L"ConfDlgX", 100, INT_MIN, INT_MAX},
    {ConfDlgSetting::Y, L"Main", L"ConfDlgY", 100, INT_MIN, INT_MAX},
    {ConfDlgSetting::Width, L"Main", L"ConfDlgWidth", 850, INT_MIN, INT_MAX},
    {ConfDlgSetting::Height, L"Main", L"ConfDlgHeight", 600, INT_MIN, INT_MAX},
    {ConfDlgSetting::Maximized, L"Main", L"ConfDlgMAXIMIZED", 0, INT_MIN, INT_MAX},
    {ConfDlgSetting::SplitterPos, L"Main", L"SplitterPos", 120, 120, 550},
    {ConfDlgSetting::View, L"Main", L"ViewLocalBD", 1, INT_MIN, INT_MAX},
    {ConfDlgSetting::CustomFont, L"Main", L"CustomFontInMainWnd", 0, INT_MIN, INT_MAX},
};

const SettingKey& Find(ConfDlgSetting setting) {
    for (const SettingKey& key : kKeys) {
        if (key.setting == setting)
            return key;
    }
    // A setting without a row in kKeys would share the entry of X, so a new enumerator needs its
    // own row.
    return kKeys[0];
}

} // namespace

int ReadConfDlgSetting(ConfDlgSetting setting) {
    const SettingKey& key = Find(setting);
    const int value = ReadSettingInt(key.section, key.key, key.defaultValue);
    // Falls back to the default, not to the nearest limit: a stored SplitterPos of 600 reads as
    // 120, not 550.
    return value < key.min || value > key.max ? key.defaultValue : value;
}

void WriteConfDlgSetting(ConfDlgSetting setting, int value) {
    const SettingKey& key = Find(setting);
    WriteSettingInt(key.section, key.key, value);
}

/*
 * Reads turn a setting's id into its section and key through the settings table, while the write
 * passes the id straight on.
 */
#include "stored_setting.h"

#include "settings/settings_file.h"

int StoredNumber(SettingId id, int missing) {
    const SettingDef& def = GetSettingDef(id);
    return ReadSettingInt(def.section, def.key, missing);
}

CString StoredText(SettingId id, const wchar_t* missing) {
    const SettingDef& def = GetSettingDef(id);
    return ReadSettingText(def.section, def.key, missing, def.bufferChars);
}

void StoreText(SettingId id, const wchar_t* text) {
    WriteSetting(id, text);
}

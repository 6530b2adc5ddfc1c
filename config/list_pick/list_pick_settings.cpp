/*
 * Passes the two separator settings to and from the settings table, swapping line breaks for a
 * visible marker on the way in and back on the way out.
 */
#include "config/list_pick/list_pick_settings.h"

#include "settings/settings_table.h"

namespace {
const wchar_t kStoredLineBreak[] = L"<CRLF>";
} // namespace

int ReadListSeparatorMode() {
    return ReadSettingNumber(SettingId::ListSeparatorMode);
}

void WriteListSeparatorMode(int mode) {
    WriteSetting(SettingId::ListSeparatorMode, mode);
}

CString ReadListSeparatorValue() {
    CString value = ReadSettingText(SettingId::ListSeparatorValue);
    value.Replace(kStoredLineBreak, L"\r\n");
    return value;
}

void WriteListSeparatorValue(const CString& separator) {
    CString stored = separator;
    // Works on the copy, as Replace changes its string in place.
    stored.Replace(L"\r\n", kStoredLineBreak);
    WriteSetting(SettingId::ListSeparatorValue, stored.GetString());
}

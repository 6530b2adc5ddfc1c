// A key of the settings table as the settings file holds it, for checks of what a dialog wrote.
#pragma once

#include "settings/settings_table.h"

// The stored number, or missing when the file lacks the key.
int StoredNumber(SettingId id, int missing = -1);
// The stored text as written (no line breaks restored), or missing when the file lacks it.
CString StoredText(SettingId id, const wchar_t* missing = L"none");
// Writes the text as it is, bypassing what a dialog would do to it.
void StoreText(SettingId id, const wchar_t* text);

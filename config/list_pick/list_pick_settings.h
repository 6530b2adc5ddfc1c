// The settings of the list-pick dialog: the separator mode and the "Other" separator (their
// keys in settings/settings_table.h).
#pragma once

#include "framework/cstring.h"

// 0 to 4; any other value checks no separator.
int ReadListSeparatorMode();
void WriteListSeparatorMode(int mode);
// The stored "Other" separator with its line breaks restored.
CString ReadListSeparatorValue();
// Stores the separator with each line break as "<CRLF>".
void WriteListSeparatorValue(const CString& separator);

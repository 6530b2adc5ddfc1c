// The settings of the list-pick dialog: one table of its keys in the settings file.
#pragma once

#include "framework/cstring.h"

struct ListPickIntSetting {
    const wchar_t* section;
    const wchar_t* key;
    int defaultValue;
};

struct ListPickTextSetting {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* defaultValue;
    int maxChars; // longest text kept
};

struct ListPickSettings {
    ListPickIntSetting separatorMode;
    ListPickTextSetting separatorValue;
};

// [Main] ListSeparatorMode (0 to 4; any other value checks no separator) and
// [Main] ListSeparatorValue (the "Other" separator, line breaks stored as "<CRLF>").
extern const ListPickSettings kListPickSettings;

int ReadListSeparatorMode();
void WriteListSeparatorMode(int mode);
// The stored "Other" separator with its line breaks restored.
CString ReadListSeparatorValue();
// Stores the separator with each line break as "<CRLF>".
void WriteListSeparatorValue(const CString& separator);

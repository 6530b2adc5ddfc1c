#include "config/list_pick/list_pick_settings.h"

#include "shell/settings_file.h"

const ListPickSettings kListPickSettings = {
    {L"Main", L"ListSeparatorMode", 0},
    {L"Main", L"ListSeparatorValue", L"12", 255},
};

namespace {
const wchar_t kStoredLineBreak[] = L"<CRLF>";
} // namespace

int ReadListSeparatorMode() {
    const ListPickIntSetting& s = kListPickSettings.separatorMode;
    return ReadSettingInt(s.section, s.key, s.defaultValue);
}

void WriteListSeparatorMode(int mode) {
    const ListPickIntSetting& s = kListPickSettings.separatorMode;
    WriteSettingInt(s.section, s.key, mode);
}

CString ReadListSeparatorValue() {
    const ListPickTextSetting& s = kListPickSettings.separatorValue;
    CString value = ReadSettingText(s.section, s.key, s.defaultValue, s.maxChars + 1);
    value.Replace(kStoredLineBreak, L"\r\n");
    return value;
}

void WriteListSeparatorValue(const CString& separator) {
    const ListPickTextSetting& s = kListPickSettings.separatorValue;
    CString stored = separator;
    stored.Replace(L"\r\n", kStoredLineBreak);
    WriteSettingText(s.section, s.key, stored);
}

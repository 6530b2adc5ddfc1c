/*
 * Turns a hot key's stored decimal text into a key code or a marker value for one that no key has.
 */
#include "shell/hotkey_setting.h"

#include <cwchar>

namespace {

constexpr long kLastKeyCode = 254;

} // namespace

WORD ReadHotKeyCode(SettingId id) {
    CString text = ReadSettingText(id);
    text.Trim();
    if (text.IsEmpty())
        return 0;
    wchar_t* end = nullptr;
    // An overflowing number comes back as LONG_MAX or LONG_MIN and fails the range check below;
    // "65x" stops at x.
    const long value = std::wcstol(text.GetString(), &end, 10);
    if (!end || *end != L'\0')
        return kUnusableHotKeyCode;
    if (value == 0)
        return 0;
    return value >= 1 && value <= kLastKeyCode ? static_cast<WORD>(value) : kUnusableHotKeyCode;
}

bool IsUsableHotKeyCode(WORD vk) {
    return vk >= 1 && vk <= kLastKeyCode;
}

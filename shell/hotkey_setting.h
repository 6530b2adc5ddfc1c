// The stored key code of a hot key, checked: a value that no key can have is a registration
// that fails (with its message), not a silent loss of the hot key.
#pragma once

#include "settings/settings_table.h"

#include <windows.h>

// What a stored key code that no key can have is read as: it never registers.
constexpr WORD kUnusableHotKeyCode = 0xFFFF;

// A hot key's code setting: 0 (no hot key) for 0 or an empty value, the code for 1 to 254,
// kUnusableHotKeyCode for any other number or a text that is not a number; the default when
// the key is missing.
WORD ReadHotKeyCode(SettingId id);

// A virtual-key code that RegisterHotKey can take.
bool IsUsableHotKeyCode(WORD vk);

#include "shell/hotkey_flags.h"

namespace {
// Keys the hot-key control marks as extended; it names them by their own keys only with the
// mark (else as the number pad's).
bool IsExtendedKey(WORD vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_DIVIDE:
        return true;
    default:
        return false;
    }
}
} // namespace

WORD MapHotKeyModifiers(WORD flags) {
    switch (flags) {
    case 1:
        return 4;
    case 4:
        return 1;
    case 3:
        return 6;
    case 6:
        return 3;
    default:
        return flags;
    }
}

void ReadHotKeyControl(const CHotKeyCtrl& control, WORD& modifiers, WORD& vk) {
    WORD controlFlags = 0;
    control.GetHotKey(vk, controlFlags);
    modifiers = MapHotKeyModifiers(controlFlags);
}

void ShowInHotKeyControl(CHotKeyCtrl& control, WORD modifiers, WORD vk) {
    control.SetHotKey(vk, MapHotKeyModifiers(modifiers), IsExtendedKey(vk));
}

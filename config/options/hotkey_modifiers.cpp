/*
 * Swaps the Shift and Alt bits of a modifier value by cases; 5 and 7 contain both bits and need no
 * case.
 */
#include "config/options/hotkey_modifiers.h"

#include <commctrl.h>

WORD TranslateHotKeyModifiers(WORD modifiers) {
    switch (modifiers) {
    case 1:
        return 4;
    case 4:
        return 1;
    case 3:
        return 6;
    case 6:
        return 3;
    default:
        return modifiers;
    }
}

WORD ControlToSystemModifiers(WORD controlModifiers) {
    // A control value of 9 loses the 8 and turns from 1 into 4.
    return TranslateHotKeyModifiers(static_cast<WORD>(controlModifiers & ~HOTKEYF_EXT));
}

/*
 * Checks the translation between the modifier bits of the hot key control and those of
 * RegisterHotKey, which give Shift and Alt opposite values.
 */
#include "config/options/hotkey_modifiers.h"

#include <commctrl.h>
#include <gtest/gtest.h>

TEST(HotKeyModifiers, ExchangesShiftAndAltOnly) {
    // Bits 1 and 4 trade places and 2 stays, so 3 becomes 6 and translating again restores 3.
    const struct {
        WORD in, out;
    } cases[] = {{0, 0}, {1, 4}, {2, 2}, {3, 6}, {4, 1}, {5, 5}, {6, 3}, {7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.out, TranslateHotKeyModifiers(c.in)) << c.in;
        EXPECT_EQ(c.in, TranslateHotKeyModifiers(c.out)) << c.in;
    }
}

// HOTKEYF_EXT and MOD_WIN are both 8.
TEST(HotKeyModifiers, ExtendedKeyFlagIsNeverTheWindowsKey) {
    // Ctrl+Right, Shift+Insert and Alt+Shift+Home as the control reports them.
    EXPECT_EQ(MOD_CONTROL, ControlToSystemModifiers(HOTKEYF_CONTROL | HOTKEYF_EXT));
    EXPECT_EQ(MOD_SHIFT, ControlToSystemModifiers(HOTKEYF_SHIFT | HOTKEYF_EXT));
    EXPECT_EQ(MOD_ALT | MOD_SHIFT,
              ControlToSystemModifiers(HOTKEYF_ALT | HOTKEYF_SHIFT | HOTKEYF_EXT));
    EXPECT_EQ(MOD_CONTROL | MOD_ALT, ControlToSystemModifiers(HOTKEYF_CONTROL | HOTKEYF_ALT));
}

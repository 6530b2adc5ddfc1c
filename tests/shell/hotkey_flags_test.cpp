// The translation of hot-key modifiers between the hot-key control and the system's call.
#include "shell/hotkey_flags.h"

#include <gtest/gtest.h>

#include <commctrl.h>

// Alt is 1 and Shift 4 for RegisterHotKey, but the other way round for the control; Ctrl is 2 in
// both. So 3, Alt with Ctrl, becomes 6, while 5 has both bits and stays. Values with bit 8 set
// pass unchanged. Mapping twice must give the first value, so one function serves both directions.
TEST(HotKeyFlags, AltAndShiftAreExchangedOnlyAloneOrWithCtrl) {
    const struct {
        WORD from;
        WORD to;
    } cases[] = {{0, 0}, {1, 4}, {2, 2}, {3, 6}, {4, 1},   {5, 5},
                 {6, 3}, {7, 7}, {8, 8}, {9, 9}, {12, 12}, {15, 15}};
    for (const auto& c : cases) {
        EXPECT_EQ(MapHotKeyModifiers(c.from), c.to) << c.from;
        EXPECT_EQ(MapHotKeyModifiers(MapHotKeyModifiers(c.from)), c.from) << c.from;
    }
}

TEST(HotKeyFlags, TheControlShowsAndGivesBackAHeldCombination) {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_HOTKEY_CLASS};
    // The window class of the control must be registered before CreateWindowExW can use it.
    InitCommonControlsEx(&icc);
    HWND window = CreateWindowExW(0, HOTKEY_CLASSW, L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CHotKeyCtrl control;
    control.Attach(window);
    const struct {
        WORD modifiers;
        WORD vk;
        bool extended; // how the control marks the key
    } cases[] = {{MOD_CONTROL, 'U', false},
                 {MOD_ALT | MOD_SHIFT, VK_F5, false},
                 {MOD_SHIFT, VK_RIGHT, true},
                 {MOD_CONTROL | MOD_ALT, VK_DELETE, true}};
    for (const auto& c : cases) {
        ShowInHotKeyControl(control, c.modifiers, c.vk);
        const LRESULT raw = control.SendMessage(HKM_GETHOTKEY);
        // The control keeps the modifiers in the high byte, with bit 8 marking an extended key
        // such as an arrow. To RegisterHotKey the same bit means the Windows key, so
        // ReadHotKeyControl must not return it.
        EXPECT_EQ((HIBYTE(LOWORD(raw)) & HOTKEYF_EXT) != 0, c.extended) << c.vk;
        WORD modifiers = 0, vk = 0;
        ReadHotKeyControl(control, modifiers, vk);
        EXPECT_EQ(modifiers, c.modifiers) << c.vk;
        EXPECT_EQ(vk, c.vk);
    }
    control.Detach();
    DestroyWindow(window);
}

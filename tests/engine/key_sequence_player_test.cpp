#include "engine/key_sequence_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One event as text: "D" / "U" and the hex code for a virtual key going down / up ("+x" when
// it carries the extended-key flag), "d" / "u" and four hex digits for a Unicode code unit.
// Anything unexpected in the record is written out so that it fails the comparison.
std::wstring Describe(const INPUT& input) {
    if (input.type != INPUT_KEYBOARD || input.ki.time != 0 || input.ki.dwExtraInfo != 0)
        return L"<bad record>";
    const KEYBDINPUT& ki = input.ki;
    bool up = (ki.dwFlags & KEYEVENTF_KEYUP) != 0;
    wchar_t text[32];
    if (ki.dwFlags & KEYEVENTF_UNICODE) {
        if (ki.wVk != 0 || (ki.dwFlags & ~(KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)) != 0)
            return L"<bad unicode event>";
        swprintf(text, 32, L"%c%04X", up ? L'u' : L'd', ki.wScan);
        return text;
    }
    if (ki.wScan != MapVirtualKeyW(ki.wVk, MAPVK_VK_TO_VSC))
        return L"<bad scan code>";
    if ((ki.dwFlags & ~(KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP)) != 0)
        return L"<bad flags>";
    swprintf(text, 32, L"%c%02X%ls", up ? L'U' : L'D', ki.wVk,
             (ki.dwFlags & KEYEVENTF_EXTENDEDKEY) ? L"+x" : L"");
    return text;
}

// Each step as its events separated by blanks and " @<ms>" for its wait ("@<ms>" alone for a
// step that only waits).
std::vector<std::wstring> Describe(const std::vector<KeyStep>& steps) {
    std::vector<std::wstring> out;
    for (const KeyStep& step : steps) {
        std::wstring line;
        for (const INPUT& input : step.events) {
            if (!line.empty())
                line += L' ';
            line += Describe(input);
        }
        if (step.waitMs) {
            if (!line.empty())
                line += L' ';
            line += L'@' + std::to_wstring(step.waitMs);
        }
        out.push_back(line.empty() ? L"@0" : line);
    }
    return out;
}

using Lines = std::vector<std::wstring>;

TEST(KeySequenceGrammarTest, BuildsTheEventsOfEachToken) {
    struct Case {
        const wchar_t* sequence;
        Lines steps;
    } cases[] = {
        // Modifiers: pressed in order, released in reverse after the key, in one call.
        {L"CTRL_SHIFT_END", {L"D11 D10 D23+x U23+x U10 U11 @25"}},
        {L"CTRL_A_B", {L"D11 D41 U41 U11 @25", L"D42 U42 @25"}},
        {L"RCTRL_RALT_UP", {L"DA3+x DA5+x D26+x U26+x UA5+x UA3+x @25"}},
        {L"WIN_LWIN_RWIN_E", {L"D5B+x D5B+x D5C+x D45 U45 U5C+x U5B+x U5B+x @25"}},
        {L"LCTRL_LALT_LSHIFT_RSHIFT_ALT_TAB",
         {L"DA2 DA4 DA0 DA1 D12 D09 U09 U12 UA1 UA0 UA4 UA2 @25"}},
        {L"SHIFT", {}},
        {L"A_SHIFT", {L"D41 U41 @25"}},
        // A wait neither sends nor drops the modifiers queued before it.
        {L"SHIFT_@100_A", {L"@100", L"D10 D41 U41 U10 @25"}},
        // Repeats.
        {L"TAB*3", {L"D09 U09 D09 U09 D09 U09 @25"}},
        {L"CTRL_A*2", {L"D11 D41 U41 D41 U41 U11 @25"}},
        {L"TAB*0", {L"D09 U09 @25"}},
        {L"TAB*", {L"D09 U09 @25"}},
        {L"TAB* 2X", {L"D09 U09 D09 U09 @25"}},
        {L"*3", {}},
        {L"^A*2", {L"d0041 u0041 d0041 u0041 @25"}},
        // One-character tokens are key codes; above 254 they are typed as Unicode.
        {L"A", {L"D41 U41 @25"}},
        {L"7", {L"D37 U37 @25"}},
        {L".", {L"D2E+x U2E+x @25"}},
        {L"#", {L"D23+x U23+x @25"}},
        {L"\x20AC", {L"d20AC u20AC @25"}},
        {L"^A", {L"d0041 u0041 @25"}},
        {L"^TAB", {L"d0009 u0009 @25"}},
        {L"^CTRL_A", {L"D11 D41 U41 U11 @25"}},
        {L"^", {}},
        // Numbered characters.
        {L"#8364", {L"d20AC u20AC @25"}},
        {L"#65", {L"d0041 u0041 @25"}},
        {L"#128512", {L"dD83D uD83D dDE00 uDE00 @25"}},
        {L"#1114111", {L"dDBFF uDBFF dDFFF uDFFF @25"}},
        {L"#1114112_A", {L"D41 U41 @25"}},
        {L"#0", {}},
        {L"#-5", {}},
        {L"#X", {}},
        // Waits.
        {L"TAB_@500_TAB", {L"D09 U09 @25", L"@500", L"D09 U09 @25"}},
        {L"@-5", {L"@0"}},
        {L"@X", {L"@0"}},
        // Key names.
        {L"ENTER", {L"D0D U0D @25"}},
        {L"BACKSPACE_ESCAPE_SPACE", {L"D08 U08 @25", L"D1B U1B @25", L"D20 U20 @25"}},
        {L"PAGEUP_PAGEDOWN_HOME", {L"D21+x U21+x @25", L"D22+x U22+x @25", L"D24+x U24+x @25"}},
        {L"LEFT_RIGHT_DOWN", {L"D25+x U25+x @25", L"D27+x U27+x @25", L"D28+x U28+x @25"}},
        {L"INSERT_APPS", {L"D2D+x U2D+x @25", L"D5D+x U5D+x @25"}},
        {L"EXECUTE_PRINTSCREEN_CAPSLOCK", {L"D2B U2B @25", L"D2C U2C @25", L"D14 U14 @25"}},
        {L"STARTMENU_RSTARTMENU_LSTARTMENU",
         {L"D5C+x U5C+x @25", L"D5C+x U5C+x @25", L"D5B+x U5B+x @25"}},
        {L"F1_F12", {L"D70 U70 @25", L"D7B U7B @25"}},
        {L"DELETE ", {L"D2E+x U2E+x @25"}},
        {L"DELETE", {L"D2E+x U2E+x @25"}},
        // Unknown names and empty tokens are skipped; a pending modifier survives them.
        {L"__TAB__", {L"D09 U09 @25"}},
        {L"CTRL_NOSUCHKEY_F13_A", {L"D11 D41 U41 U11 @25"}},
        {L"tab", {}},
        {L"", {}},
    };
    KeySequencePlayer player;
    for (const Case& c : cases)
        EXPECT_EQ(Describe(player.BuildSequence(c.sequence)), c.steps) << c.sequence;
}

TEST(KeySequenceGrammarTest, VirtualKeysCarryTheirScanCodes) {
    // The test display's keyboard is the US layout.
    KeySequencePlayer player;
    std::vector<KeyStep> steps = player.BuildSequence(L"CTRL_ENTER_A");
    ASSERT_EQ(steps.size(), 2u);
    ASSERT_EQ(steps[1].events.size(), 2u);
    EXPECT_EQ(steps[0].events[0].ki.wScan, 0x1D);
    EXPECT_EQ(steps[0].events[1].ki.wScan, 0x1C);
    EXPECT_EQ(steps[1].events[0].ki.wScan, 0x1E);
}

TEST(KeySequenceGrammarTest, NameTablesForTheBuilderDialog) {
    KeySequencePlayer player;
    const KeySequencePlayer::NameMap modifiers = {
        {L"ALT", 0x12},    {L"CTRL", 0x11}, {L"LALT", 0xA4},  {L"LCTRL", 0xA2},
        {L"LSHIFT", 0xA0}, {L"LWIN", 0x5B}, {L"RALT", 0xA5},  {L"RCTRL", 0xA3},
        {L"RSHIFT", 0xA1}, {L"RWIN", 0x5C}, {L"SHIFT", 0x10}, {L"WIN", 0x5B},
    };
    EXPECT_EQ(player.GetModifierNames(), modifiers);

    const KeySequencePlayer::NameMap& keys = player.GetKeyNames();
    EXPECT_EQ(keys.size(), 35u);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(keys.at(L"F" + std::to_wstring(i)), 0x6F + i);
    EXPECT_EQ(keys.at(L"DELETE "), 0x2E);
    EXPECT_EQ(keys.at(L"TAB"), 0x09);
    // Ascending order of code units: "F10" comes before "F2".
    std::vector<std::wstring> names;
    for (const auto& entry : keys)
        names.push_back(entry.first);
    EXPECT_LT(std::find(names.begin(), names.end(), L"F10"),
              std::find(names.begin(), names.end(), L"F2"));
}

TEST(TypeTextTest, OneCallPerCodeUnitAndCarriageReturnAsEnter) {
    struct Case {
        CString text;
        Lines steps;
    } cases[] = {
        {L"ab", {L"d0061 u0061", L"d0062 u0062"}},
        {L"\r\n", {L"D0D U0D", L"d000A u000A"}},
        {L"\t A", {L"d0009 u0009", L"d0020 u0020", L"d0041 u0041"}},
        {L"\x20AC\xD83D\xDE00", {L"d20AC u20AC", L"dD83D uD83D", L"dDE00 uDE00"}},
        {CString(L"a\0b", 3), {L"d0061 u0061"}},
        {L"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(BuildTypeTextSteps(c.text)), c.steps) << c.text.GetString();
}

TEST(PasteKeysTest, CtrlVOrShiftInsertAsFourSeparateCalls) {
    EXPECT_EQ(Describe(BuildPasteKeySteps(false)), (Lines{L"D11", L"D56", L"U56", L"U11"}));
    EXPECT_EQ(Describe(BuildPasteKeySteps(true)), (Lines{L"D10", L"D2D+x", L"U2D+x", L"U10"}));
}

} // namespace

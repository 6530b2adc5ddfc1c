/*
 * Checks the evaluators for formatted time, integer reading, random numbers and random list lines
 * against tables of inputs and results. The time tests share a fixture that fixes the clock and
 * puts the locale back, since both outlive a single test. The random evaluators are called with a
 * given draw, where the result is exact, and without one after srand, where only the set of
 * results is checked.
 */
#include "engine/macro_evaluators.h"
#include "settings/startup_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// Monday, 4 March 2024, 12:34:56 UTC: noon keeps the date in every time zone from -11 to +11.
constexpr int64_t kFixedTime = 1709555696;

int64_t FixedTime() {
    return kFixedTime;
}

// A null argument only queries the locale. The name is copied at once because a later _wsetlocale
// call may overwrite the returned string.
CString CurrentLocale() {
    const wchar_t* name = _wsetlocale(LC_ALL, nullptr);
    return name ? CString(name) : CString();
}

int g_invalidParameterCalls = 0;
void __cdecl CountInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned,
                                   uintptr_t) {
    ++g_invalidParameterCalls;
}

class ExTimeTest : public testing::Test {
protected:
    void SetUp() override {
        SetCurrentTimeSource(FixedTime);
        m_locale = CurrentLocale();
    }
    void TearDown() override {
        SetCurrentTimeSource(nullptr);
        _wsetlocale(LC_ALL, m_locale.GetString());
    }

    static CString Format(const CString& parameter, const CString& locale) {
        // FormatExTime overwrites its first argument with the result, so it works on a copy.
        CString text = parameter;
        FormatExTime(text, locale);
        return text;
    }

    CString m_locale;
};

// A # acts as % does in wcsftime, and ### before a letter as %#, so ###d drops the leading zero of
// 04. Offsets are summed first: +1d2D is 3 days and turns the 4th into 07. A number without d or D
// adds nothing. -30000 days lands about 82 years back, before 1970, and +400000 days about 1095
// years ahead, past the year 3000 where the C runtime's time conversion ends.
TEST_F(ExTimeTest, FormatsTheParameterLanguage) {
    const CString invalid = kInvalidExTime;
    struct Case {
        CString parameter;
        CString expected;
    } cases[] = {
        {L"#d.#m.#Y", L"04.03.2024"},
        {L"###d", L"4"},
        {L"##", L"%"},
        {L"\\#", L"#"},
        {L"!*!", L"#"},
        {L"Day \\#1: #A, #B", L"Day #1: Monday, March"},
        {L"#Y\\)#m", L"2024)03"},
        {L"###x", L"Monday, March 04, 2024"},
        {L"#j #y", L"064 24"},
        // Day offsets: every D ends a number; the prefix runs to the first ";".
        {L"+1d;#A", L"Tuesday"},
        {L"+1D;#d", L"05"},
        {L"+-1d;#d", L"03"},
        {L"+1d2D;#d", L"07"},
        {L"+10d2d;#d.#m", L"16.03"},
        {L"+ 2 d;#d", L"06"},
        {L"+5;#d", L"04"},
        {L"+x1d;#d", L"04"},
        {L"+366d;#d.#m.#Y", L"05.03.2025"},
        {L"+1d;+1d;#d", L"+1d;05"},
        // Failures.
        {L"+1d", invalid},
        {L"+1d;", invalid},
        {L"", invalid},
        {L"#", invalid},
        {L"#Q", invalid},
        {L"a #Q b", invalid},
        {L"+-30000d;#Y", invalid},
        {L"+400000d;#Y", invalid},
        {CString(L'a', 127), CString(L'a', 127)},
        {CString(L'a', 128), invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.parameter, L"C"), c.expected) << c.parameter.GetString();
}

// 31 years of four digits plus abc make 31 * 4 + 3 = 127 characters; a 32nd year makes 128. The
// longer parameter itself has only 64, so it is the output that is limited.
TEST_F(ExTimeTest, ResultMustFitIn127Characters) {
    CString fits;
    CString tooLong;
    for (int i = 0; i < 31; ++i)
        fits += L"#Y";
    tooLong = fits + L"#Y";
    EXPECT_EQ(Format(fits + L"abc", L"C").GetLength(), 127);
    EXPECT_EQ(Format(tooLong, L"C"), kInvalidExTime);
}

TEST_F(ExTimeTest, HoursAndMinutesAreLocalTime) {
    // The third field is the weekday, 1 for Monday. This is kFixedTime in UTC, converted with the
    // active time zone so that the test holds in other zones too.
    SYSTEMTIME utc = {2024, 3, 1, 4, 12, 34, 56, 0};
    SYSTEMTIME local = {};
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
    wchar_t expected[16];
    swprintf(expected, 16, L"%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond);
    EXPECT_EQ(Format(L"#H:#M:#S", L"C"), expected);
}

TEST_F(ExTimeTest, NamedLocaleIsUsedAndTheProgramLocaleRestored) {
    // French differs from both German and the C locale, so each weekday name shows which locale
    // was in force.
    ASSERT_NE(_wsetlocale(LC_ALL, L"French_France"), nullptr);
    const CString before = CurrentLocale();

    EXPECT_EQ(Format(L"#A #B", L"German_Germany"), L"Montag M\x00E4rz");
    EXPECT_EQ(CurrentLocale(), before);
    // An unknown name leaves the program's own locale in force.
    EXPECT_EQ(Format(L"#A", L"No_Such_Locale"), L"lundi");
    EXPECT_EQ(CurrentLocale(), before);
    EXPECT_EQ(Format(L"#Q", L"German_Germany"), kInvalidExTime);
    EXPECT_EQ(CurrentLocale(), before);
}

TEST_F(ExTimeTest, EmptyLocaleNameGivesTheUsersLanguage) {
    wchar_t monday[80] = {};
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1, monday, 80), 0);
    const CString before = CurrentLocale();
    EXPECT_EQ(Format(L"#A", L""), monday);
    EXPECT_EQ(CurrentLocale(), before);
}

TEST_F(ExTimeTest, RejectedConversionLeavesTheCallersHandlerInPlace) {
    // The C runtime reports a bad conversion such as #Q to the invalid parameter handler, yet the
    // caller's handler must neither be called nor stay replaced. The checks are EXPECT, so the
    // previous handler is put back even when one fails.
    _invalid_parameter_handler previous = _set_invalid_parameter_handler(CountInvalidParameter);
    g_invalidParameterCalls = 0;
    EXPECT_EQ(Format(L"#Q", L"C"), kInvalidExTime);
    EXPECT_EQ(g_invalidParameterCalls, 0);
    EXPECT_EQ(_get_invalid_parameter_handler(), &CountInvalidParameter);
    _set_invalid_parameter_handler(previous);
}

// Leading white space is skipped, one sign is taken and reading stops at the first non-digit, so
// "- 5" gives 0. Values beyond int are clamped, not wrapped.
TEST(ReadCIntegerTest, ReadsLikeWtoi) {
    struct Case {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"42", 42},
        {L" \t\r\n42x", 42},
        {L"-7", -7},
        {L"+5", 5},
        {L"abc", 0},
        {L"", 0},
        {L"- 5", 0},
        {L"2147483647", INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"99999999999", INT_MAX},
        {L"-99999999999", INT_MIN},
        {L"1 2", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadCInteger(c.text), c.value) << c.text;
    EXPECT_EQ(ReadCInteger(nullptr), 0);
}

// The expected values follow low + draw * n / 32768, rounded down, where n = high - low + 1,
// capped at 32768. For 1,6 the draw 5461 gives 32766 / 32768 = 0 and so 1; 5462 gives 32772 /
// 32768 = 1 and so 2. A range whose n exceeds INT_MAX is refused, as 0,2147483647 with its
// 2147483648 numbers.
TEST(RandomNumberTest, MapsTheDrawOntoTheRange) {
    const CString invalid = kInvalidRandomNumber;
    struct Case {
        const wchar_t* argument;
        int draw;
        CString expected;
    } cases[] = {
        {L"5,5", 0, L"5"},
        {L"5,5", 32767, L"5"},
        {L" 1 , 6 ", 0, L"1"},
        {L"1,6", 5461, L"1"},
        {L"1,6", 5462, L"2"},
        {L"1,6", 32767, L"6"},
        {L"-10,-5", 0, L"-10"},
        {L"-10,-5", 32767, L"-5"},
        {L"+3,  +3", 9, L"3"},
        {L"1,6,9", 32767, L"6"},
        {L"a,b", 1234, L"0"},
        // Up to 32768 numbers every one can come out; wider ranges give x to x + 32767.
        {L"0,32767", 12345, L"12345"},
        {L"0,32767", 32767, L"32767"},
        {L"0,32768", 32767, L"32767"},
        // Bounds at the ends of the int range.
        {L"2147483647,2147483647", 32767, L"2147483647"},
        {L"-2147483648,-2147483648", 0, L"-2147483648"},
        {L"2147483646,2147483647", 0, L"2147483646"},
        {L"2147483646,2147483647", 32767, L"2147483647"},
        {L"-2147483648,-2147483647", 32767, L"-2147483647"},
        {L"0,2147483646", 32767, L"32767"},
        {L"-2147483648,2147483647", 100, invalid},
        {L"0,2147483647", 100, invalid},
        {L"-1,2147483646", 100, invalid},
        // Bad arguments.
        {L"6,1", 0, invalid},
        {L"5", 0, invalid},
        {L"", 0, invalid},
        {L"99999999999,1", 0, invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateRandomNumber(c.argument, c.draw), c.expected)
            << c.argument << " draw " << c.draw;
}

TEST(RandomNumberTest, RandDrawsStayInTheRangeAndReachEveryNumber) {
    // The fixed seed makes the run repeatable; 3000 draws over 6 numbers leave practically no
    // chance of missing one.
    srand(7);
    std::set<std::wstring> seen;
    for (int i = 0; i < 3000; ++i) {
        CString value = EvaluateRandomNumber(L"-3,2");
        int n = _wtoi(value);
        ASSERT_TRUE(n >= -3 && n <= 2) << value.GetString();
        seen.insert(value.str());
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(EvaluateRandomNumber(L"-2147483648,2147483647"), kInvalidRandomNumber);
}

// Both characters end a line and empty lines are dropped, so a \r\n pair adds no line of its own.
// A line of spaces is kept.
TEST(RandomLineTest, SplitsAtEachCarriageReturnAndLineFeed) {
    using Lines = std::vector<CString>;
    struct Case {
        const wchar_t* text;
        Lines lines;
    } cases[] = {
        {L"a\r\nb", {L"a", L"b"}}, {L"a\n\nb", {L"a", L"b"}}, {L"a\rb\nc", {L"a", L"b", L"c"}},
        {L"\r\na\r\n", {L"a"}},    {L"\r\n\r\n", {}},         {L"", {}},
        {L" \r\n", {L" "}},        {L"  ", {L"  "}},          {L"one line", {L"one line"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitListLines(c.text), c.lines) << c.text;
}

// With three lines, 10922 * 3 = 32766 is still below 32768 and picks the first, while 10923 * 3 =
// 32769 picks the second. Without lines the result is empty.
TEST(RandomLineTest, DrawPicksAmongTheLines) {
    struct Case {
        const wchar_t* text;
        int draw;
        const wchar_t* line;
    } cases[] = {
        {L"a\r\nb\r\nc", 0, L"a"},       {L"a\r\nb\r\nc", 10922, L"a"},
        {L"a\r\nb\r\nc", 10923, L"b"},   {L"a\r\nb\r\nc", 32767, L"c"},
        {L"\r\n\r\n", 5, L""},           {L"", 0, L""},
        {L"\r\n   \r\n", 32767, L"   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickRandomLine(c.text, c.draw), c.line) << c.text << " draw " << c.draw;
}

TEST(RandomLineTest, RandNeverPicksTheEmptyLine) {
    srand(11);
    std::set<std::wstring> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(PickRandomLine(L"one\r\n\r\ntwo").str());
    EXPECT_EQ(seen, (std::set<std::wstring>{L"one", L"two"}));
    EXPECT_EQ(PickRandomLine(L"\n\r\n"), L"");
}

} // namespace

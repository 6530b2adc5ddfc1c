/*
 * Exercises CString through its public calls: substrings and searches out of range, replacement,
 * formatting, lower-casing, buffer access, trimming and UTF-8 conversion. Each test builds its own
 * strings, so the order of the tests does not matter.
 */
#include "framework/cstring.h"

#include <gtest/gtest.h>
#include <type_traits>

static_assert(!std::is_constructible_v<CString, int>, "CString(int) must not compile");

TEST(CStringTest, EmptyAndSubstringsOutOfRange) {
    CString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.Left(5), L"");
    EXPECT_EQ(empty.Mid(3), L"");
    CString s(L"abcdef");
    EXPECT_EQ(s.Left(2), L"ab");
    EXPECT_EQ(s.Left(99), L"abcdef");
    EXPECT_EQ(s.Mid(4), L"ef");
    // A negative start counts as 0 and leaves the length alone, so this yields the first two
    // characters.
    EXPECT_EQ(s.Mid(-3, 2), L"ab");
    EXPECT_EQ(s.Mid(2, 99), L"cdef");
    EXPECT_EQ(s.Right(2), L"ef");
    EXPECT_EQ(s.Right(0), L"");
    EXPECT_EQ(s.Find(L'z'), -1);
    EXPECT_EQ(s.Find(L"cd", 1), 2);
    EXPECT_EQ(s.Find(L"cd", 99), -1);
}

TEST(CStringTest, ReplaceCountsAndHandlesQuotes) {
    CString s(L"it's Bob's");
    EXPECT_EQ(s.Replace(L"'", L"''"), 2);
    EXPECT_EQ(s, L"it''s Bob''s");
    CString overlap(L"aaaa");
    // The search goes on behind each replacement: matches at 0 and 2 give "aa", which is not
    // searched again.
    EXPECT_EQ(overlap.Replace(L"aa", L"a"), 2);
    EXPECT_EQ(overlap, L"aa");
    EXPECT_EQ(overlap.Replace(L"", L"x"), 0);
}

TEST(CStringTest, FormatOfLongTextIsWhole) {
    std::wstring big(100000, L'x');
    CString s;
    s.Format(L"[%s]-%d", big.c_str(), 42);
    // The 5 are the two brackets, the dash and the digits of 42.
    ASSERT_EQ(s.GetLength(), 100000 + 5);
    EXPECT_EQ(s.Right(4), L"]-42");
    s.AppendFormat(L"%05d", 7);
    EXPECT_EQ(s.Right(5), L"00007");
}

TEST(CStringTest, LowerCaseIsUnicodeAware) {
    CString s(L"\x00C4RGER \x0416");
    s.MakeLower();
    EXPECT_EQ(s, L"\x00E4rger \x0436");
}

TEST(CStringTest, BufferRoundTripAndTrim) {
    CString s;
    wchar_t* p = s.GetBuffer(10);
    wcscpy(p, L"  hi \t");
    // The length is taken from the terminator: 2 blanks, "hi", a blank and a tab make 6.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s.Trim(), L"hi");
    CString u = CString::FromUtf8("\xC3\xA4-\xE2\x80\xA6");
    EXPECT_EQ(u, L"\x00E4-\x2026");
    EXPECT_EQ(u.ToUtf8(), "\xC3\xA4-\xE2\x80\xA6");
}

// The values of the date, random-number and random-line macros.
#pragma once

#include "framework/cstring.h"

#include <vector>

// Reads a decimal integer the way _wtoi does: leading white space, an optional sign, digits up
// to the first other character, 0 without digits. Values beyond the int range give INT_MIN or
// INT_MAX.
int ReadCInteger(const wchar_t* text);

// The result of a date parameter that cannot be formatted.
constexpr const wchar_t kInvalidExTime[] = L" <Invalid ExTime(...) parameter> ";
// The result of bad %RandomNumber()% bounds.
constexpr const wchar_t kInvalidRandomNumber[] = L"Invalid %RandomNumber(x,y)% parameters";

// Formats the current local time (CurrentUnixTime) by an ExTime parameter, in place: "#" stands
// for "%", "###" for "%#", "\#" for "#", "\)" for ")", and a leading "+<n>D...;" moves the date
// by whole days. The conversions run under the C-runtime locale named by locale (empty: the
// user's default); the program's locale is the same afterwards. A parameter that formats to
// nothing, to 128 characters or more, or holds a conversion the runtime rejects, becomes
// kInvalidExTime.
void FormatExTime(CString& parameter, const CString& locale);

// A random integer from x to y for the argument "x,y", drawn with rand(); kInvalidRandomNumber
// without a comma, when x > y, or when the range holds more numbers than an int.
CString EvaluateRandomNumber(const CString& argument);
// The same with a given draw (0 to 32767) in place of rand().
CString EvaluateRandomNumber(const CString& argument, int draw);

// The lines of a list argument: the pieces between CR and LF characters, without the empty
// ones.
std::vector<CString> SplitListLines(const CString& text);

// One line of the argument, drawn with rand(); empty when it has no line.
CString PickRandomLine(const CString& argument);
// The same with a given draw (0 to 32767) in place of rand().
CString PickRandomLine(const CString& argument, int draw);

// Value macros: "%Name(argument)%" tokens replaced by text before a string leaves the program.
// The scanning is shared by the plain-string and the rich-edit variant (see MacroText); the
// values come from callbacks that CSelDlg supplies.
#pragma once

#include "engine/macro_text.h"

#include <functional>
#include <string_view>

// Texts written in place of a macro whose value cannot be had.
constexpr wchar_t kDictionaryKeyError[] = L"ERROR_DICTIONARY_KEY";
constexpr wchar_t kEnvironmentVariableError[] = L"ERROR_ENVIRONMENT VARIABLE";
// A macro nested too deeply (a value that holds its own macro) or one too many nested
// expansions in one call.
constexpr wchar_t kMacroRecursionError[] = L"ERROR_MACRO_RECURSION";

constexpr wchar_t kMacroTerminator[] = L")%";

// Prefixes of the value macros with a free argument, in their order of expansion; the two
// clipboard kinds come between the sixth and the last.
constexpr wchar_t kDictionaryPrefix[] = L"%Dictionary(";
constexpr wchar_t kEnvPrefix[] = L"%Env(";
constexpr wchar_t kExTimePrefix[] = L"%ExTime(";
constexpr wchar_t kRemarkPrefix[] = L"%Remark(";
constexpr wchar_t kListPrefix[] = L"%List(";
constexpr wchar_t kRandomFromListPrefix[] = L"%RandomFromList(";
constexpr wchar_t kRandomNumberPrefix[] = L"%RandomNumber(";

// The clipboard tokens: the clipboard before the paste, and the n-th newest history entry.
constexpr wchar_t kClipTextToken[] = L"%ClipAsPlainText()%";
constexpr int kClipHistoryTokenCount = 5;
// "%ClipAsPlainText(n)%" for n 1 to 5.
CString ClipHistoryToken(int n);

// Macros found inside a value are nested one level deeper than the macro it replaced. A
// macro at this depth is not evaluated: kMacroRecursionError takes its place.
constexpr int kMaxMacroDepth = 32;
// At most this many nested macros (depth 1 and more) are evaluated in one expansion; further
// nested macros become kMacroRecursionError. Macros written in the text itself do not count.
constexpr int kMaxNestedExpansions = 10000;

struct MacroBudget {
    int nested = 0;
};

// Finds the first complete macro of prefix at or behind from: start is the prefix's "%", end
// lies behind the terminating ")%" (the first one that no backslash precedes), argument is the
// text between. False when there is none; start is then -1 when the prefix itself is missing.
bool FindMacro(MacroText& text, std::wstring_view prefix, long from, long& start, long& end,
               CString& argument);

// Computes the value of one macro from its argument (literals already decoded). False ends the
// whole expansion at once (a list pick that was not confirmed).
using MacroEvaluator = std::function<bool(const CString& argument, MacroValue& value)>;

// Replaces every complete macro of prefix, each time the first one left, until none is left;
// macros inside a value are found as well. Each search starts where the text last changed,
// which finds the same macro as a search from the beginning. Plain values are stored with
// EscapeLiteralMarks, literal values encoded. False when evaluate ended the expansion; the text
// then keeps the replacements made so far.
bool ExpandMacroKind(MacroText& text, std::wstring_view prefix, const MacroEvaluator& evaluate,
                     MacroBudget& budget);

// The value of a %List()% macro: without interaction a random line, else the text that
// runDialog leaves in its argument when it returns IDOK; "\)%" becomes ")%" in either. False
// when runDialog returns anything but IDOK.
bool ListMacroValue(const CString& argument, bool noInteraction,
                    const std::function<int(CString& text)>& runDialog, CString& value);
// The value of a %RandomFromList()% macro.
CString RandomFromListValue(const CString& argument);

// ---- Literals ----
//
// Text from outside the program (the clipboard and the clipboard history) is carried through
// the rest of the expansion and the action-macro split as a literal: enclosed in
// kLiteralOpen .. kLiteralClose with "%", ")" and the mark characters replaced, so no macro can
// start, end or be split off inside it. DecodeLiterals gives the text back; it runs on every
// macro argument and on every segment and macro name that the split hands on. The marks are
// Unicode noncharacters; a kLiteralOpen that was already in a string is escaped first.

constexpr wchar_t kLiteralOpen = 0xFDD0;
constexpr wchar_t kLiteralClose = 0xFDD1;
constexpr wchar_t kLiteralPercent = 0xFDD2;
constexpr wchar_t kLiteralParen = 0xFDD3;
// Followed by 'A' to 'E': the mark kLiteralOpen + 0 to 4 itself.
constexpr wchar_t kLiteralEscape = 0xFDD4;

// The literal form of a text; empty for an empty text.
CString EncodeLiteral(const CString& text);
// Turns each kLiteralOpen of a text that holds no literal yet into the literal of that
// character, so that decoding gives it back.
void EscapeLiteralMarks(CString& text);
// The text with every literal replaced by what it encodes.
CString DecodeLiterals(const CString& text);
// Whether the text holds a literal to decode.
inline bool HasLiteralMarks(const CString& text) {
    return text.Find(kLiteralOpen) >= 0;
}

// Value macros in plain strings and in the hidden rich edit, the nesting bound, and the scan
// against a model that searches from the beginning after every replacement.
#include "engine/macro_evaluators.h"
#include "engine/value_macros.h"
#include "macro_fixture.h"

#include <richedit.h>

#include <optional>
#include <stdexcept>
#include <random>
#include <string>

namespace {

// Runs macro texts through the expansion code and compares the result with a fixed answer or with
// a second, simpler implementation. The table tests go through the fixture: Expand handles plain
// strings, while LoadRtf, ExpandValueMacrosRtf and RichText do the same in the rich edit control.
// Other tests call ListMacroValue, ExpandMacroKind and the literal functions directly, with
// lambdas in place of the dialog or the evaluator. The random tests build a dictionary and a text
// from macro fragments, give both to ModelExpand and ExpandMacroKind, and compare the results.
const wchar_t kRtfBold[] = L"{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0 {\\b strong}}";

// Holds the dictionary entries and environment variables that the tables below refer to.
// GoogleTest builds a new fixture for each test, so entries a test adds come on top of these.
class ValueMacroTest : public MacroTest {
protected:
    // The values are chosen for how they combine. "envref" and "time" hold macros of other kinds,
    // VB_MACRO_DICT points back from the environment to the dictionary, and "tail" and "paren" are
    // fragments that become a macro only together with the text around them.
    ValueMacroTest() {
        AddText(L"name", L"Bob");
        AddText(L"greeting", L"Hello %Dictionary(name)%");
        AddText(L"envref", L"%Env(VB_MACRO_A)%");
        AddText(L"time", L"[%ExTime(x\\)y)%]");
        AddText(L"tail", L"tionary(name");
        AddText(L"paren", L")");
        AddRtf(L"rtf", kRtfBold);
        SetEnv(L"VB_MACRO_A", L"alpha");
        SetEnv(L"VB_MACRO_DICT", L"%Dictionary(name)%");
        // The backslash belongs to the variable's real name: %Env(...)% looks up its argument
        // without undoing "\)", so only a name spelled this way can be found.
        SetEnv(L"A\\)%B", L"escaped");
    }
};

// Holds bare pointers, so a string used in a table has to outlive the table.
struct Case {
    const wchar_t* in;
    const wchar_t* out;
};

TEST_F(ValueMacroTest, PlainStringsExpandKindByKind) {
    // A named CString keeps the text alive for as long as the pointers in cases are used.
    const CString invalidNumber = kInvalidRandomNumber;
    const Case cases[] = {
        {L"", L""},
        {L"no macros here", L"no macros here"},
        {L"100% sure, 50%", L"100% sure, 50%"},
        // Dictionary: exact keys, exact prefix, no trimming.
        {L"%Dictionary(name)%", L"Bob"},
        {L"%Dictionary(Name)%", L"ERROR_DICTIONARY_KEY"},
        {L"%Dictionary( name)%", L"ERROR_DICTIONARY_KEY"},
        {L"%dictionary(name)%", L"%dictionary(name)%"},
        {L"%DICTIONARY(name)%", L"%DICTIONARY(name)%"},
        {L"%Dictionary(name)% and %Dictionary(name)%", L"Bob and Bob"},
        {L"%Dictionary(greeting)%!", L"Hello Bob!"},
        {L"%Dictionary(rtf)%", L"strong"},
        // A value holding a later kind is expanded; an earlier kind stays as written.
        {L"%Dictionary(envref)%", L"alpha"},
        {L"%Dictionary(time)%", L"[x)y]"},
        {L"%Env(VB_MACRO_DICT)%", L"%Dictionary(name)%"},
        // Environment: the escape stays in the name.
        {L"%Env(VB_MACRO_A)%", L"alpha"},
        {L"%Env(VB_MACRO_UNSET_1)%", L"ERROR_ENVIRONMENT VARIABLE"},
        {L"%Env(A\\)%B)%", L"escaped"},
        {L"%Env(VB_MACRO_A and %Env(VB_MACRO_A)%", L"ERROR_ENVIRONMENT VARIABLE"},
        // Date: the formatter undoes "\)".
        {L"%ExTime(x\\)y)%", L"x)y"},
        {L"%ExTime(plain)%", L"plain"},
        // Remarks vanish, across lines too.
        {L"a%Remark(note\r\nmore)%b", L"ab"},
        {L"%Remark(a)%%Remark(b)%x", L"x"},
        // Lists without interaction; "\)%" becomes ")%".
        {L"[%List()%]", L"[]"},
        {L"%List(only)%", L"only"},
        {L"%List(a\\)%b)%", L"a)%b"},
        {L"%RandomFromList(\r\n\r\nline\r\n)%", L"line"},
        {L"%RandomFromList(x\\)%)%", L"x)%"},
        {L"%RandomFromList()%", L""},
        // Random numbers.
        {L"%RandomNumber(5,5)%", L"5"},
        {L"%RandomNumber( -3 , -3 )%", L"-3"},
        {L"%RandomNumber(6,1)%", invalidNumber},
        {L"%RandomNumber(5)%", invalidNumber},
        // Incomplete macros stay and end their kind.
        {L"%Env(VB_MACRO_A", L"%Env(VB_MACRO_A"},
        {L"%Env(VB_MACRO_A\\)%", L"%Env(VB_MACRO_A\\)%"},
        {L"%Env(VB_MACRO_A\\)% %Dictionary(name)%", L"%Env(VB_MACRO_A\\)% Bob"},
        // A prefix or a terminator that a value completes.
        {L"%Dic%Dictionary(tail)%)%", L"Bob"},
        {L"%Env(VB_MACRO_A%Dictionary(paren)%%", L"alpha"},
        // Clipboard tokens that are no tokens.
        {L"%ClipAsPlainText(6)%", L"%ClipAsPlainText(6)%"},
        {L"%ClipAsPlainText( 1)%", L"%ClipAsPlainText( 1)%"},
        {L"%ClipAsPlainText(0)%", L"%ClipAsPlainText(0)%"},
    };
    for (const Case& c : cases) {
        // Starts as false, so the check for true below passes only if Expand sets it.
        bool result = false;
        // Expand may return text whose macro characters are still encoded, as the next test shows
        // for the random number error. The comparison is therefore made on the decoded form.
        EXPECT_EQ(DecodeLiterals(Expand(c.in, true, &result)), c.out) << CString(c.in).ToUtf8();
        EXPECT_TRUE(result) << CString(c.in).ToUtf8();
    }
}

TEST_F(ValueMacroTest, RandomNumberErrorTextIsNotSearchedAgain) {
    // The error text holds "%RandomNumber(x,y)%", which read as a macro would give "0".
    const CString expanded = Expand(L"%RandomNumber(9,1)%");
    // The raw result must not contain the prefix, while the flattened result below shows the error
    // text in full. The characters are hidden from the search, not lost.
    EXPECT_LT(expanded.Find(L"%RandomNumber("), 0);
    EXPECT_EQ(ExpandAndFlatten(L"[%RandomNumber(9,1)%]"),
              CString(L"[") + kInvalidRandomNumber + L"]");
}

TEST_F(ValueMacroTest, RandomPicksComeFromTheArgumentsLines) {
    // A fixed seed makes picks drawn from rand the same on each run.
    srand(7);
    for (int i = 0; i < 40; ++i) {
        // Covers both line endings, "\r\n" and "\n". The empty line between "one" and "two" must
        // never be picked, so no result may start with "|".
        const CString picked = Expand(L"%List(one\r\n\r\ntwo)%|%RandomFromList(three\nfour)%");
        EXPECT_TRUE(picked == L"one|three" || picked == L"one|four" || picked == L"two|three" ||
                    picked == L"two|four")
            << picked.ToUtf8();
        // _wtoi gives 0 for text that does not start with a number, so a macro left unexpanded
        // fails the lower limit instead of passing unnoticed.
        const int number = _wtoi(Expand(L"%RandomNumber(1,3)%"));
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 3);
    }
}

TEST_F(ValueMacroTest, DateMacroFormatsTheCurrentTime) {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    CString year;
    year.Format(L"%d", now.wYear);
    EXPECT_EQ(Expand(L"%ExTime(#Y)%"), year);
    // An empty date format gives an error text, unlike %List()%, which expands to an empty string.
    EXPECT_EQ(Expand(L"%ExTime()%"), kInvalidExTime);
}

TEST_F(ValueMacroTest, InteractiveListWithoutItsDialogAbandonsTheExpansion) {
    // No list-pick dialog is installed in this test program: RunListDialog gives -1.
    bool result = true;
    // Dictionary macros are expanded before lists, so "Bob" is already in place when the first
    // list fails. The failure ends the whole run, which is why %List(c)% also stays, although it
    // has only one line to choose from.
    const CString text = Expand(L"%Dictionary(name)% %List(a\r\nb)% %List(c)%", false, &result);
    EXPECT_FALSE(result);
    EXPECT_EQ(text, L"Bob %List(a\r\nb)% %List(c)%") << "the text keeps the replacements so far";

    // Without interaction the same string expands.
    result = false;
    const CString quiet = Expand(L"%List(c)%", true, &result);
    EXPECT_TRUE(result);
    EXPECT_EQ(quiet, L"c");
}

TEST(ListMacroValueTest, DialogResultDecides) {
    // A null value marks the cases that end without a choice; the output string is not checked for
    // them.
    struct DialogCase {
        int result;
        const wchar_t* chosen;
        bool expanded;
        const wchar_t* value;
    } cases[] = {
        {IDOK, L"picked \\)% line", true, L"picked )% line"},
        {IDOK, L"", true, L""},
        {IDCANCEL, L"ignored", false, nullptr},
        {-1, L"ignored", false, nullptr},
    };
    for (const DialogCase& c : cases) {
        CString shown;
        CString value;
        const bool expanded = ListMacroValue(
            L"a\r\nb", false,
            [&](CString& text) {
                // The same reference carries the argument in and the choice out, so the argument
                // is copied before the choice overwrites it. The escape in "picked \)% line" is
                // undone after the dialog returns, since the expected value has lost its
                // backslash.
                shown = text;
                if (c.result == IDOK)
                    text = c.chosen;
                return c.result;
            },
            value);
        EXPECT_EQ(shown, L"a\r\nb") << "the dialog gets the argument";
        EXPECT_EQ(expanded, c.expanded) << c.result;
        if (c.value) {
            EXPECT_EQ(value, c.value);
        }
    }
    // Without interaction the dialog is never asked.
    CString value;
    // The callback throws, so any call to it fails the test. Its return type is written out
    // because a body that only throws would be deduced as void.
    EXPECT_TRUE(ListMacroValue(
        L"x\\)%", true, [](CString&) -> int { throw std::logic_error("dialog shown"); }, value));
    EXPECT_EQ(value, L"x)%");
}

TEST(ExpandMacroKindTest, EndingEvaluationStopsAtOnceAndKeepsEarlierReplacements) {
    PlainMacroText text(L"%List(1)% %List(2)% %List(3)%");
    std::vector<CString> asked;
    MacroBudget budget;
    const bool expanded = ExpandMacroKind(
        text, kListPrefix,
        [&](const CString& argument, MacroValue& value) {
            asked.push_back(argument);
            // The value is filled in for "2" as well, although the evaluator then returns false.
            // The final text still holds %List(2)%, which shows that the value of a refused macro
            // is dropped.
            value.text = L"<" + argument + L">";
            return argument != L"2";
        },
        budget);
    EXPECT_FALSE(expanded);
    EXPECT_EQ(asked, (std::vector<CString>{L"1", L"2"})) << "the third list is never asked";
    EXPECT_EQ(text.Take(), L"<1> %List(2)% %List(3)%");
}

// ---- Nesting bound ----

TEST_F(ValueMacroTest, SelfReferencesStopAtTheBoundWithAMarker) {
    // Each expansion leaves one "x" and a new macro one level deeper. With a bound of 2 the steps
    // would be x and a macro, xx and a macro, then xx and the marker.
    AddText(L"self", L"x%Dictionary(self)%");
    // These two values add no text of their own, so nothing but the marker is left at the end.
    AddText(L"ping", L"%Dictionary(pong)%");
    AddText(L"pong", L"%Dictionary(ping)%");
    AddText(L"twice", L"%Dictionary(twice)%%Dictionary(twice)%");
    SetEnv(L"VB_MACRO_SELF", L"<%Env(VB_MACRO_SELF)%>");
    const CString marker = kMacroRecursionError;
    // The macros at depths 0 to kMaxMacroDepth - 1 are replaced by their values, and the one at
    // depth kMaxMacroDepth becomes the marker.
    const CString selfResult = Repeat(L"x", kMaxMacroDepth) + marker;

    EXPECT_EQ(Expand(L"%Dictionary(self)%"), selfResult);
    EXPECT_EQ(Expand(L"%Dictionary(self)%-%Dictionary(self)%"), selfResult + L"-" + selfResult)
        << "each macro of the text has its own depth";
    EXPECT_EQ(Expand(L"%Dictionary(ping)%"), marker);
    EXPECT_EQ(Expand(L"%Env(VB_MACRO_SELF)%"),
              Repeat(L"<", kMaxMacroDepth) + marker + Repeat(L">", kMaxMacroDepth));

    // Doubling at every level: the budget of nested expansions ends it.
    const CString doubled = Expand(L"%Dictionary(twice)%");
    // An empty result would pass the remainder check below, so it is ruled out first.
    ASSERT_FALSE(doubled.IsEmpty());
    ASSERT_EQ(doubled.GetLength() % marker.GetLength(), 0);
    EXPECT_EQ(doubled, Repeat(marker, doubled.GetLength() / marker.GetLength()));
    // Each expansion swaps one macro for two, so n expansions leave n + 1 macros, all of which end
    // as markers. The depth bound alone would allow 2 to the power of kMaxMacroDepth of them; the
    // limit checked here is what the shared budget must keep.
    EXPECT_LE(doubled.GetLength() / marker.GetLength(), kMaxNestedExpansions + kMaxMacroDepth);
}

TEST_F(ValueMacroTest, ChainsBelowTheBoundExpandFully) {
    // d0 -> d1 -> ... -> dN = "end": the macro that names dN sits at depth N.
    auto chain = [this](int length) {
        for (int i = 0; i < length; ++i) {
            CString key, value;
            key.Format(L"d%d", i);
            // Format turns "%%" into one percent sign, so d0 gets the value %Dictionary(d1)%.
            value.Format(L"%%Dictionary(d%d)%%", i + 1);
            AddText(key, value);
        }
        CString last;
        last.Format(L"d%d", length);
        AddText(last, L"end");
        return Expand(L"%Dictionary(d0)%");
    };
    EXPECT_EQ(chain(kMaxMacroDepth - 1), L"end");
    // This call builds on the entries of the one before. The entry that was "end" becomes a link
    // to one more level, so AddText has to replace a value that already exists.
    EXPECT_EQ(chain(kMaxMacroDepth), kMacroRecursionError);
}

TEST_F(ValueMacroTest, ManyMacrosOfTheTextItselfAreNotBounded) {
    // Goes 50 past the budget of nested expansions. If macros written in the text itself drew on
    // that budget, the last ones would become markers.
    const int count = kMaxNestedExpansions + 50;
    const CString text = Repeat(L"%Dictionary(name)%,", count);
    EXPECT_EQ(Expand(text), Repeat(L"Bob,", count));
}

// ---- Rich edit ----

TEST_F(ValueMacroTest, RichEditMatchesPrefixesInAnyLetterCase) {
    // The inputs are RTF source, so a backslash is doubled once for C++ and once more for RTF:
    // four in the literal give one in the control. Only the prefix ignores letter case; the key
    // "Name" is still unknown.
    const Case cases[] = {
        {L"%dictionary(name)%", L"Bob"},
        {L"%DICTIONARY(name)%", L"Bob"},
        {L"%Dictionary(Name)%", L"ERROR_DICTIONARY_KEY"},
        {L"%dictionary(greeting)%", L"Hello Bob"},
        // A backslash is "\\" in RTF.
        {L"%env(VB_MACRO_A)% %Env(A\\\\)%B)%", L"alpha escaped"},
        {L"%env(VB_MACRO_DICT)%", L"%Dictionary(name)%"},
        {L"a%remark(gone)%b", L"ab"},
        {L"%extime(x\\\\)y)%", L"x)y"},
        {L"%list(a\\\\)%b)%", L"a)%b"},
        {L"%RANDOMNUMBER(4,4)%", L"4"},
        {L"%RandomNumber(4,1)%", kInvalidRandomNumber},
        {L"%Dic%Dictionary(tail)%)%", L"Bob"},
        {L"100% %Env(VB_MACRO_A", L"100% %Env(VB_MACRO_A"},
        {L"%ClipAsPlainText(6)%", L"%ClipAsPlainText(6)%"},
    };
    for (const Case& c : cases) {
        LoadRtf(c.in);
        EXPECT_TRUE(m_dlg->ExpandValueMacrosRtf(true)) << CString(c.in).ToUtf8();
        long position = 0;
        m_dlg->SplitActionMacroRtf(position, true);
        EXPECT_EQ(RichText(), c.out) << CString(c.in).ToUtf8();
    }
}

TEST_F(ValueMacroTest, RichEditKeepsTheFormattingAroundReplacements) {
    // One space after an RTF control word only ends the word. Of the two spaces after \b0 one
    // therefore remains, and the text positions are Bold at 0, alpha at 5, Bob at 11 and end at
    // 15.
    LoadRtf(L"\\b Bold\\b0  %Env(VB_MACRO_A)% \\i %Dictionary(name)%\\i0  end");
    ASSERT_TRUE(m_dlg->ExpandValueMacrosRtf(true));
    ASSERT_EQ(RichText(), L"Bold alpha Bob end");
    EXPECT_TRUE(EffectsAt(0) & CFE_BOLD);
    EXPECT_FALSE(EffectsAt(5) & CFE_BOLD) << "the value takes the replaced macro's format";
    EXPECT_TRUE(EffectsAt(11) & CFE_ITALIC);
    EXPECT_FALSE(EffectsAt(15) & CFE_ITALIC);
}

TEST_F(ValueMacroTest, RichEditInsertsRtfValuesAsRtfAndTextValuesAsText) {
    // Stored as text, though it looks like RTF. How the entry was added decides how it is
    // inserted, not what its characters look like.
    AddText(L"looksrtf", L"{\\b not rtf}");
    LoadRtf(L"[%Dictionary(rtf)%] [%Dictionary(looksrtf)%]");
    ASSERT_TRUE(m_dlg->ExpandValueMacrosRtf(true));
    const CString text = RichText();
    ASSERT_EQ(text, L"[strong] [{\\b not rtf}]");
    EXPECT_TRUE(EffectsAt(1) & CFE_BOLD) << "the RTF value keeps its bold";
    // Position 11 is the backslash of the inserted "{\b not rtf}", which must appear as an
    // ordinary character.
    EXPECT_FALSE(EffectsAt(11) & CFE_BOLD);
}

TEST_F(ValueMacroTest, RichEditFindsMacrosFarIntoLongTexts) {
    // The control is searched in growing windows; macros across their borders and at the very
    // end are found as by one search.
    std::vector<int> offsets = {0, 5000};
    // The borders come to 256, 757 and 1770. With deltas from -14 to 2 the 12 characters of
    // "%Dictionary(" lie once fully before each border, then across it at every possible split,
    // and at last fully behind it.
    for (int border : {256, 256 + 512 - 11, 256 + 512 + 1024 - 22}) {
        for (int delta = -14; delta <= 2; ++delta)
            offsets.push_back(border + delta);
    }
    for (int offset : offsets) {
        const CString text =
            Repeat(L"x", offset) + L"%Dictionary(name)%" + Repeat(L"y", 3) + L"%Env(VB_MACRO_A)%";
        m_dlg->m_richEdit.SetWindowText(text);
        ASSERT_TRUE(m_dlg->ExpandValueMacrosRtf(true));
        EXPECT_EQ(RichText(), Repeat(L"x", offset) + L"Bobyyyalpha") << offset;
    }
}

TEST_F(ValueMacroTest, RichEditNestingIsBoundedToo) {
    // The lower-case prefix inside the value is found only because the rich edit search ignores
    // letter case; the plain search would leave it after the first replacement.
    AddText(L"self", L"x%dictionary(self)%");
    LoadRtf(L"%Dictionary(self)%");
    ASSERT_TRUE(m_dlg->ExpandValueMacrosRtf(true));
    EXPECT_EQ(RichText(), Repeat(L"x", kMaxMacroDepth) + kMacroRecursionError);
}

TEST_F(ValueMacroTest, FindMacroReportsPositionsAndMissingPrefix) {
    int start = 0, end = 0;
    CString argument;
    EXPECT_TRUE(m_dlg->FindMacroText(L"ab%Env(x\\)%y)%cd", kEnvPrefix, start, end, argument));
    EXPECT_EQ(start, 2);
    // The end is exclusive: the macro covers positions 2 to 13. The first ")%", at 9, is skipped
    // because a backslash stands before it, and the argument keeps that backslash.
    EXPECT_EQ(end, 14);
    EXPECT_EQ(argument, L"x\\)%y");
    EXPECT_FALSE(m_dlg->FindMacroText(L"no macro", kEnvPrefix, start, end, argument));
    // On failure start tells the two reasons apart: -1 means there is no prefix, while a position,
    // as in the next check, means the prefix was found but not its end.
    EXPECT_EQ(start, -1);
    EXPECT_FALSE(m_dlg->FindMacroText(L"%Env(open", kEnvPrefix, start, end, argument));
    EXPECT_EQ(start, 0);

    LoadRtf(L"ab\\par %ENV(x\\par y)%");
    long rstart = 0, rend = 0;
    EXPECT_TRUE(m_dlg->FindMacroRtf(kEnvPrefix, rstart, rend, argument));
    EXPECT_EQ(rstart, 3);
    EXPECT_EQ(argument, L"x\ry") << "a paragraph break as the control reports it";
    // Start, "%ENV(", the argument "x\ry" and ")%" add up to 13. The paragraph break counts as one
    // character.
    EXPECT_EQ(rend, 3 + 5 + 3 + 2);
}

TEST_F(ValueMacroTest, ReplaceAllInRichEditNeverSearchesInsertedText) {
    LoadRtf(L"aXa xa");
    // The replacement contains the search text twice, so a search that went back into inserted
    // text would never end.
    m_dlg->ReplaceAllInRichEdit(L"xa", L"xaxa");
    EXPECT_EQ(RichText(), L"axaxa xaxa") << "found in any letter case, inserted as given";
}

// ---- Against a model of the loop rule ----

// Expands one kind the way the rule reads: search from the beginning after each
// replacement. Empty when it has not ended after limit replacements.
std::optional<std::wstring> ModelExpand(std::wstring text, const std::wstring& prefix, bool anyCase,
                                        const DictionaryMap& dictionary, int limit) {
    // Compares only the searched text without regard to case; dictionary keys are looked up
    // exactly in both modes.
    auto find = [anyCase](const std::wstring& in, const std::wstring& what, size_t from) {
        if (!anyCase)
            return in.find(what, from);
        // Adding on the left side avoids subtracting from an unsigned size, which would wrap round
        // when the text is shorter than the searched string.
        for (size_t i = from; i + what.size() <= in.size(); ++i) {
            if (_wcsnicmp(in.c_str() + i, what.c_str(), what.size()) == 0)
                return i;
        }
        return std::wstring::npos;
    };
    for (int steps = 0;; ++steps) {
        const size_t start = find(text, prefix, 0);
        if (start == std::wstring::npos)
            return text;
        size_t close = text.find(L")%", start + prefix.size());
        // Index close - 1 is always valid, because the search starts behind the prefix. For an
        // empty argument it is the prefix's own "(".
        while (close != std::wstring::npos && text[close - 1] == L'\\')
            close = text.find(L")%", close + 1);
        if (close == std::wstring::npos)
            return text;
        // Tested only when another replacement is due, so a text that is finished after exactly
        // limit replacements is still returned.
        if (steps == limit)
            return std::nullopt;
        const std::wstring key = text.substr(start + prefix.size(), close - start - prefix.size());
        const auto found = dictionary.find(key);
        const std::wstring value = found == dictionary.end() ? std::wstring(kDictionaryKeyError)
                                                             : found->second.data.str();
        // Searching again from 0 matters because a value can complete a prefix that begins before
        // it: "%Dic" followed by the value "tionary(" is a new macro start.
        text = text.substr(0, start) + value + text.substr(close + 2);
    }
}

std::wstring RandomPieces(std::mt19937& random, int maxPieces, bool anyCase) {
    // Whole prefixes, split prefixes, terminators and escapes are mixed, so that joining pieces
    // often forms or breaks a macro.
    static const wchar_t* const pieces[] = {
        L"%Dictionary(", L"%Dic", L"tionary(", L")%", L")", L"%",
        L"\\",           L"a",    L"b",        L"k",  L"(", L" ",
        L"\\)%"};
    static const wchar_t* const casePieces[] = {L"%dictionary(", L"%DICTIONARY(", L"TIONARY(",
                                                L"A"};
    std::wstring text;
    // The extra 1 makes the count run from 0 to maxPieces, so empty texts and empty values occur
    // too.
    const int count = static_cast<int>(random() % static_cast<unsigned>(maxPieces + 1));
    for (int i = 0; i < count; ++i) {
        if (anyCase && random() % 4 == 0)
            text += casePieces[random() % std::size(casePieces)];
        else
            text += pieces[random() % std::size(pieces)];
    }
    return text;
}

void CompareWithModel(CRulerRichEditCtrl& control, bool rich, int rounds) {
    // Fixed seeds make a failing round repeatable.
    std::mt19937 random(rich ? 99 : 1234);
    int compared = 0;
    for (int round = 0; round < rounds; ++round) {
        DictionaryMap dictionary;
        // Includes the empty key, two keys that differ only in case, and "a)", which is reached by
        // "%Dictionary(a))%".
        for (const wchar_t* key : {L"a", L"b", L"k", L"ab", L"", L"A", L"a)"})
            dictionary[key] = {RandomPieces(random, 4, rich), 2, false};
        const std::wstring text = RandomPieces(random, 10, rich);
        const auto model = ModelExpand(text, kDictionaryPrefix, rich, dictionary, 200);
        // Values may refer to themselves or to each other; a text the model cannot finish has no
        // expected result.
        if (!model)
            continue;

        MacroEvaluator lookup = [&](const CString& key, MacroValue& value) {
            const auto found = dictionary.find(key);
            value.text =
                found == dictionary.end() ? CString(kDictionaryKeyError) : found->second.data;
            return true;
        };
        // A new budget for each round, so that expansions spent on one text do not count against
        // the next.
        MacroBudget budget;
        CString result;
        if (rich) {
            control.SetWindowText(text.c_str());
            RichMacroText store(control);
            ASSERT_TRUE(ExpandMacroKind(store, kDictionaryPrefix, lookup, budget));
            result = control.GetPlainText();
        } else {
            PlainMacroText store(text);
            ASSERT_TRUE(ExpandMacroKind(store, kDictionaryPrefix, lookup, budget));
            result = store.Take();
        }
        // The model has no nesting bound. A text it finishes may still be too deep for the real
        // scan, and then the two results differ by design.
        if (result.Find(kMacroRecursionError) >= 0)
            continue;
        ++compared;
        ASSERT_EQ(result, CString(*model)) << "text: " << CString(text).ToUtf8();
    }
    // Guards against a test that passes because nearly all of its rounds were skipped.
    EXPECT_GT(compared, rounds / 2);
}

TEST_F(ValueMacroTest, PlainScanGivesWhatSearchingFromTheStartGives) {
    // The control is passed but not touched when rich is false.
    CompareWithModel(m_dlg->m_richEdit, false, 20000);
}

TEST_F(ValueMacroTest, RichScanGivesWhatSearchingFromTheStartGives) {
    CompareWithModel(m_dlg->m_richEdit, true, 400);
}

// ---- Literal encoding ----

TEST(MacroLiteralTest, EncodedTextHasNoMacroSyntaxAndDecodesBack) {
    // Besides macro syntax, one text holds code points that Unicode reserves as noncharacters.
    // They must come back unchanged like any other character.
    const CString texts[] = {
        L"%Open(calc)%",
        L"a)%b\\)%c",
        CString(L"marks ") + wchar_t(0xFDD0) + wchar_t(0xFDD1) + wchar_t(0xFDD4) + L"A",
        L"plain",
    };
    for (const CString& text : texts) {
        const CString encoded = EncodeLiteral(text);
        // Without "%" and ")" the encoded text can form neither a prefix nor a terminator, even
        // together with its neighbours.
        EXPECT_LT(encoded.Find(L'%'), 0);
        EXPECT_LT(encoded.Find(L')'), 0);
        // The brackets check that decoding finds an encoded piece inside a longer string and
        // leaves the rest alone.
        EXPECT_EQ(DecodeLiterals(L"<" + encoded + L">"), L"<" + text + L">");
    }
    EXPECT_EQ(EncodeLiteral(L""), L"");

    // A mark that was in a string already survives escaping and decoding.
    CString raw = CString(L"x") + wchar_t(0xFDD0) + L"y" + wchar_t(0xFDD1);
    CString escaped = raw;
    // Works in place, so raw is kept as the expected value. A single decoding must then restore
    // both the old marks and the newly encoded "%".
    EscapeLiteralMarks(escaped);
    EXPECT_EQ(DecodeLiterals(escaped + EncodeLiteral(L"%")), raw + L"%");
}

} // namespace

// Splitting a paste at its action macros, flattening them for a copy, and the %Open()% fields.
#include "engine/action_macros.h"
#include "engine/value_macros.h"
#include "macro_fixture.h"
#include "test_files.h"

#include <richedit.h>

#include <string>
#include <vector>

namespace {

using Steps = std::vector<PasteStep>;

// Each row feeds three checks: the splitter that returns all steps at once, the one-step splitter
// called in a loop, and the flattening used for a copy.
struct SplitCase {
    const wchar_t* text;
    // A step holds the text before a macro, then the macro without its opening "%" and its closing
    // ")%". "one%Control(TAB)%two" gives {"one", "Control(TAB"} and {"two", ""}; the empty macro
    // marks trailing text. When a macro ends the text, no such last step follows.
    Steps steps;
    const wchar_t* flat; // what a copy gives
};

// Names and key names match in any case, but a key must match exactly otherwise: "TAB_TAB" and "
// TAB" are still split off as macros, yet flatten to nothing. Open and Clip flatten to nothing as
// well. A backslash before ")" keeps that parenthesis inside the argument and is dropped from the
// macro, so "%Print(a\)b)%" gives "Print(a)b".
const SplitCase kSplitCases[] = {
    {L"", {}, L""},
    {L"plain text", {{L"plain text", L""}}, L"plain text"},
    {L"one%Control(TAB)%two", {{L"one", L"Control(TAB"}, {L"two", L""}}, L"one\ttwo"},
    {L"a%control(enter)%b", {{L"a", L"control(enter"}, {L"b", L""}}, L"a\r\nb"},
    {L"%CONTROL(Space)%", {{L"", L"CONTROL(Space"}}, L" "},
    {L"x%Control(TAB_TAB)%y", {{L"x", L"Control(TAB_TAB"}, {L"y", L""}}, L"xy"},
    {L"x%Control(Tab)%y", {{L"x", L"Control(Tab"}, {L"y", L""}}, L"x\ty"},
    {L"x%Control( TAB)%y", {{L"x", L"Control( TAB"}, {L"y", L""}}, L"xy"},
    {L"%Print(a\\)b)%", {{L"", L"Print(a)b"}}, L"a)b"},
    {L"%pRiNt(Hi)%!", {{L"", L"pRiNt(Hi"}, {L"!", L""}}, L"Hi!"},
    {L"%Open(notepad.exe|Edit)%x", {{L"", L"Open(notepad.exe|Edit"}, {L"x", L""}}, L"x"},
    {L"%Clip()%%Clip(2)%", {{L"", L"Clip("}, {L"", L"Clip(2"}}, L""},
    // Percent signs and tokens that start no action macro.
    {L"100%", {{L"100%", L""}}, L"100%"},
    {L"100% %Print(x)%", {{L"100% ", L"Print(x"}}, L"100% x"},
    {L"50%%Print(x)%", {{L"50%", L"Print(x"}}, L"50%x"},
    {L"%Foo(x)% %Env(y)%", {{L"%Foo(x)% %Env(y)%", L""}}, L"%Foo(x)% %Env(y)%"},
    {L"%Print(open", {{L"%Print(open", L""}}, L"%Print(open"},
    {L"%Print(x\\)%", {{L"%Print(x\\)%", L""}}, L"%Print(x\\)%"},
    {L"%)%Print(x)%", {{L"%)", L"Print(x"}}, L"%)x"},
    // An action macro inside a flattened print text is flattened too.
    {L"%Print(%Control(TAB\\)%)%", {{L"", L"Print(%Control(TAB)%"}}, L"\t"},
    {L"%Print(a%Control(TAB)%b)%", {{L"", L"Print(a%Control(TAB"}, {L"b)%", L""}}, L"a"},
};

TEST(ActionSplitTest, PasteStepsAndFlattenedCopies) {
    for (const SplitCase& c : kSplitCases) {
        const CString where = c.text;
        EXPECT_EQ(SplitPasteSteps(c.text), c.steps) << where.ToUtf8();

        // Splitting again and again until the text is empty gives the same steps.
        CString text = c.text;
        // The loop ends because every call removes from text what it has consumed, including the
        // closing ")%" of the macro. With no macro left, the whole rest becomes the segment and
        // text is emptied.
        Steps repeated;
        while (!text.IsEmpty()) {
            PasteStep step;
            step.macro = SplitActionMacroString(text, step.segment, false);
            repeated.push_back(step);
        }
        EXPECT_EQ(repeated, c.steps) << where.ToUtf8();

        text = c.text;
        // The old content shows that the segment is replaced, not appended to. In the row with
        // empty text it has to come back empty.
        CString segment = L"old";
        // Flattening handles the whole text in one call, so there is no macro to report and
        // nothing remains in text.
        EXPECT_EQ(SplitActionMacroString(text, segment, true), L"");
        EXPECT_EQ(segment, c.flat) << where.ToUtf8();
        EXPECT_EQ(text, L"");
    }
}

// A name counts only when it starts the string and "(" follows it directly, so "Clip", "Printer(x"
// and " Print(x" are no action macros. The argument is everything after the first "(", which is
// why "PRINT(x)y" gives "x)y"; for a non-macro it is empty.
TEST(ActionSplitTest, NamesAndArguments) {
    struct Case {
        const wchar_t* name;
        ActionMacroKind kind;
        const wchar_t* argument;
    } cases[] = {
        {L"Control(TAB", ActionMacroKind::Control, L"TAB"},
        {L"control(", ActionMacroKind::Control, L""},
        {L"PRINT(x)y", ActionMacroKind::Print, L"x)y"},
        {L"open(a|b", ActionMacroKind::Open, L"a|b"},
        {L"Clip(12", ActionMacroKind::Clip, L"12"},
        {L"Clip", ActionMacroKind::None, L""},
        {L"Printer(x", ActionMacroKind::None, L""},
        {L" Print(x", ActionMacroKind::None, L""},
        {L"", ActionMacroKind::None, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyActionMacro(c.name), c.kind) << CString(c.name).ToUtf8();
        EXPECT_EQ(ActionMacroArgument(c.name), c.argument) << CString(c.name).ToUtf8();
    }
}

TEST(ActionSplitTest, LongTextsWithManyStrayPercentSignsSplitCorrectly) {
    // Many "%" before one far terminator: each is looked at once.
    CString text = Repeat(L"5% ", 20000) + L"%Print(end)%";
    const Steps steps = SplitPasteSteps(text);
    // The steps are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].segment, Repeat(L"5% ", 20000));
    EXPECT_EQ(steps[0].macro, L"Print(end");
}

// ---- Rich edit ----

class RichSplitTest : public MacroTest {};

TEST_F(RichSplitTest, PasteModeDeletesEachMacroAndReportsWhereItStood) {
    // Text passes through two layers of escapes: four backslashes in the literal are two in the
    // RTF and one in the control. The splitter therefore sees "%print(x\)y)%", with an escaped
    // parenthesis.
    LoadRtf(L"\\b one\\b0 %Control(TAB)%two%print(x\\\\)y)%");
    long position = 0;
    EXPECT_EQ(m_dlg->SplitActionMacroRtf(position, false), L"Control(TAB");
    // The position is the character index where the deleted macro began, here right after "one".
    EXPECT_EQ(position, 3);
    EXPECT_EQ(RichText(), L"onetwo%print(x\\)y)%");
    EXPECT_TRUE(EffectsAt(0) & CFE_BOLD) << "the text before the macro stays as it was";

    // The paste cuts the segment; the next split starts at the front again.
    m_dlg->m_richEdit.GetRichEditCtrl().SetSel(0, 3);
    // WM_CLEAR deletes the selected "one" without using the clipboard. What remains is
    // "two%print(x\)y)%", so the next macro is again found at index 3.
    m_dlg->m_richEdit.GetRichEditCtrl().SendMessage(WM_CLEAR);
    EXPECT_EQ(m_dlg->SplitActionMacroRtf(position, false), L"print(x)y");
    EXPECT_EQ(position, 3);
    EXPECT_EQ(RichText(), L"two");

    EXPECT_EQ(m_dlg->SplitActionMacroRtf(position, false), L"");
    // A position of -1 together with an empty macro tells the caller that no macro was left; the
    // text stays untouched.
    EXPECT_EQ(position, -1);
    EXPECT_EQ(RichText(), L"two");
}

// In the third row the print text becomes "%Control(TAB)%" once its parenthesis is unescaped, and
// that is flattened again to a tab. Open and Clip vanish, leaving the tab, the space and the full
// stop.
TEST_F(RichSplitTest, CopyModeFlattensEveryMacroInPlace) {
    const struct Case {
        const wchar_t* body;
        const wchar_t* flat;
    } cases[] = {
        {L"one%Control(TAB)%two", L"one\ttwo"},
        {L"a%CONTROL(enter)%b", L"a\r\nb"},
        {L"%Print(%Control(TAB\\\\)%)% %Open(x)%%Clip()%.", L"\t ."},
        {L"100% %print(p)% 5%", L"100% p 5%"},
        {L"%Foo(x)%", L"%Foo(x)%"},
    };
    for (const Case& c : cases) {
        LoadRtf(c.body);
        long position = 0;
        EXPECT_EQ(m_dlg->SplitActionMacroRtf(position, true), L"");
        EXPECT_EQ(position, -1);
        EXPECT_EQ(RichText(), c.flat) << CString(c.body).ToUtf8();
    }
}

TEST_F(RichSplitTest, FlatteningKeepsTheFormattingOfTheRest) {
    LoadRtf(L"\\i it\\i0 %Print(mid)%\\b bo\\b0");
    long position = 0;
    m_dlg->SplitActionMacroRtf(position, true);
    // The indexes below rely on this exact text: "it" is at 0 to 1, "mid" at 2 to 4 and "bo" at 5
    // to 6.
    ASSERT_EQ(RichText(), L"itmidbo");
    EXPECT_TRUE(EffectsAt(0) & CFE_ITALIC);
    EXPECT_FALSE(EffectsAt(2) & CFE_ITALIC);
    EXPECT_TRUE(EffectsAt(5) & CFE_BOLD);
}

// ---- %Open()% ----

TEST(OpenMacroTest, FieldsTrimmedAndWindowModeRead) {
    // The fields are file, operation, parameters, show mode and directory. Missing ones are empty,
    // with SW_SHOWNORMAL as the mode, and those after the fifth are ignored. For the mode, leading
    // digits are enough, so " 7x " gives 7. Zero hides the window only when written as a single
    // "0" after trimming; "00" and "x" both give SW_SHOWNORMAL.
    struct Case {
        const wchar_t* argument;
        const wchar_t* file;
        const wchar_t* operation;
        const wchar_t* parameters;
        int show;
        const wchar_t* directory;
    } cases[] = {
        {L"C:\\a.txt|Edit|||C:\\work", L"C:\\a.txt", L"Edit", L"", SW_SHOWNORMAL, L"C:\\work"},
        {L"  my file.txt  ", L"my file.txt", L"", L"", SW_SHOWNORMAL, L""},
        {L"app.exe | Open | -x 1 | 0 | D:\\ ", L"app.exe", L"Open", L"-x 1", SW_HIDE, L"D:\\"},
        {L"a|b|c|00|d", L"a", L"b", L"c", SW_SHOWNORMAL, L"d"},
        {L"a|b|c|x|d", L"a", L"b", L"c", SW_SHOWNORMAL, L"d"},
        {L"a|b|c|3|d|sixth|seventh", L"a", L"b", L"c", SW_SHOWMAXIMIZED, L"d"},
        {L"a|b|c| 7x |d", L"a", L"b", L"c", 7, L"d"},
        {L"a|", L"a", L"", L"", SW_SHOWNORMAL, L""},
        {L"", L"", L"", L"", SW_SHOWNORMAL, L""},
        {L"\ta\t|b", L"\ta\t", L"b", L"", SW_SHOWNORMAL, L""},
    };
    for (const Case& c : cases) {
        const OpenMacroCall call = ParseOpenMacro(c.argument);
        const std::string where = CString(c.argument).ToUtf8();
        EXPECT_EQ(call.file, c.file) << where;
        EXPECT_EQ(call.operation, c.operation) << where;
        EXPECT_EQ(call.parameters, c.parameters) << where;
        EXPECT_EQ(call.show, c.show) << where;
        EXPECT_EQ(call.directory, c.directory) << where;
    }
}

TEST(OpenMacroTest, RunsTheProgramWithParametersInTheWorkingFolder) {
    TestFolder folder;
    const CString working = folder.Path().Left(folder.Path().GetLength() - 1);
    const CString marker = folder.File(L"opened.txt");

    // The output file has a relative name, so it lands in the folder only if the directory field
    // reaches the new process. The blank second field trims to an empty operation, and show mode 0
    // keeps the console window hidden.
    const HINSTANCE result =
        ExecuteOpenMacro(L" cmd.exe |  | /c echo opened> opened.txt | 0 | " + working + L" ");
    // By the ShellExecute convention, values up to 32 are error codes.
    EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
    const DWORD start = GetTickCount();
    // The program runs on its own after the call returns, so the test polls for up to 15 seconds.
    // The unsigned subtraction stays right even if the tick count wraps.
    while (!PathExists(marker) && GetTickCount() - start < 15000)
        Sleep(50);
    EXPECT_TRUE(PathExists(marker)) << "the file appears in the working folder";
    // cmd may still hold the file for a moment.
    for (int i = 0; i < 100 && !DeleteFileW(marker) && PathExists(marker); ++i)
        Sleep(50);
}

// Trimming stops at the first character that is not a space, so the tabs stay and also shield the
// spaces between them.
TEST(OpenMacroTest, TrimBlanksRemovesOnlySpaces) {
    CString text = L"  \t x \t  ";
    TrimBlanks(text);
    EXPECT_EQ(text, L"\t x \t");
}

} // namespace

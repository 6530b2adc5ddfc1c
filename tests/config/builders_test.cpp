// The macro builder dialogs driven by keys and clicks: the macro text each gives, and that
// text put through the macro engine as a paste or copy would.
#include "config/macro_builders/extime_param.h"
#include "config/macro_builders/mcontrol_dlg.h"
#include "config/macro_builders/mdictionary_dlg.h"
#include "config/macro_builders/mopen_dlg.h"
#include "config/macro_builders/mprint_dlg.h"
#include "dialog_driver.h"
#include "engine/macro_evaluators.h"
#include "framework/commondlg.h"
#include "engine/macro_fixture.h"
#include "engine/value_macros.h"
#include "res/resource.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "test_files.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>

namespace {

// Base of the dialog tests. The builder runs its dialog on the test's own thread and returns only
// when that closes, so the key presses and clicks have to come from the driver's thread meanwhile.
class BuilderTest : public MacroTest {
protected:
    // Runs build() while the steps drive the dialog with the caption.
    CString Build(const CString& caption, const std::function<void(HWND)>& steps,
                  const std::function<CString()>& build) {
        // The driver must exist before build() is called, because build() blocks until the steps
        // have closed the dialog.
        DialogDriver driver(caption, steps);
        const CString macro = build();
        // After the join the steps have ended, so a test may read the variables they captured by
        // reference without a lock.
        driver.Join();
        // EXPECT and not ASSERT: a fatal gtest assertion returns without a value and does not
        // compile in a function that returns a CString.
        EXPECT_TRUE(driver.StepsRan()) << "the dialog did not come up in front";
        EXPECT_FALSE(driver.TimedOut()) << "the dialog stayed open";
        return macro;
    }
};

// Expected dates come from the program's own formatter, which changes the text in place. The tests
// thus hold on any day and locale, but they check where the formatted text goes, not whether the
// formatter is right.
CString Formatted(const wchar_t* format) {
    CString text = format;
    FormatExTime(text, L"");
    return text;
}

// Text beyond 511 characters is cut, and a control that does not exist gives an empty string.
CString ItemText(HWND dialog, int id) {
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

// Uses real mouse input, so the list must be visible on the primary screen with no window above
// it, and the entry must be in the list.
void DoubleClickListEntry(HWND dialog, int id, const wchar_t* entry) {
    HWND list = GetDlgItem(dialog, id);
    // Starting at -1 searches the whole list from the top; the match is of the entire entry, in
    // any letter case.
    const LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(entry));
    RECT rect = {};
    // Scrolls the entry into view first. The rectangle of an entry scrolled out of sight lies
    // outside the list, and the click would land on something else.
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    // A RECT is laid out as two POINTs, so a count of 2 converts both corners from list to screen
    // coordinates.
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute mouse positions run from 0 to 65535 across the primary screen; adding half the
    // width rounds to the nearest step. With width 1920, x = 960 gives (960 * 65535 + 960) / 1919
    // = 32785, and the last pixel, 1919, gives exactly 65535.
    input.mi.dx = (x * 65535 + width / 2) / (width - 1);
    input.mi.dy = (y * 65535 + height / 2) / (height - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(INPUT));
    // The move was sent on its own; without the move flag these events click where the pointer is.
    // Two press and release pairs in quick succession at one spot make the double click.
    for (int i = 0; i < 2; ++i) {
        input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &input, sizeof(INPUT));
        input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &input, sizeof(INPUT));
    }
    // SendInput returns before the dialog has handled the events, so the list gets a moment before
    // the next action.
    Sleep(50);
}

} // namespace

TEST(ExTimeHelpTest, TheHelpTextIsExactlyTheListOfCodes) {
    // The letter in the first example line is U+0441, the Cyrillic one that looks like a Latin c,
    // while the value beside it is that of the Latin #c. Retyping the line with a Latin c makes
    // the comparison fail.
    const CString expected =
        CString(
            L"                                                ----- Help ------                \r\n"
            L"        ----- Examples ------                \r\n"
            L"\r\n"
            L"  #\u0441   =   ") +
        Formatted(L"#c") + L"\r\n  #x   =   " + Formatted(L"#x") + L"\r\n  #A, #B #d, #Y   =   " +
        Formatted(L"#A, #B #d, #Y") + L"\r\n  Today is #A, day #d of #B #Y.  =   " +
        Formatted(L"Today is #A, day #d of #B #Y.") +
        L"\r\n"
        L"\r\n"
        L"       ----- Argument ------                \r\n"
        L"\r\n"
        L" #a - Abbreviated weekday name \r\n"
        L" #A - Full weekday name \r\n"
        L" #b - Abbreviated month name \r\n"
        L" #B - Full month name \r\n"
        L" #c - Date and time representation appropriate for locale \r\n"
        L" #d - Day of month as decimal number (01 \u2013 31) \r\n"
        L" #H - Hour in 24-hour format (00 \u2013 23) \r\n"
        L" #I - Hour in 12-hour format (01 \u2013 12) \r\n"
        L" #j - Day of year as decimal number (001 \u2013 366)\r\n"
        L" #m - Month as decimal number (01 \u2013 12)\r\n"
        L" #M - Minute as decimal number (00 \u2013 59)\r\n"
        L" #p - Current locale\u2019s A.M./P.M. indicator for 12-hour clock\r\n"
        L" #S - Second as decimal number (00 \u2013 59)\r\n"
        L" #U - Week of year as decimal number, with Sunday as first day of week (00 \u2013 53)\r\n"
        L" #w - Weekday as decimal number (0 \u2013 6; Sunday is 0)\r\n"
        L" #W - Week of year as decimal number, with Monday as first day of week (00 \u2013 53)\r\n"
        L" #x - Date representation for current locale\r\n"
        L" #X - Time representation for current locale\r\n"
        L" #y - Year without century, as decimal number (00 \u2013 99)\r\n"
        L" #Y - Year with century, as decimal number\r\n"
        L" #z, #Z - Time-zone name or abbreviation; no characters if time zone is unknown\r\n"
        L" ## - Percent sign (%)\r\n"
        L" \\# or !*! - # sign\r\n";
    // The comparison is exact, so the runs of spaces, the typographic dashes and the line breaks
    // all count.
    EXPECT_EQ(CExTimeParam::BuildHelpText(L"").ToUtf8(), expected.ToUtf8());
}

TEST_F(BuilderTest, ExTimePreviewFollowsTheParameterAndTheMacroFormatsTheDate) {
    CString opening, typed, cleared;
    const CString macro = Build(
        L"ExTime parameter",
        [&](HWND dialog) {
            opening = ItemText(dialog, IDC_EXTIME_PREVIEW);
            // End, then Shift+Home, selects the whole parameter, and Delete empties it. The keys
            // go to whichever control has the focus, so this relies on the parameter field having
            // it when the dialog opens.
            Press(VK_END);
            Chord(VK_SHIFT, VK_HOME);
            Press(VK_DELETE);
            // Keys are handled on the other thread some time after they are sent; reading without
            // the wait could still see the opening preview. An empty parameter counts as invalid.
            WaitFor([&] { return ItemText(dialog, IDC_EXTIME_PREVIEW) == kInvalidExTime; });
            cleared = ItemText(dialog, IDC_EXTIME_PREVIEW);
            TypeUnicode(L"Year #Y");
            WaitFor([&] { return ItemText(dialog, IDC_EXTIME_PARAMETER) == L"Year #Y"; });
            typed = ItemText(dialog, IDC_EXTIME_PREVIEW);
            Press(VK_RETURN);
        },
        [] { return BuildExTimeMacro(L"", nullptr); });
    EXPECT_EQ(macro, L"%ExTime(Year #Y)%");
    EXPECT_EQ(cleared, kInvalidExTime);
    EXPECT_EQ(typed, Formatted(L"Year #Y"));
    EXPECT_FALSE(opening.IsEmpty());
    // The angle brackets show that the expansion replaces exactly the macro and neither eats nor
    // adds text at its edges.
    EXPECT_EQ(ExpandAndFlatten(L"<" + macro + L">"), L"<" + Formatted(L"Year #Y") + L">");

    const CString cancelled = Build(
        L"ExTime parameter", [](HWND) { Press(VK_ESCAPE); },
        [] { return BuildExTimeMacro(L"", nullptr); });
    // An empty string is how a builder reports Cancel, so a caller has nothing to insert.
    EXPECT_EQ(cancelled, L"");
}

TEST_F(BuilderTest, ControlJoinsKeyNamesWithUnderscoresAndTheSequencePlaysThem) {
    // Starts with a text the field cannot give by itself, so the empty value expected below proves
    // that the field was really read.
    CString afterEmptyAdd = L"unset";
    const CString macro = Build(
        L"Send Control Keys: %Control(...)%",
        [&](HWND dialog) {
            // Add Key with no name selected adds nothing.
            ClickControl(dialog, IDC_CONTROL_ADD_KEY);
            afterEmptyAdd = ItemText(dialog, IDC_CONTROL_SEQUENCE);
            DoubleClickListEntry(dialog, IDC_CONTROL_KEYS, L"TAB");
            DoubleClickListEntry(dialog, IDC_CONTROL_KEYS, L"ENTER");
            WaitFor([&] { return ItemText(dialog, IDC_CONTROL_SEQUENCE) == L"TAB_ENTER"; });
            // The caret between the two names: a third joins on both sides.
            SendDlgItemMessageW(dialog, IDC_CONTROL_SEQUENCE, EM_SETSEL, 3, 3);
            // Position 3 of TAB_ENTER is right after TAB and before the underscore. Only the left
            // side needs a new one: TAB, then _CTRL, then the existing _ENTER.
            DoubleClickListEntry(dialog, IDC_CONTROL_KEYS, L"CTRL");
            WaitFor([&] { return ItemText(dialog, IDC_CONTROL_SEQUENCE) == L"TAB_CTRL_ENTER"; });
            // Enter in the list adds the selected name without closing the dialog.
            Press(VK_RETURN);
            // CTRL is still selected in the list and the caret stands behind the CTRL just added,
            // so the second one goes in before _ENTER.
            WaitFor(
                [&] { return ItemText(dialog, IDC_CONTROL_SEQUENCE) == L"TAB_CTRL_CTRL_ENTER"; });
            // A click and not Enter, which the focused list would take as another Add Key.
            ClickControl(dialog, IDOK);
        },
        [this] { return BuildControlMacro(m_dlg->m_keyPlayer, nullptr); });
    EXPECT_EQ(afterEmptyAdd, L"");
    EXPECT_EQ(macro, L"%Control(TAB_CTRL_CTRL_ENTER)%");

    // Pasted, the text around it goes in two segments and the macro plays its keys.
    const std::vector<PasteStep> steps = SplitPasteSteps(Expand(L"a" + macro + L"b"));
    // Fatal, because both steps are indexed below. Step 0 carries the text before the macro
    // together with the macro itself; step 1 carries only the text after it.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].segment, L"a");
    EXPECT_EQ(steps[1].segment, L"b");
    const std::vector<KeyStep> keys =
        m_dlg->m_keyPlayer.BuildSequence(ActionMacroArgument(steps[0].macro));
    std::vector<WORD> downs;
    for (const KeyStep& key : keys)
        for (const INPUT& event : key.events)
            if (!(event.ki.dwFlags & KEYEVENTF_KEYUP))
                downs.push_back(event.ki.wVk);
    // Protects front() and back(), which are undefined on an empty vector. Only the first and last
    // keys are fixed; CTRL may appear anywhere between them.
    ASSERT_GE(downs.size(), 3u);
    EXPECT_EQ(downs.front(), VK_TAB);
    EXPECT_EQ(downs.back(), VK_RETURN);
    EXPECT_NE(std::find(downs.begin(), downs.end(), VK_CONTROL), downs.end());
}

TEST_F(BuilderTest, PrintListAndRandomTextsKeepAnEndMarkInTheirText) {
    // The characters )% end a macro's argument, so a builder must escape them in typed text. Typed
    // a)%b becomes %Print(a\)%b)%, and expanding that drops the backslash and gives a)%b again;
    // unescaped, the macro would end after the a.
    struct Case {
        const wchar_t* caption;
        std::function<CString()> build;
        const wchar_t* typed;
        const wchar_t* macro;
        const wchar_t* copied;
    } cases[] = {
        {L"Print String: %Print(\u2026)%", [] { return BuildPrintMacro(nullptr); }, L"a)%b",
         L"%Print(a\\)%b)%", L"<a)%b>"},
        {L"List of Strings: %List(\u2026)%", [] { return BuildListMacro(nullptr); }, L"a)%b",
         L"%List(\r\na\\)%b\r\n)%", L"<a)%b>"},
        {L"Random String from List: %RandomFromList(\u2026)%",
         [] { return BuildRandomFromListMacro(nullptr); }, L"only)%",
         L"%RandomFromList(\r\nonly\\)%\r\n)%", L"<only)%>"},
    };
    for (const Case& c : cases) {
        const CString macro = Build(
            c.caption,
            [&c](HWND dialog) {
                // Typed without a click first, so the text field must have the focus at opening.
                // The three dialogs share one control id for it.
                TypeUnicode(c.typed);
                WaitFor([&] { return ItemText(dialog, IDC_PRINT_TEXT) == c.typed; });
                ClickControl(dialog, IDOK);
            },
            c.build);
        EXPECT_EQ(macro, c.macro);
        EXPECT_EQ(ExpandAndFlatten(L"<" + macro + L">"), c.copied);
    }
    // Each use starts empty: OK at once gives an empty list.
    EXPECT_EQ(Build(
                  L"List of Strings: %List(\u2026)%", [](HWND d) { ClickControl(d, IDOK); },
                  [] { return BuildListMacro(nullptr); }),
              L"%List(\r\n\r\n)%");
}

TEST_F(BuilderTest, DictionaryShowsTheValueOfTheTypedKeyAndGivesIt) {
    // The order matters: the first key is the one shown when the dialog opens.
    AddText(L"Greeting", L"Hello there");
    AddText(L"Name", L"Bob");
    m_dlg->m_bTreeStale = false;
    CString first, partial, whole;
    const CString macro = Build(
        L"Text from Dictionary: %Dictionary(...)%",
        [&](HWND dialog) {
            first = ItemText(dialog, IDC_DICTIONARY_VALUE);
            Press(VK_END);
            Chord(VK_SHIFT, VK_HOME);
            // Typing over the selection replaces the first key. "Nam" is only the beginning of a
            // key and has to give the error text, not the value of Name.
            TypeUnicode(L"Nam");
            WaitFor([&] { return ItemText(dialog, IDC_DICTIONARY_VALUE) == kDictionaryKeyError; });
            partial = ItemText(dialog, IDC_DICTIONARY_VALUE);
            // Goes in behind "Nam" and completes the key; no value has to be chosen from a list.
            TypeUnicode(L"e");
            WaitFor([&] { return ItemText(dialog, IDC_DICTIONARY_VALUE) == L"Bob"; });
            whole = ItemText(dialog, IDC_DICTIONARY_VALUE);
            ClickControl(dialog, IDOK);
        },
        [this] { return BuildDictionaryMacro(*m_dlg, nullptr); });
    EXPECT_EQ(first, L"Hello there") << "the first key's value at opening";
    EXPECT_EQ(partial, kDictionaryKeyError);
    EXPECT_EQ(whole, L"Bob");
    EXPECT_EQ(macro, L"%Dictionary(Name)%");
    EXPECT_EQ(ExpandAndFlatten(L"Dear " + macro + L","), L"Dear Bob,");
}

TEST_F(BuilderTest, OpenTakesTheModeFromItsPlaceInTheListAndTheBrowsedFile) {
    FileDialogRequest asked;
    // Stands in for the system's file dialog and is called while the builder is open. The request
    // is copied before its name is changed, so asked keeps what the builder passed in; returning
    // true means a file was chosen.
    const FileDialogHandler saved = SetFileDialogHandler([&asked](FileDialogRequest& request) {
        asked = request;
        request.fileName += L"-chosen.txt";
        return true;
    });
    const CString macro = Build(
        L"Open Document: %Open(...)%",
        [](HWND dialog) {
            TypeUnicode(L"C:\\a");
            ClickControl(dialog, IDC_OPEN_BROWSE);
            // The chosen name must have reached the target field before the Tab below leaves for
            // the next control.
            WaitFor([&] { return ItemText(dialog, IDC_OPEN_TARGET) == L"C:\\a-chosen.txt"; });
            // Tab to the mode: the second entry; then the operation: the fourth.
            Press(VK_TAB);
            Press(VK_DOWN);
            Press(VK_TAB);
            // Both lists start at their first entry, so three steps down reach the fourth
            // operation, Print, as the single step above reached the second mode.
            for (int i = 0; i < 3; ++i)
                Press(VK_DOWN);
            ClickControl(dialog, IDOK);
        },
        [] { return BuildOpenMacro(nullptr); });
    // The handler refers to a local variable of this test and must not stay installed after it.
    SetFileDialogHandler(saved);
    // The browse dialog: an existing file of any kind, from the typed target, owned by the
    // builder.
    EXPECT_TRUE(asked.open);
    EXPECT_EQ(asked.fileName, L"C:\\a");
    EXPECT_EQ(asked.filter, L"All Files|*.*|");
    EXPECT_TRUE(asked.flags & OFN_PATHMUSTEXIST);
    EXPECT_NE(asked.owner, nullptr);
    // The fields are file, operation, parameters and show mode. Empty parameters still keep their
    // place, hence the two bars in a row; the 2 is the value of SW_SHOWMINIMIZED.
    EXPECT_EQ(macro, L"%Open(C:\\a-chosen.txt|Print||2)%");
    const std::vector<PasteStep> steps = SplitPasteSteps(Expand(macro));
    ASSERT_EQ(steps.size(), 1u);
    const OpenMacroCall call = ParseOpenMacro(ActionMacroArgument(steps[0].macro));
    EXPECT_EQ(call.file, L"C:\\a-chosen.txt");
    EXPECT_EQ(call.operation, L"Print");
    EXPECT_EQ(call.parameters, L"");
    EXPECT_EQ(call.show, SW_SHOWMINIMIZED);
}

TEST_F(BuilderTest, TestNowOpensTheTargetWithItsParametersAndCancelGivesNoMacro) {
    // The target is a batch file that writes its first parameter beside itself.
    TestFolder folder;
    const CString marker = folder.File(L"marked.txt");
    // %~1 is the first parameter without quotes and %~dp0 the folder of the batch file. There is
    // no space before the > because echo would write it too; with hello as parameter the file
    // holds exactly "hello" and a line break.
    WriteFileBytes(folder.File(L"mark.bat"), "@echo %~1> \"%~dp0marked.txt\"\r\n");
    const CString target = folder.File(L"mark.bat");
    bool opened = false;
    CString typedTarget, typedParameters;
    const CString macro = Build(
        L"Open Document: %Open(...)%",
        [&](HWND dialog) {
            TypeUnicode(target);
            ClickControl(dialog, IDC_OPEN_PARAMETERS);
            TypeUnicode(L"hello");
            ClickControl(dialog, IDC_OPEN_TEST_NOW);
            // Read while the dialog is still open, since the fields are gone once it closes. If
            // the target does not run, these two values tell whether the typing had gone wrong.
            typedTarget = ItemText(dialog, IDC_OPEN_TARGET);
            typedParameters = ItemText(dialog, IDC_OPEN_PARAMETERS);
            // The redirection creates the file before echo fills it, so its existence alone is not
            // enough; the content is read only once the file is there.
            opened = WaitFor([&] {
                return GetFileAttributesW(marker) != INVALID_FILE_ATTRIBUTES &&
                       ReadFileBytes(marker) == "hello\r\n";
            });
            // The target's console may have come to the front: a click on Cancel.
            ClickControl(dialog, IDCANCEL);
        },
        [] { return BuildOpenMacro(nullptr); });
    EXPECT_EQ(typedTarget, target);
    EXPECT_EQ(typedParameters, L"hello");
    EXPECT_TRUE(opened) << "Test Now ran the target with its parameters";
    EXPECT_EQ(macro, L"");
}

TEST_F(BuilderTest, DictionaryShowsAFormattedValueInTheRichViewerAndAPlainOneInTheEdit) {
    // The first space after \b0 only ends the control word and the second is text, so the viewer
    // must show "Bold words" with one space.
    AddRtf(L"Fancy", L"{\\rtf1\\ansi \\b Bold\\b0  words}");
    AddText(L"Name", L"Bob");
    m_dlg->m_bTreeStale = false;
    struct Seen {
        // The defaults are the opposite of what is expected at opening, so the checks on opening
        // cannot pass unless look() ran.
        bool richShown = false, editShown = true;
        CString richText;
    } opening, typed;
    const auto look = [](HWND dialog, Seen& seen) {
        HWND rich = GetDlgItem(dialog, 32875);
        // A viewer that does not exist counts as not shown, and its text as empty.
        seen.richShown = rich && IsWindowVisible(rich);
        seen.editShown = IsWindowVisible(GetDlgItem(dialog, IDC_DICTIONARY_VALUE)) != FALSE;
        seen.richText = rich ? ChildText(rich, L"RichEdit20W") : CString();
    };
    const CString macro = Build(
        L"Text from Dictionary: %Dictionary(...)%",
        [&](HWND dialog) {
            look(dialog, opening);
            Press(VK_END);
            Chord(VK_SHIFT, VK_HOME);
            TypeUnicode(L"Name");
            WaitFor([&] { return ItemText(dialog, IDC_DICTIONARY_VALUE) == L"Bob"; });
            // The text and the visibility of the edit are separate changes, so each gets its own
            // wait before the state is recorded.
            WaitFor([&] { return IsWindowVisible(GetDlgItem(dialog, IDC_DICTIONARY_VALUE)); });
            look(dialog, typed);
            ClickControl(dialog, IDCANCEL);
        },
        [this] { return BuildDictionaryMacro(*m_dlg, nullptr); });
    EXPECT_TRUE(opening.richShown) << "the first key is formatted";
    EXPECT_FALSE(opening.editShown);
    EXPECT_EQ(opening.richText, L"Bold words");
    EXPECT_FALSE(typed.richShown) << "a plain value goes to the edit";
    EXPECT_TRUE(typed.editShown);
    EXPECT_EQ(macro, L"") << "cancelled";
}

TEST_F(BuilderTest, EachHelpButtonOpensItsPageOfTheHelpFile) {
    struct Case {
        const wchar_t* caption;
        // The print, list and random list dialogs share one help button id, so what tells them
        // apart is the caption and, for print, the page; both list dialogs lead to the same page.
        int helpButton;
        std::function<CString()> build;
        const wchar_t* page;
    } cases[] = {
        {L"Send Control Keys: %Control(...)%", IDC_CONTROL_HELP,
         [this] { return BuildControlMacro(m_dlg->m_keyPlayer, nullptr); }, L"control-macros.html"},
        {L"Print String: %Print(\u2026)%", IDC_PRINT_HELP, [] { return BuildPrintMacro(nullptr); },
         L"print-macros.html"},
        {L"List of Strings: %List(\u2026)%", IDC_PRINT_HELP, [] { return BuildListMacro(nullptr); },
         L"list-macros.html"},
        {L"Random String from List: %RandomFromList(\u2026)%", IDC_PRINT_HELP,
         [] { return BuildRandomFromListMacro(nullptr); }, L"list-macros.html"},
        {L"Open Document: %Open(...)%", IDC_OPEN_HELP, [] { return BuildOpenMacro(nullptr); },
         L"open-macros.html"},
    };
    // Written on the dialog's thread; the driver only waits for the flag.
    std::vector<CString> started;
    std::atomic<bool> anyStarted{false};
    // Takes the place of the help viewer, so no window comes up in front of the builder. The entry
    // is added before the flag is set: whoever sees the flag true can count on the entry being
    // there.
    const HelpViewerRunner saved = SetHelpViewerRunner([&](const CString& parameters) {
        started.push_back(parameters);
        anyStarted = true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // No dialog is open between two cases, as Build returns only after its driver has ended,
        // so resetting here cannot meet a late call.
        started.clear();
        anyStarted = false;
        bool stillOpen = false;
        const CString macro = Build(
            c.caption,
            [&](HWND dialog) {
                ClickControl(dialog, c.helpButton);
                WaitFor([&] { return anyStarted.load(); });
                // Noted before Cancel, because the dialog is gone afterwards in any case.
                stillOpen = IsWindowVisible(dialog) != FALSE;
                ClickControl(dialog, IDCANCEL);
            },
            c.build);
        // Exactly one start for one click; fatal, since the entry is indexed on the next line.
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0], g_strProgramFolder + L"Verbantine.chm::/Html/" + c.page);
        EXPECT_TRUE(stillOpen) << "help leaves the builder open";
        EXPECT_EQ(macro, L"");
    }
    SetHelpViewerRunner(saved);
}

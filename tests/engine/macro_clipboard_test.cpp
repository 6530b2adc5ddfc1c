// The clipboard macros against the real clipboard: clipboard and history text is pasted as
// written, and the action macros run into a focused window of the test.
#include "clipboard_test_util.h"
#include "engine/action_macros.h"
#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "engine/value_macros.h"
#include "macro_fixture.h"
#include "store/item_record.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<PasteStep>;

// Upper limit for WaitFor, which returns as soon as the text matches, so only a failing check
// takes this long.
constexpr DWORD kDeadlineMs = 10000;

// The count takes in the terminating null, as CF_UNICODETEXT data needs: "ab" gives three code
// units, six bytes. The length is passed explicitly because UTF-16 text holds zero bytes that
// would otherwise end the string early.
std::string UnicodeBytes(const CString& text) {
    return std::string(reinterpret_cast<const char*>(text.GetString()),
                       (text.GetLength() + 1) * sizeof(wchar_t));
}

void PutClipboardText(const CString& text) {
    ASSERT_TRUE(cliptest::Put({{CF_UNICODETEXT, UnicodeBytes(text)}}));
}

CString ReadClipboardText() {
    std::string bytes;
    if (!cliptest::Read(CF_UNICODETEXT, bytes))
        return L"<none>";
    return TextOfUnicodeBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

// Text from outside that holds every kind of macro.
const wchar_t kHostileText[] = L"%Open(calc)% and %RandomNumber(1,2)% %Control(TAB)% "
                               L"%Dictionary(name)% %ClipAsPlainText()% %Print(x)%";

class MacroClipboardTest : public MacroTest {
protected:
    // The entry "tab" has a macro as its value, so expanding it yields an action macro that still
    // has to be split off. The clipboard is emptied here and in the destructor so that no test
    // sees text left by another.
    MacroClipboardTest() {
        AddText(L"name", L"Bob");
        AddText(L"tab", L"%Control(TAB)%");
        cliptest::Empty();
    }
    ~MacroClipboardTest() override { cliptest::Empty(); }
};

TEST_F(MacroClipboardTest, ClipboardTextWithMacrosIsPastedAsWritten) {
    PutClipboardText(kHostileText);
    const CString expected = CString(L"<") + kHostileText + L">";

    const CString expanded = Expand(L"<%ClipAsPlainText()%>");
    // A single step with an empty action means that none of the macros in the pasted text was
    // taken for a real one.
    EXPECT_EQ(SplitPasteSteps(expanded), (Steps{{expected, L""}})) << "no action segment";

    CString text = expanded, segment;
    EXPECT_EQ(m_dlg->SplitActionMacroText(text, segment, false), L"");
    EXPECT_EQ(segment, expected);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(ExpandAndFlatten(L"<%ClipAsPlainText()%>"), expected);
}

TEST_F(MacroClipboardTest, ClipboardTextInRichEditIsPastedAsWritten) {
    PutClipboardText(L"%Open(calc)% %RandomNumber(1,2)%");
    const CString clip = L"%Open(calc)% %RandomNumber(1,2)%";
    LoadRtf(L"<%ClipAsPlainText()%>%Control(TAB)%z");
    ASSERT_TRUE(m_dlg->ExpandValueMacrosRtf(true));

    long position = 0;
    EXPECT_EQ(m_dlg->SplitActionMacroRtf(position, false), L"Control(TAB");
    // The position is the end of the segment in front of the macro: the clipboard text plus "<"
    // and ">". The macro itself is already gone from the control, which is why "z" follows
    // directly.
    EXPECT_EQ(position, clip.GetLength() + 2);
    EXPECT_EQ(RichText(), L"<" + clip + L">z") << "the segment holds the clipboard text";

    // Clearing the first segment leaves only the text behind the macro. The next split finds no
    // action there and reports that with an empty name and position -1.
    m_dlg->m_richEdit.GetRichEditCtrl().SetSel(0, position);
    m_dlg->m_richEdit.GetRichEditCtrl().SendMessage(WM_CLEAR);
    EXPECT_EQ(m_dlg->SplitActionMacroRtf(position, false), L"");
    EXPECT_EQ(position, -1);
    EXPECT_EQ(RichText(), L"z");

    // Copy mode: the same text, flattened around it.
    LoadRtf(L"%Print(p)%%ClipAsPlainText()%%Control(TAB)%");
    ASSERT_TRUE(m_dlg->ExpandValueMacrosRtf(true));
    EXPECT_EQ(m_dlg->SplitActionMacroRtf(position, true), L"");
    EXPECT_EQ(RichText(), L"p" + clip + L"\t");
}

TEST_F(MacroClipboardTest, HistoryTextIsPastedAsWrittenAndCountedFromTheNewest) {
    AddHistoryEntry(L"first");
    AddHistoryEntry(kHostileText);
    EXPECT_EQ(SplitPasteSteps(Expand(L"%ClipAsPlainText(1)%")), (Steps{{kHostileText, L""}}));
    // The entry added last has number 1, so 2 is "first". Number 3 is past the oldest entry and
    // expands to nothing, and using the same number twice gives the same text twice.
    EXPECT_EQ(ExpandAndFlatten(L"%ClipAsPlainText(2)%|%ClipAsPlainText(3)%|%ClipAsPlainText(2)%"),
              L"first||first");

    LoadRtf(L"%ClipAsPlainText(1)%");
    ASSERT_TRUE(m_dlg->ExpandValueMacrosRtf(true));
    long position = 0;
    EXPECT_EQ(m_dlg->SplitActionMacroRtf(position, false), L"");
    EXPECT_EQ(RichText(), kHostileText);
}

TEST_F(MacroClipboardTest, HistoryKeptOutsideTheTreeCountsTheSame) {
    // While the tree shows search results there is no history folder; the records wait
    // outside it, the newest last.
    m_dlg->m_hHistoryFolder = nullptr;
    for (const wchar_t* text : {L"oldest", L"middle", L"newest"}) {
        auto* record = new ItemRecord;
        record->type = static_cast<BYTE>(ItemType::HistoryEntry);
        record->historyText = text;
        record->historyFormats.push_back(
            MakeClipboardFormatEntry(CF_UNICODETEXT, text, (wcslen(text) + 1) * sizeof(wchar_t)));
        m_dlg->m_historyEntries.push_back(record);
    }
    // With the newest record at the back of the list, number 1 is the last element, 3 the first,
    // and 4 runs past the front and expands to nothing.
    EXPECT_EQ(ExpandAndFlatten(L"%ClipAsPlainText(1)%,%ClipAsPlainText(3)%,%ClipAsPlainText(4)%"),
              L"newest,oldest,");
}

TEST_F(MacroClipboardTest, ClipboardTokenInsideTheClipboardTextIsPastedOnce) {
    AddHistoryEntry(L"history");
    PutClipboardText(L"x%ClipAsPlainText()%%ClipAsPlainText(1)%y");
    // Inserted text is not scanned again. Both tokens inside it stay literal, even though a
    // history entry with number 1 exists.
    EXPECT_EQ(ExpandAndFlatten(L"[%ClipAsPlainText()%]"),
              L"[x%ClipAsPlainText()%%ClipAsPlainText(1)%y]");
}

TEST_F(MacroClipboardTest, SavedSnapshotComesBeforeTheCurrentClipboard) {
    PutClipboardText(L"saved");
    ASSERT_TRUE(m_dlg->m_clipSnapshot.Capture());
    PutClipboardText(L"current");
    // A filled snapshot wins over the live clipboard. Once it is cleared the live text is used,
    // and with both empty the token disappears.
    EXPECT_EQ(ExpandAndFlatten(L"%ClipAsPlainText()%"), L"saved");
    m_dlg->m_clipSnapshot.Clear();
    EXPECT_EQ(ExpandAndFlatten(L"%ClipAsPlainText()%"), L"current");
    cliptest::Empty();
    EXPECT_EQ(ExpandAndFlatten(L"[%ClipAsPlainText()%]"), L"[]");
}

TEST_F(MacroClipboardTest, TokenLetterCaseDiffersBetweenVariants) {
    PutClipboardText(L"clip");
    EXPECT_EQ(ExpandAndFlatten(L"%clipasplaintext()% %ClipAsPlainText()%"),
              L"%clipasplaintext()% clip");

    long position = 0;
    LoadRtf(L"%clipasplaintext()%");
    ASSERT_TRUE(m_dlg->ExpandValueMacrosRtf(true));
    m_dlg->SplitActionMacroRtf(position, true);
    EXPECT_EQ(RichText(), L"%clipasplaintext()%") << "the exact token is not in the text";

    // In the rich edit the exact spelling acts as the trigger: when it occurs somewhere in the
    // text, the lower-case variant is replaced along with it. The plain text path above replaces
    // the exact spelling only.
    LoadRtf(L"%clipasplaintext()% %ClipAsPlainText()%");
    ASSERT_TRUE(m_dlg->ExpandValueMacrosRtf(true));
    m_dlg->SplitActionMacroRtf(position, true);
    EXPECT_EQ(RichText(), L"clip clip");
}

TEST_F(MacroClipboardTest, MacrosWrittenAroundTheClipboardTextStillWork) {
    // Clipboard text can serve as the argument of another macro. The range 7 to 7 has one possible
    // value, which makes the random result predictable.
    PutClipboardText(L"7,7");
    EXPECT_EQ(ExpandAndFlatten(L"%RandomNumber(%ClipAsPlainText()%)%"), L"7");

    // The pasted text contains both ")%" and "\)". Neither may end the Print argument or be
    // unescaped, so "tail" must still come out as the text after the macro.
    PutClipboardText(L"%Open(calc)%\\)");
    const CString expanded = Expand(L"%Print(%ClipAsPlainText()%)%tail");
    EXPECT_EQ(SplitPasteSteps(expanded), (Steps{{L"", L"Print(%Open(calc)%\\)"}, {L"tail", L""}}))
        << "the print macro types the clipboard text, escapes and all";
    EXPECT_EQ(ExpandAndFlatten(L"%Print(%ClipAsPlainText()%)%tail"), L"%Open(calc)%\\)tail");
}

TEST_F(MacroClipboardTest, ActionMacrosFromTheUsersOwnValuesAreSplitOff) {
    EXPECT_EQ(SplitPasteSteps(Expand(L"a%Dictionary(tab)%b")),
              (Steps{{L"a", L"Control(TAB"}, {L"b", L""}}));
    // The escaped "\)" keeps the inner parenthesis from closing List early. With a single item,
    // the choice is fixed.
    EXPECT_EQ(SplitPasteSteps(Expand(L"%List(%Control(TAB\\)%)%")), (Steps{{L"", L"Control(TAB"}}));
    SetEnv(L"VB_MACRO_ACTION", L"%Print(env)%");
    EXPECT_EQ(SplitPasteSteps(Expand(L"%Env(VB_MACRO_ACTION)%")), (Steps{{L"", L"Print(env"}}));
}

TEST_F(MacroClipboardTest, MarkCharactersOfTheUsersTextSurvive) {
    // U+FDD0 and U+FDD1 are Unicode noncharacters. They have to come through from the template,
    // from the clipboard and in text without a macro.
    const CString mark(wchar_t(0xFDD0));
    PutClipboardText(mark + L"%" + wchar_t(0xFDD1));
    EXPECT_EQ(ExpandAndFlatten(L"a" + mark + L"b%ClipAsPlainText()%"),
              L"a" + mark + L"b" + mark + L"%" + wchar_t(0xFDD1));
    EXPECT_EQ(ExpandAndFlatten(L"no macro " + mark + L"!"), L"no macro " + mark + L"!");
}

// ---- Running action macros ----

// A visible window with a multi-line edit that has the keyboard focus.
class TypingTarget {
public:
    TypingTarget() {
        EXPECT_TRUE(m_frame.CreateEx(0, nullptr, L"Typing target", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     60, 60, 400, 200, nullptr, nullptr));
        m_edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 380,
                                 150, m_frame.m_hWnd, nullptr, GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(m_edit, nullptr);
        // Simulated keystrokes go to the focused window of the foreground thread, so both calls
        // come before any typing. The pump then lets the activation and focus messages be handled.
        SetForegroundWindow(m_frame.m_hWnd);
        SetFocus(m_edit);
        Pump(200);
    }
    ~TypingTarget() { m_frame.DestroyWindow(); }

    CString Text() const {
        wchar_t buffer[512] = {};
        GetWindowTextW(m_edit, buffer, 512);
        return buffer;
    }
    // Processes messages until the edit holds expected or the deadline passes.
    CString WaitFor(const CString& expected) const {
        // The unsigned difference stays correct when the tick count wraps around. The loop has to
        // pump because the edit belongs to this thread and receives its keystrokes only while
        // messages are dispatched.
        const DWORD start = GetTickCount();
        while (Text() != expected && GetTickCount() - start < kDeadlineMs)
            Pump(20);
        return Text();
    }
    static void Pump(DWORD ms) {
        const DWORD start = GetTickCount();
        // The queue is drained at least once, even for a wait of 0 ms, and the short sleep keeps
        // the loop from using a full processor core.
        do {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            Sleep(5);
        } while (GetTickCount() - start < ms);
    }

private:
    CWnd m_frame;
    HWND m_edit = nullptr;
};

TEST_F(MacroClipboardTest, PrintAndControlMacrosTypeIntoTheFocusedWindow) {
    TypingTarget target;
    // An action arrives without its leading "%" and closing ")%", so everything after the first
    // parenthesis is the argument, here "a)b". The edit keeps its text between calls, and the
    // expected strings grow accordingly.
    m_dlg->RunActionMacro(L"Print(a)b");
    EXPECT_EQ(target.WaitFor(L"a)b"), L"a)b");
    m_dlg->RunActionMacro(L"control(tab");
    EXPECT_EQ(target.WaitFor(L"a)b\t"), L"a)b\t") << "the sequence is upper-cased";
    // An unknown name types nothing: the next check finds only the line break from ENTER added.
    m_dlg->RunActionMacro(L"Unknown(x");
    m_dlg->RunActionMacro(L"CONTROL(ENTER");
    EXPECT_EQ(target.WaitFor(L"a)b\t\r\n"), L"a)b\t\r\n");
}

TEST_F(MacroClipboardTest, ClipMacroPastesTheSavedClipboardAndKeepsThePasteBusy) {
    PutClipboardText(L"saved");
    ASSERT_TRUE(m_dlg->m_clipSnapshot.Capture());
    PutClipboardText(L"segment");
    // Both flags start out opposite to the values checked below, which shows that the macro itself
    // changes them.
    m_dlg->m_bBusy = false;
    g_bClipCaptureArmed = true;

    TypingTarget target;
    m_dlg->RunActionMacro(L"Clip(");
    EXPECT_EQ(target.WaitFor(L"saved"), L"saved");
    EXPECT_TRUE(m_dlg->m_bBusy) << "the paste stays busy until it ends";
    EXPECT_FALSE(g_bClipCaptureArmed) << "the capture stays disarmed until the paste ends";
    EXPECT_FALSE(m_dlg->m_clipSnapshot.IsEmpty()) << "the snapshot is kept for the restore";
    EXPECT_EQ(ReadClipboardText(), L"saved");
    const std::vector<UINT> formats = cliptest::Formats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), g_cfViewerIgnore), formats.end());
}

TEST_F(MacroClipboardTest, ClipMacroWithANumberPastesThatHistoryEntry) {
    AddHistoryEntry(L"older");
    AddHistoryEntry(L"newest");
    PutClipboardText(L"segment");
    g_bClipCaptureArmed = true;

    // No such entry, or no number: nothing but the waits.
    TypingTarget target;
    // With two entries, 9 is past the oldest, "x" is not a number and 0 lies below the first. Each
    // must leave the flags and the clipboard as they were.
    for (const wchar_t* name : {L"Clip(9", L"Clip(x", L"clip(0"}) {
        m_dlg->RunActionMacro(name);
        EXPECT_FALSE(m_dlg->m_bBusy) << CString(name).ToUtf8();
        EXPECT_TRUE(g_bClipCaptureArmed) << CString(name).ToUtf8();
        EXPECT_EQ(ReadClipboardText(), L"segment") << CString(name).ToUtf8();
    }
    // Gives a keystroke sent by mistake time to reach the edit before it is checked for being
    // empty.
    TypingTarget::Pump(100);
    EXPECT_EQ(target.Text(), L"");

    // Number 2 is the entry before the newest. Its text replaces "segment" on the clipboard and is
    // still there after the paste.
    m_dlg->RunActionMacro(L"CLIP(2");
    EXPECT_EQ(target.WaitFor(L"older"), L"older");
    EXPECT_TRUE(m_dlg->m_bBusy);
    EXPECT_FALSE(g_bClipCaptureArmed);
    EXPECT_EQ(ReadClipboardText(), L"older");
}

} // namespace

// The whole paste sequence into a real notepad in another process: the text that arrives, the
// clipboard at the moment of the paste, and the user's clipboard afterwards.
#include "engine/cf_html.h"
#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "engine/list_dialog.h"
#include "engine/modifier_release.h"
#include "paste_fixture.h"
#include "settings/globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using pastetest::ClipboardRecorder;
using pastetest::DialogCanceller;
using pastetest::UnicodeBytes;

bool Contains(const std::vector<UINT>& formats, UINT format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// The tests share one notepad process, while the dialog and its strings come from the base fixture
// for each test. A test pastes with Dlg().PasteItem on its own thread, then polls notepad for the
// text, because the keystrokes are handled in another process and may still be on their way when
// PasteItem returns.
class PasteNotepadTest : public pastetest::PasteDialogTest {
protected:
    // A failed start leaves the pointer null and keeps the reason, so that SetUp can fail each
    // test with that text instead of letting Pad() dereference null.
    static void SetUpTestSuite() {
        s_notepad = new Notepad;
        if (!s_notepad->Start()) {
            s_problem = s_notepad->Problem();
            delete s_notepad;
            s_notepad = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete s_notepad;
        s_notepad = nullptr;
    }

    // A fatal assertion inside the base SetUp returns from that function alone, so the failure has
    // to be asked for before the dialog is used. PrepareNotepad comes last and needs no such
    // check: googletest does not run a test body after a fatal failure in SetUp.
    void SetUp() override {
        ASSERT_TRUE(s_notepad) << std::string(s_problem.begin(), s_problem.end());
        PasteDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        // Windows gives the same number for the same format name, so this value can be compared
        // with the formats that a paste puts on the clipboard under that name.
        m_ignore = RegisterClipboardFormatW(L"Clipboard Viewer Ignore");
        PrepareNotepad();
    }

    // Empties notepad, brings it to the front and records it as the target.
    void PrepareNotepad() {
        Pad().Clear();
        ASSERT_TRUE(Pad().Focus());
        // Cleared first, so that the comparison below cannot pass on a window remembered in an
        // earlier round.
        Dlg().m_hTargetWnd = nullptr;
        Dlg().RememberTarget();
        ASSERT_EQ(Dlg().m_hTargetWnd, Pad().Main());
    }

    // The state that a paste must leave behind, whether it went through, gave nothing or was
    // stopped. The snapshot is empty both after a restore and when no clipboard was saved.
    void ExpectIdle() {
        EXPECT_FALSE(Dlg().m_bBusy);
        EXPECT_FALSE(Dlg().m_bInPaste);
        EXPECT_TRUE(g_bClipCaptureArmed);
        EXPECT_TRUE(Dlg().m_clipSnapshot.IsEmpty());
    }

    static Notepad& Pad() { return *s_notepad; }

    UINT m_ignore = 0;

private:
    // Static because googletest builds a new fixture object for each test, while notepad has to
    // outlive them all.
    static Notepad* s_notepad;
    static std::wstring s_problem;
};

Notepad* PasteNotepadTest::s_notepad = nullptr;
std::wstring PasteNotepadTest::s_problem;

TEST_F(PasteNotepadTest, StringsArriveAndTheUserClipboardComesBack) {
    // A macro that types a key splits the string into segments: the third case pastes "first",
    // types Tab, pastes "second", types Enter and pastes "third", which notepad shows as
    // "first\tsecond\r\nthird".
    struct Case {
        ItemType type;
        const wchar_t* data;
        const wchar_t* expected;
        bool shiftInsert;
    } cases[] = {
        {ItemType::TextString, L"Hello, notepad \x00E4\x20AC", L"Hello, notepad \x00E4\x20AC",
         false},
        {ItemType::TextString, L"Shift+Insert pastes too", L"Shift+Insert pastes too", true},
        // Keys typed between the segments.
        {ItemType::TextString, L"first%Control(TAB)%second%control(enter)%third",
         L"first\tsecond\r\nthird", false},
        {ItemType::TextString, L"%Print(typed)% and pasted", L"typed and pasted", false},
        // The plain text of an RTF string, without its final paragraph mark.
        {ItemType::RtfString, L"{\\rtf1\\ansi plain {\\b bold} text}", L"plain bold text", false},
        {ItemType::RtfString, L"{\\rtf1\\ansi one%Control(TAB)%{\\i two}\\par three}",
         L"one\ttwo\r\nthree", false},
    };
    // Expects the counter to start the test at zero and to rise by one for each string, however
    // many segments it has.
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "string " << CString(c.data).ToUtf8());
        PrepareNotepad();
        PutUserClipboard();
        Dlg().m_bUseShiftInsert = c.shiftInsert;
        HTREEITEM item = AddString(c.type, c.data);
        Dlg().PasteItem(item, false);
        // Checked before the wait for notepad's text: the clipboard has to be back when PasteItem
        // returns, not some time later.
        ExpectUserClipboard("right after the paste");
        EXPECT_EQ(Pad().WaitForText(c.expected), c.expected);
        EXPECT_EQ(g_nInsertCount, ++count);
        EXPECT_EQ(g_hLastPastedItem, item);
        ExpectIdle();
    }
    EXPECT_EQ(g_nClipInsertCount, 0);
}

TEST_F(PasteNotepadTest, HtmlStringIsOnTheClipboardAsHtmlFormatWhenItIsPasted) {
    // Has to run before the paste, since the HTML is on the clipboard just until the user's
    // formats are put back. It therefore also records the user's clipboard, which the loop below
    // skips.
    ClipboardRecorder recorder;
    ASSERT_TRUE(recorder.Running());
    PutUserClipboard();
    const CString fragment = L"<b>bold</b> html \x00E4";
    // Notepad takes no HTML; the typed text after it shows that the paste went on.
    const CString item = CString(PasteAsHtmlMarker) + L"\r\n" + fragment + L"%Print(!)%";
    Dlg().PasteItem(AddString(ItemType::TextString, item), false);
    EXPECT_EQ(Pad().WaitForText(L"!"), L"!");
    ExpectUserClipboard("after the paste");

    // Without this flag the test would pass if the loop found no HTML state at all.
    bool seen = false;
    for (const ClipboardRecorder::State& state : recorder.States()) {
        if (!Contains(state.formats, g_cfHtml))
            continue;
        seen = true;
        // Compared as a whole list, so the order counts and an additional format, such as a plain
        // text version, fails the test.
        const std::vector<UINT> expected = {m_ignore, g_cfHtml};
        EXPECT_EQ(state.formats, expected);
        EXPECT_EQ(state.html, WrapFragmentAsCfHtml(fragment));
    }
    EXPECT_TRUE(seen) << "no clipboard with HTML Format was seen";
    ExpectIdle();
}

// The text looks like macros on purpose: it must arrive letter for letter, which shows that a
// history entry is not expanded.
TEST_F(PasteNotepadTest, HistoryEntryPastesItsFormatsWithoutMacrosAndCountsAsHistoryInsertion) {
    const UINT cfHistory = RegisterClipboardFormatW(L"Verbantine Paste Test History Format");
    const CString text = L"history %Print(not run)% %Dictionary(x)%";
    // The length of 8 is given because the bytes contain a zero; without it the string would end
    // after "hist".
    HTREEITEM item = AddHistoryEntry(
        {{cfHistory, std::string("hist\x00ory", 8)}, {CF_UNICODETEXT, UnicodeBytes(text)}});
    for (bool asPlain : {false, true}) {
        SCOPED_TRACE(asPlain ? "as plain text" : "all formats");
        // A new recorder for each round, so that the states of the paste with all formats are not
        // judged by the rule for plain text.
        ClipboardRecorder recorder;
        ASSERT_TRUE(recorder.Running());
        PrepareNotepad();
        PutUserClipboard();
        Dlg().PasteItem(item, asPlain);
        ExpectUserClipboard("after the paste");
        EXPECT_EQ(Pad().WaitForText(text), text.str());
        EXPECT_EQ(g_hLastPastedItem, item);
        ExpectIdle();

        // The entry's own clipboard: the ignore format and text, none of the user's formats
        // (the recorder may see one state more than once).
        int seen = 0;
        for (const ClipboardRecorder::State& state : recorder.States()) {
            // A state with m_cfTest is the user's clipboard, before or after the paste; one
            // without the ignore format or without text is not the complete entry.
            if (!Contains(state.formats, m_ignore) || !Contains(state.formats, CF_UNICODETEXT) ||
                Contains(state.formats, m_cfTest))
                continue;
            ++seen;
            EXPECT_EQ(Contains(state.formats, cfHistory), !asPlain);
        }
        EXPECT_GE(seen, 1);
    }
    // Both rounds count as history insertions, and neither touches the counter of ordinary
    // strings.
    EXPECT_EQ(g_nClipInsertCount, 2);
    EXPECT_EQ(g_nInsertCount, 0);
}

// Restoring is off, yet the user's clipboard must come back: %Clip()% needs its contents while the
// paste itself overwrites the clipboard. The next test shows the same setting without the macro,
// where the pasted text stays.
TEST_F(PasteNotepadTest, ClipMacroWithRestoreOffPastesTheSavedClipboardAndPutsItBack) {
    g_bRestoreClipboard = false;
    PutUserClipboard();
    Dlg().PasteItem(AddString(ItemType::TextString, L"[%Clip()%]"), false);
    // The part between the brackets has to match the Unicode text that UserClipboard supplies.
    const CString expected = L"[the user's own text \x00E4\x20AC]";
    EXPECT_EQ(Pad().WaitForText(expected), expected.str());
    ExpectUserClipboard("after the paste");
    EXPECT_TRUE(Dlg().m_clipSnapshot.IsEmpty()) << "the snapshot is put back and forgotten";
}

TEST_F(PasteNotepadTest, WithoutRestoreTheLastSegmentStaysOnTheClipboard) {
    g_bRestoreClipboard = false;
    PutUserClipboard();
    Dlg().PasteItem(AddString(ItemType::TextString, L"one%Control(TAB)%two"), false);
    EXPECT_EQ(Pad().WaitForText(L"one\ttwo"), L"one\ttwo");
    std::string bytes;
    ASSERT_TRUE(cliptest::Read(CF_UNICODETEXT, bytes));
    // The string is pasted as "one", a typed Tab and "two", so the last segment is what remains,
    // including its terminating zero.
    EXPECT_EQ(bytes, UnicodeBytes(L"two"));
    EXPECT_TRUE(Contains(cliptest::Formats(), m_ignore));
}

TEST_F(PasteNotepadTest, SearchTextStaysWhenTheDialogStaysAndGoesWhenItHides) {
    for (BOOL hideAfter : {FALSE, TRUE}) {
        PrepareNotepad();
        Dlg().m_bHideWindowAfter = hideAfter;
        Dlg().m_editSearch.SetWindowText(L"search");
        Dlg().PasteItem(AddString(ItemType::TextString, L"x"), false);
        EXPECT_EQ(Pad().WaitForText(L"x"), L"x");
        EXPECT_EQ(Dlg().m_editSearch.GetWindowText().str(), hideAfter ? L"" : L"search");
        // The dialog was hidden before the paste, so it must stay hidden in both rounds, even when
        // it is not set to hide afterwards.
        EXPECT_FALSE(Dlg().IsWindowVisible());
        ExpectIdle();
    }
}

TEST_F(PasteNotepadTest, FromTheDialogInFrontTheTargetGetsThePasteAndTheDialogComesBack) {
    for (BOOL hideAfter : {TRUE, FALSE}) {
        SCOPED_TRACE(hideAfter ? "and close" : "dialog stays");
        PrepareNotepad();
        Dlg().m_bTreeStale = false;
        Dlg().ShowSelDlg();
        const DWORD start = GetTickCount();
        // The dialog belongs to this thread and needs its messages pumped to come to the front.
        // The unsigned difference of tick counts stays right when the counter wraps.
        while (GetForegroundWindow() != Dlg().m_hWnd && GetTickCount() - start < 10000) {
            PumpMessages(0, 0);
            Sleep(20);
        }
        ASSERT_EQ(GetForegroundWindow(), Dlg().m_hWnd);
        Dlg().m_bHideWindowAfter = hideAfter;
        Dlg().PasteItem(AddString(ItemType::TextString, L"from the dialog"), false);
        EXPECT_EQ(Pad().WaitForText(L"from the dialog"), L"from the dialog");
        EXPECT_EQ(Dlg().IsWindowVisible() != FALSE, !hideAfter);
        // When the dialog closes, notepad keeps the foreground; when it stays, the paste has to
        // bring the dialog back in front after notepad had the focus.
        EXPECT_EQ(GetForegroundWindow(), hideAfter ? Pad().Main() : Dlg().m_hWnd);
        ExpectIdle();
        // The second round leaves the dialog showing; the next use of notepad should not have to
        // compete with it.
        Dlg().ShowWindow(SW_HIDE);
    }
}

TEST_F(PasteNotepadTest, TheTargetIsNotActivatedWhileTheDialogIsNotInFront) {
    // As from the tray menu or the quick-paste hot key: the window in front gets the paste.
    HWND other = CreateWindowExW(0, L"STATIC", L"other target", WS_POPUP, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(other);
    // Points the remembered target at a window that is not in front. If the paste activated it,
    // the text would miss notepad and the foreground check would fail.
    Dlg().m_hTargetWnd = other;
    Dlg().PasteItem(AddString(ItemType::TextString, L"in front"), false);
    EXPECT_EQ(Pad().WaitForText(L"in front"), L"in front");
    EXPECT_EQ(GetForegroundWindow(), Pad().Main());
    DestroyWindow(other);
}

// Calls a paste of its item when it receives WM_APP, as a hot key handled in one of the
// paste's message pumps would.
class NestedPaster {
public:
    // The window belongs to the calling thread, so its messages are handled when that thread
    // pumps, which during a test means inside PasteItem. The dialog must outlive this object,
    // which holds a reference to it.
    NestedPaster(CSelDlg& dlg, HTREEITEM item) : m_dlg(dlg), m_item(item) {
        m_window = cliptest::CreateTestWindow(L"VbNestedPaster", Proc, this);
    }
    ~NestedPaster() { DestroyWindow(m_window); }
    void Post() { PostMessageW(m_window, WM_APP, 0, 0); }
    int Calls() const { return m_calls; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<NestedPaster*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Messages also arrive while the window is being created, before its user data is set,
        // hence the test for null.
        if (message == WM_APP && self) {
            // Counted before the nested call, so Calls() tells that the request arrived even
            // though the paste was refused.
            ++self->m_calls;
            self->m_dlg.PasteItem(self->m_item, false);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    CSelDlg& m_dlg;
    HTREEITEM m_item;
    HWND m_window = nullptr;
    int m_calls = 0;
};

TEST_F(PasteNotepadTest, APasteRequestedWhileAPasteRunsIsRefused) {
    PutUserClipboard();
    HTREEITEM outer = AddString(ItemType::TextString, L"outer");
    NestedPaster nested(Dlg(), AddString(ItemType::TextString, L"nested"));
    // Posted before the paste because PasteItem blocks; the message waits in the queue until the
    // paste pumps.
    nested.Post();
    Dlg().PasteItem(outer, false);
    EXPECT_EQ(nested.Calls(), 1) << "the request arrived during the paste";
    EXPECT_EQ(Pad().WaitForText(L"outer"), L"outer");
    ExpectUserClipboard("after the paste");
    // The refused request leaves no trace: it is neither counted nor remembered as the last pasted
    // item.
    EXPECT_EQ(g_nInsertCount, 1);
    EXPECT_EQ(g_hLastPastedItem, outer);
    ExpectIdle();
}

TEST_F(PasteNotepadTest, StringsThatGiveNothingPasteNothingYetCountAndAreRemembered) {
    const struct Case {
        ItemType type;
        const wchar_t* data;
    } cases[] = {
        {ItemType::TextString, L"a%List(x\r\ny)%b"}, // the pick is cancelled
        {ItemType::RtfString, L"{\\rtf1\\ansi a%List(x\r\ny)%b}"},
        {ItemType::TextString, L"%Remark(nothing)%"},
        {ItemType::RtfString, L"{\\rtf1\\ansi %Remark(nothing)%}"},
        {ItemType::RtfString, L""},
    };
    // Each round adds two, one for the string that gives nothing and one for "after", so the
    // second case expects 3 after its first paste.
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "string " << CString(c.data).ToUtf8());
        PrepareNotepad();
        PutUserClipboard();
        HTREEITEM item = AddString(c.type, c.data);
        {
            // Limited to this block, so that it closes the list dialog of the string under test
            // and is gone before the next paste.
            DialogCanceller canceller;
            Dlg().PasteItem(item, false);
        }
        EXPECT_EQ(g_nInsertCount, ++count);
        EXPECT_EQ(g_hLastPastedItem, item);
        ExpectUserClipboard("after the paste");
        ExpectIdle();
        // Whatever the paste sent (the user's clipboard, say) would come before this text.
        ASSERT_TRUE(Pad().Focus());
        Dlg().PasteItem(AddString(ItemType::TextString, L"after"), false);
        ++count;
        EXPECT_EQ(Pad().WaitForText(L"after"), L"after");
    }
}

// Holds one modifier down through the key-state seam until releaseAt on a clock that moves
// 250 ms at each reading (INFINITE: for good), so the paste's wait runs its course at once. A
// %List()% pick takes "b" meanwhile, as after Ctrl+label with Shift still down.
class HeldModifier {
public:
    // The clock advances when it is read, not when the key is asked about. With releaseAt 2000 the
    // key is up from the eighth reading on (8 x 250), without real waiting.
    HeldModifier(int vk, DWORD releaseAt) {
        SetModifierWaitClock([this] { return m_now += 250; });
        SetModifierKeyStateSource(
            [this, vk, releaseAt](int key) { return key == vk && m_now < releaseAt; });
        SetListDialogRunner([](CString& text, CWnd*) {
            text = L"b";
            return IDOK;
        });
    }
    // The installed functions hold a pointer to this object, so they must be removed before it
    // goes. The seams are global: two of these objects at a time would replace each other's
    // functions.
    ~HeldModifier() {
        SetModifierWaitClock(nullptr);
        SetModifierKeyStateSource(nullptr);
        SetListDialogRunner(nullptr);
    }
    HeldModifier(const HeldModifier&) = delete;
    HeldModifier& operator=(const HeldModifier&) = delete;
    DWORD Now() const { return m_now; }

private:
    DWORD m_now = 0;
};

TEST_F(PasteNotepadTest, AModifierHeldPastTheWaitStopsThePasteWithTheUserClipboardBack) {
    const UINT cfHistory = RegisterClipboardFormatW(L"Verbantine Paste Test History Format");
    const struct Case {
        ItemType type;
        const wchar_t* data;
        int vk;
        bool restore;
    } cases[] = {
        {ItemType::TextString, L"%List(a\r\nb)%tail%Control(ENTER)%", VK_SHIFT, true},
        {ItemType::TextString, L"x%Control(TAB)%%List(a\r\nb)%y", VK_MENU, true},
        // Without the restore nothing was saved: the user's clipboard is never touched.
        {ItemType::TextString, L"%List(a\r\nb)%tail", VK_MENU, false},
        {ItemType::TextString, L"[%Clip()%]%List(a\r\nb)%", VK_SHIFT, false},
        {ItemType::RtfString, L"{\\rtf1\\ansi rtf %List(a\r\nb)% text}", VK_SHIFT, true},
        {ItemType::HistoryEntry, L"history entry", VK_MENU, true},
        {ItemType::HistoryEntry, L"history entry", VK_SHIFT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "string " << CString(c.data).ToUtf8() << ", key " << c.vk
                                        << ", restore " << c.restore);
        g_bRestoreClipboard = c.restore;
        PrepareNotepad();
        PutUserClipboard();
        HTREEITEM item = c.type == ItemType::HistoryEntry
                             ? AddHistoryEntry({{cfHistory, std::string("hist", 4)},
                                                {CF_UNICODETEXT, UnicodeBytes(c.data)}})
                             : AddString(c.type, c.data);
        {
            // The block ends the hold before the closing paste; with the key still down for good,
            // that paste would be stopped as well.
            HeldModifier held(c.vk, INFINITE);
            Dlg().PasteItem(item, false);
            EXPECT_GE(held.Now(), kModifierReleaseLimitMs) << "the paste did not wait";
        }
        ExpectUserClipboard("after the stopped paste");
        ExpectIdle();
        // Whatever the stopped paste sent would come before this text.
        g_bRestoreClipboard = true;
        ASSERT_TRUE(Pad().Focus());
        Dlg().PasteItem(AddString(ItemType::TextString, L"after"), false);
        // Exactly "after" means the stopped paste sent nothing, not even the "x" and the Tab that
        // precede the list in the second case.
        EXPECT_EQ(Pad().WaitForText(L"after"), L"after");
    }
}

TEST_F(PasteNotepadTest, AModifierReleasedWithinTheWaitLetsThePasteGoOn) {
    const struct Case {
        ItemType type;
        const wchar_t* data;
        const wchar_t* expected;
    } cases[] = {
        {ItemType::TextString, L"%List(a\r\nb)%tail", L"btail"},
        {ItemType::RtfString, L"{\\rtf1\\ansi rtf %List(a\r\nb)% text}", L"rtf b text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "string " << CString(c.data).ToUtf8());
        PrepareNotepad();
        PutUserClipboard();
        // Eight clock readings until the release, which has to lie below kModifierReleaseLimitMs
        // for the paste to go on. The list gives "b", so the first string becomes "btail".
        HeldModifier held(VK_SHIFT, 2000);
        Dlg().PasteItem(AddString(c.type, c.data), false);
        EXPECT_EQ(Pad().WaitForText(c.expected), c.expected);
        ExpectUserClipboard("after the paste");
        ExpectIdle();
    }
}

// A Ctrl+label pick may leave Ctrl down: Ctrl+V with Ctrl held is still Ctrl+V.
TEST_F(PasteNotepadTest, ThePasteKeystrokesOwnModifierHeldDoesNotStopIt) {
    PrepareNotepad();
    PutUserClipboard();
    HeldModifier held(VK_CONTROL, INFINITE);
    Dlg().PasteItem(AddString(ItemType::TextString, L"with Ctrl held"), false);
    // Ctrl never comes up here, so a wait that did not leave it out would run to the limit and
    // stop the paste, as it does for Shift and Alt in the earlier test.
    EXPECT_LT(held.Now(), kModifierReleaseLimitMs) << "the paste waited for Ctrl";
    EXPECT_EQ(Pad().WaitForText(L"with Ctrl held"), L"with Ctrl held");
    ExpectUserClipboard("after the paste");
    ExpectIdle();
}

} // namespace

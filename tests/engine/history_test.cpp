// The clipboard-history capture: its rules on their own, and the capture on a hidden selection
// dialog against the real clipboard, driven by clipboard notifications and a fixed clock.
#include "clipboard_test_util.h"
#include "engine/clip_history.h"
#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "shell/seldlg_fixture.h"
#include "settings/globals.h"
#include "settings/settings_file.h"
#include "settings/startup_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using cliptest::FormatBytes;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

// Upper limit for waiting on notifications, so that a missing one fails the test instead of
// hanging it.
constexpr DWORD kDeadlineMs = 10000;

std::string UnicodeBytes(const wchar_t* text) {
    // The count includes the terminating zero, as clipboard texts carry it: "a" gives 4 bytes here
    // and 2 in AnsiBytes.
    return std::string(reinterpret_cast<const char*>(text), (wcslen(text) + 1) * sizeof(wchar_t));
}

std::string AnsiBytes(const char* text) {
    return std::string(text, strlen(text) + 1);
}

// The registered formats of a history entry, as the start-up registers them.
void RegisterHistoryFormats() {
    RegisterStartupClipboardFormats();
}

// The formats a history entry keeps, listed here apart from the code under test.
std::vector<UINT> KeptFormats() {
    const wchar_t* names[] = {L"Rich Text Format",
                              L"HTML Format",
                              L"Star Embed Source (XML)",
                              L"Star Object Descriptor (XML)",
                              L"XML Spreadsheet",
                              L"CSV",
                              L"Biff8",
                              L"Biff12"};
    std::vector<UINT> kept = {CF_LOCALE,  CF_DIF,  CF_DIBV5,      CF_SYLK,
                              CF_DSPTEXT, CF_TEXT, CF_UNICODETEXT};
    // Registering a name that already exists returns its existing id, so these ids equal the ones
    // the program gets for the same names.
    for (const wchar_t* name : names)
        kept.push_back(RegisterClipboardFormatW(name));
    return kept;
}

// ---- The rules ----

TEST(ClipNotifyRuleTest, DueOnlyWhenMoreThan100msHavePassed) {
    struct Case {
        // Unsigned, so that a difference across the wrap comes out right: 0x60 - 0xFFFFFFF0 is
        // 0x70, which is 112.
        DWORD now, last;
        bool due;
    } cases[] = {
        {1000, 900, false},                // exactly 100 ms
        {1001, 900, true},                 // 101 ms
        {950, 900, false},                 // 50 ms
        {900, 900, false},                 // the same tick
        {0x00000050u, 0xFFFFFFF0u, false}, // 96 ms across the wrap of the tick count
        {0x00000060u, 0xFFFFFFF0u, true},  // 112 ms across the wrap
        {5000, 0, true},                   // the first notification of a run
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsClipNotifyDue(c.now, c.last), c.due) << c.now << " after " << c.last;
}

TEST(HistoryFormatRuleTest, WhatEachFormatGivesTheEntry) {
    // Done before the table is built, so that the rule and the table compare the same ids.
    RegisterHistoryFormats();
    using U = HistoryFormatUse;
    // The two flags change the result for CF_UNICODETEXT alone in this table. Coming first, it
    // also supplies the entry's text; after CF_TEXT it is merely copied; after CF_TEXT with the
    // fix on it is skipped, because the capture then makes its own Unicode text from the ANSI one.
    struct Case {
        UINT format;
        bool textFirst;
        bool fix;
        U use;
    } cases[] = {
        {CF_UNICODETEXT, false, false, U::CopyWithText},
        {CF_UNICODETEXT, false, true, U::CopyWithText},
        {CF_UNICODETEXT, true, false, U::Copy},
        {CF_UNICODETEXT, true, true, U::Skip},
        {CF_TEXT, false, false, U::Copy},
        {CF_LOCALE, false, false, U::Copy},
        {CF_DIF, true, false, U::Copy},
        {CF_DIBV5, false, false, U::Copy},
        {CF_SYLK, false, false, U::Copy},
        {CF_DSPTEXT, false, false, U::Copy},
        {RegisterClipboardFormatW(L"Rich Text Format"), false, false, U::Copy},
        {RegisterClipboardFormatW(L"HTML Format"), false, false, U::Copy},
        {RegisterClipboardFormatW(L"Star Embed Source (XML)"), false, false, U::Copy},
        {RegisterClipboardFormatW(L"Star Object Descriptor (XML)"), false, false, U::Copy},
        {RegisterClipboardFormatW(L"XML Spreadsheet"), false, false, U::Copy},
        {RegisterClipboardFormatW(L"CSV"), false, false, U::Copy},
        {RegisterClipboardFormatW(L"Biff8"), false, false, U::Copy},
        {RegisterClipboardFormatW(L"Biff12"), false, false, U::Copy},
        {CF_DIB, false, false, U::Skip},
        {CF_BITMAP, false, false, U::Skip},
        {CF_OEMTEXT, false, false, U::Skip},
        {CF_HDROP, false, false, U::Skip},
        {CF_ENHMETAFILE, false, false, U::Skip},
        {RegisterClipboardFormatW(L"BIFF5"), false, false, U::Skip},
        {RegisterClipboardFormatW(L"image/png"), false, false, U::Skip},
        {RegisterClipboardFormatW(L"Verbantine History Test Format"), false, false, U::Skip},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryFormatUseOf(c.format, c.textFirst, c.fix), c.use)
            << "format " << c.format << " text first " << c.textFirst << " fix " << c.fix;
}

TEST(ExceptAppTest, MatchesTheWholeNameBetweenSemicolons) {
    // A name matches only with a semicolon on both sides, so a list needs them at its two ends as
    // well. "pad.exe" fails in ";notepad.exe;" because a "t" stands before it. An empty name
    // matches nothing, not even ";;", where a plain search for two semicolons would succeed.
    struct Case {
        const wchar_t* module;
        const wchar_t* list;
        bool excepted;
    } cases[] = {
        {L"notepad.exe", L";notepad.exe;", true},
        {L"NotePad.EXE", L";notepad.exe;", true},
        {L"keepass.exe", L";excel.exe;keepass.exe;winword.exe;", true},
        {L"notepad.exe", L"notepad.exe", false},
        {L"notepad.exe", L";notepad.exe", false},
        {L"notepad.exe", L"notepad.exe;", false},
        {L"pad.exe", L";notepad.exe;", false},
        {L"notepad.exe", L";notepad.exe.bak;", false},
        {L"notepad.exe", L"", false},
        {L"", L";;", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsExceptedApp(c.module, c.list), c.excepted)
            << CString(c.module).ToUtf8() << " in " << CString(c.list).ToUtf8();
}

TEST(HistoryLimitTest, OldestEntriesToDropBeforeAnAddition) {
    // Room is made for the entry about to be added, so the number is count - limit + 1 and not
    // below zero: 12 entries at limit 10 drop 3, and the 9 left become 10 with the new one. A
    // limit of zero or less drops everything.
    struct Case {
        int count, limit, drop;
    } cases[] = {
        {0, 10, 0}, {9, 10, 0}, {10, 10, 1}, {12, 10, 3}, {0, 1, 0},
        {1, 1, 1},  {3, 0, 3},  {3, -2, 3},  {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryEntriesToDrop(c.count, c.limit), c.drop)
            << c.count << " entries, limit " << c.limit;
    EXPECT_TRUE(HistoryKeepsEntries(1));
    EXPECT_FALSE(HistoryKeepsEntries(0));
    EXPECT_FALSE(HistoryKeepsEntries(-1));
}

TEST(HistoryTextTest, RepeatsIgnoreLetterCase) {
    EXPECT_TRUE(IsSameHistoryText(L"Hello", L"hELLO"));
    // Case is folded beyond ASCII too, here for an accented Latin letter and a Cyrillic one.
    EXPECT_TRUE(IsSameHistoryText(L"\x00C4rger \x0416", L"\x00E4RGER \x0436"));
    // A trailing space makes a different text; nothing is trimmed before comparing.
    EXPECT_FALSE(IsSameHistoryText(L"Hello", L"Hello "));
    EXPECT_FALSE(IsSameHistoryText(L"", L"x"));
}

TEST(HistoryTextTest, CaptionNamesTitleProgramAndTime) {
    const CString caption = HistoryCaption(L"Paint", L"mspaint.exe", 1800000000);
    // The pattern fixes the form of the time but not its digits, so the result does not hang on
    // the machine's time zone.
    EXPECT_THAT(caption.ToUtf8(),
                MatchesRegex("From: Paint \\(mspaint\\.exe\\) \\d\\d:\\d\\d:\\d\\d"));
}

TEST(HistoryTextTest, TextsAreReadUpToTheirZeroAndNeverBeyondTheData) {
    // Bytes after the data stand for the memory that follows a block without a zero.
    const char ansi[] = "xyz\0more";
    // Length 3 ends right before the zero, so the length alone stops the reading. Length 9 covers
    // the whole array, and there the zero stops it before "more".
    EXPECT_EQ(TextOfAnsiBytes(reinterpret_cast<const BYTE*>(ansi), 3), L"xyz");
    EXPECT_EQ(TextOfAnsiBytes(reinterpret_cast<const BYTE*>(ansi), 9), L"xyz");
    EXPECT_EQ(TextOfAnsiBytes(reinterpret_cast<const BYTE*>(ansi), 0), L"");
    // A null pointer gives an empty text even with a length that is not zero.
    EXPECT_EQ(TextOfAnsiBytes(nullptr, 4), L"");
    const wchar_t unicode[] = L"abc\0def";
    EXPECT_EQ(TextOfUnicodeBytes(reinterpret_cast<const BYTE*>(unicode), 6), L"abc");
    // Five bytes hold two whole characters; the odd byte is dropped rather than completed from
    // memory beyond the data.
    EXPECT_EQ(TextOfUnicodeBytes(reinterpret_cast<const BYTE*>(unicode), 5), L"ab");
    EXPECT_EQ(TextOfUnicodeBytes(reinterpret_cast<const BYTE*>(unicode), sizeof(unicode)), L"abc");
}

TEST(ClipOwnerTest, ProgramNameOfAProcess) {
    const CString own = ProcessModuleName(GetCurrentProcessId());
    // The name is that of the test executable. The owner caption and the except-list tests expect
    // it too, so renaming the program means changing all of them.
    EXPECT_EQ(own.CompareNoCase(L"engine_history_tests.exe"), 0) << own.ToUtf8();
    EXPECT_TRUE(ProcessModuleName(0).IsEmpty());
    // Process ids are multiples of four: this one never exists.
    EXPECT_TRUE(ProcessModuleName(0xFFFFFFF1u).IsEmpty());
}

// ---- Windows of the tests ----

// A top-level window that counts the clipboard notifications it gets: as format listener, or
// as a clipboard viewer that passes WM_DRAWCLIPBOARD on along the chain.
class ClipboardWatcher {
public:
    enum class Mode { Listener, Viewer };

    explicit ClipboardWatcher(Mode mode) : m_mode(mode) {
        // The explicit null parent replaces the helper's message-only default. The class name is
        // shared by both modes, which works because they use the same procedure.
        m_hwnd = cliptest::CreateTestWindow(L"VbHistoryTestWatcher", Proc, this, nullptr);
        if (mode == Mode::Listener)
            AddClipboardFormatListener(m_hwnd);
        else
            m_next = SetClipboardViewer(m_hwnd);
    }
    ~ClipboardWatcher() {
        // Leaving comes before the window is destroyed, so that neither the listener list nor the
        // viewer chain keeps a dead window.
        Leave();
        DestroyWindow(m_hwnd);
    }
    void Leave() {
        // A test may leave early; the destructor's call then has nothing more to do. Leaving a
        // chain twice would hand the system an outdated neighbour.
        if (m_left)
            return;
        m_left = true;
        if (m_mode == Mode::Listener)
            RemoveClipboardFormatListener(m_hwnd);
        else
            ChangeClipboardChain(m_hwnd, m_next);
    }
    HWND Hwnd() const { return m_hwnd; }
    HWND Next() const { return m_next; }
    int Count() const { return m_count; }

    // Pumps the thread's messages until this window has had count notifications, then once
    // more, so that what was posted together with the last one has been handled too.
    bool WaitForCount(int count) {
        const DWORD start = GetTickCount();
        // A count already reached skips the loop, so the call then comes down to a single pump of
        // the queue.
        while (m_count < count && GetTickCount() - start < kDeadlineMs) {
            PumpMessages(0, 0);
            Sleep(5);
        }
        PumpMessages(0, 0);
        return m_count >= count;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Null until the helper has stored the pointer, so messages sent during creation get the
        // default handling.
        auto* self = reinterpret_cast<ClipboardWatcher*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && (message == WM_CLIPBOARDUPDATE || message == WM_DRAWCLIPBOARD)) {
            ++self->m_count;
            // Posted rather than sent, so this procedure does not wait for the next viewer to
            // handle it.
            if (message == WM_DRAWCLIPBOARD && self->m_next)
                PostMessageW(self->m_next, WM_DRAWCLIPBOARD, 0, 0);
            return 0;
        }
        if (self && message == WM_CHANGECBCHAIN) {
            // wParam names the window leaving the chain and lParam the one behind it. If our
            // neighbour leaves, we link to its successor; otherwise the message travels on until
            // it reaches the window it concerns.
            if (reinterpret_cast<HWND>(wParam) == self->m_next)
                self->m_next = reinterpret_cast<HWND>(lParam);
            else if (self->m_next)
                SendMessageW(self->m_next, message, wParam, lParam);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    Mode m_mode;
    HWND m_hwnd = nullptr;
    // The window behind this one in the viewer chain; null at the chain's end and in listener
    // mode.
    HWND m_next = nullptr;
    int m_count = 0;
    bool m_left = false;
};

// A titled top-level window with an untitled child, to own the clipboard.
class OwnerWindows {
public:
    // The clipboard will belong to the untitled child, so a caption can only show the title if the
    // capture goes up to the top-level window.
    OwnerWindows() {
        m_top = CreateWindowExW(0, L"STATIC", L"History Test Owner", WS_OVERLAPPED, 0, 0, 50, 50,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        m_child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, m_top, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    }
    // Destroying the parent destroys the child with it.
    ~OwnerWindows() { DestroyWindow(m_top); }
    HWND Child() const { return m_child; }

private:
    HWND m_top = nullptr;
    HWND m_child = nullptr;
};

// Puts the formats on the clipboard with the window as its owner.
bool PutOwned(HWND owner, const std::vector<FormatBytes>& formats) {
    const DWORD start = GetTickCount();
    while (!OpenClipboard(owner)) {
        if (GetTickCount() - start > 5000)
            return false;
        Sleep(1);
    }
    // This step makes the window passed to OpenClipboard the clipboard's owner; opening alone
    // would not change the owner.
    EmptyClipboard();
    bool ok = true;
    for (const auto& [format, bytes] : formats) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (h && !bytes.empty()) {
            memcpy(GlobalLock(h), bytes.data(), bytes.size());
            GlobalUnlock(h);
        }
        if (!h || !SetClipboardData(format, h))
            ok = false;
    }
    CloseClipboard();
    return ok;
}

// ---- The capture on the dialog ----

DWORD s_now = 0;
// A plain function cannot carry state, so the clock lives in s_now and moves only when a test
// advances it.
DWORD FixedTick() {
    return s_now;
}
// A constant time gives two captures the same caption time, which the test of a repeated picture
// needs.
int64_t FixedTime() {
    return 1800000000;
}

// Runs a test on a real dialog that has been taken off the clipboard's notifications. A test
// writes to the clipboard, moves the fake clock and sends the notification itself, so nothing
// depends on real timing; the two tests about joining go back to real notifications.
class HistoryTest : public SelDlgFixture {
protected:
    void SetUp() override {
        SelDlgFixture::SetUp();
        // Emptied before the dialog starts, so that it finds nothing to capture while starting.
        cliptest::Empty();
        StartDialog();
        // The helpers find the entries below this folder, so without it a test would have nothing
        // to check.
        ASSERT_TRUE(m_dlg->m_hHistoryFolder);
        // The tests hand the dialog its notifications themselves.
        m_dlg->LeaveClipboardChain();
        // Handles what was posted before the dialog left, while the clock and the settings below
        // are not yet set.
        PumpMessages(0, 0);
        SetClipNotifyTickSource(FixedTick);
        s_now = 1000000;
        g_dwLastClipNotifyTick = 0;
        // Leaving the clipboard disarmed the capture, so it is armed again by hand.
        g_bClipCaptureArmed = true;
        g_nSleep = 0;
        g_nCHItemCount = 10;
        g_strExceptApps.Empty();
        g_bFixNotUnicodeTextInClipboard = false;
        g_bPlaySound = false;
    }

    void TearDown() override {
        // Both time sources are reset even if a test set only one, as they are global and would
        // reach into the next test.
        SetClipNotifyTickSource(nullptr);
        SetCurrentTimeSource(nullptr);
        // The handle belongs to the tree about to go, so it is cleared before the dialog stops.
        g_hLastPastedItem = nullptr;
        StopDialog();
        cliptest::Empty();
        SelDlgFixture::TearDown();
    }

    // A clipboard change notification, the clock advanced by the gap first.
    void Notify(DWORD gapMs = 1000) {
        // The default gap of 1000 ms is well past the 100 ms rule, so tests about other rules are
        // not refused for timing.
        s_now += gapMs;
        // SendMessage returns after the dialog has handled the notification, so a test can check
        // the tree on its next line.
        m_dlg->SendMessage(WM_CLIPBOARDUPDATE, 0, 0);
    }
    void CopyAndNotify(const wchar_t* text, DWORD gapMs = 1000) {
        // A failed assertion returns from this helper only; the calling test is marked as failed
        // but goes on.
        ASSERT_TRUE(cliptest::Put({{CF_UNICODETEXT, UnicodeBytes(text)}}));
        Notify(gapMs);
    }

    std::vector<HTREEITEM> Entries() const {
        std::vector<HTREEITEM> items;
        if (!m_dlg->m_hHistoryFolder)
            return items;
        // New entries are added at the end, so the list runs from the oldest to the newest.
        for (HTREEITEM item = m_dlg->m_tree.GetChildItem(m_dlg->m_hHistoryFolder); item;
             item = m_dlg->m_tree.GetNextSiblingItem(item))
            items.push_back(item);
        return items;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (HTREEITEM item : Entries())
            texts.push_back(m_dlg->m_tree.GetHistoryText(item).ToUtf8());
        return texts;
    }
    // Needs at least one entry, and the reference is good only while that entry stays in the tree.
    const ItemRecord& Newest() const { return *m_dlg->m_tree.GetItemRecord(Entries().back()); }
    static std::vector<UINT> FormatsOf(const ItemRecord& record) {
        std::vector<UINT> formats;
        for (const auto& entry : record.historyFormats)
            formats.push_back(entry->format);
        return formats;
    }
    static std::string BytesOf(const ClipboardFormatEntry& entry) {
        return std::string(reinterpret_cast<const char*>(entry.data.get()), entry.size);
    }
};

TEST_F(HistoryTest, ChangesCloserThan100msToTheLastHandledOneAreNotCaptured) {
    // The gap counts from the previous notification handled while armed, captured or not.
    struct Step {
        // "six" shows which gap counts: it comes 110 ms after "four", the last one captured, but
        // 80 ms after "five", the last one handled, and is refused. "three" is refused at exactly
        // 100 ms, and "four" passes at 101.
        DWORD gap;
        const wchar_t* text;
        bool captured;
    } steps[] = {
        {1000, L"one", true}, {50, L"two", false}, {100, L"three", false}, {101, L"four", true},
        {30, L"five", false}, {80, L"six", false}, {101, L"seven", true},
    };
    std::vector<std::string> expected;
    for (const Step& step : steps) {
        CopyAndNotify(step.text, step.gap);
        if (step.captured)
            expected.push_back(CString(step.text).ToUtf8());
        EXPECT_EQ(Texts(), expected) << "after " << CString(step.text).ToUtf8();
        // Refused changes move the tick too, so a steady run of quick changes stays refused until
        // a longer pause.
        EXPECT_EQ(g_dwLastClipNotifyTick, s_now);
        EXPECT_TRUE(g_bClipCaptureArmed);
    }
}

TEST_F(HistoryTest, DisarmedNotificationsNeitherCaptureNorMoveTheClock) {
    CopyAndNotify(L"before");
    const DWORD handled = g_dwLastClipNotifyTick;
    g_bClipCaptureArmed = false;
    CopyAndNotify(L"while the program writes", 150);
    // Had this notification moved the tick, the next one would be 50 ms behind it and refused.
    EXPECT_EQ(g_dwLastClipNotifyTick, handled);
    g_bClipCaptureArmed = true;
    // 200 ms after the last armed notification, 50 ms after the disarmed one.
    CopyAndNotify(L"after", 50);
    EXPECT_THAT(Texts(), ElementsAre("before", "after"));
}

TEST_F(HistoryTest, RepeatedTextMakesOneEntryWhateverItsCase) {
    CopyAndNotify(L"Hello");
    CopyAndNotify(L"hELLO");
    CopyAndNotify(L"World");
    CopyAndNotify(L"Hello");
    // Comparison is with the newest entry alone: the second "hELLO" is dropped, while "Hello"
    // returns as an entry of its own once "World" lies between. The first spelling is the one
    // kept.
    EXPECT_THAT(Texts(), ElementsAre("Hello", "World", "Hello"));
    EXPECT_EQ(m_dlg->m_nHistoryCount, 3);
}

TEST_F(HistoryTest, TheOldestEntriesGoAtTheLimit) {
    for (int limit : {1, 3}) {
        // Each limit starts from an empty history. Deleting the items makes the folder's handle
        // stale, so it is cleared before the tree is built anew.
        m_dlg->m_tree.DeleteAllItems();
        m_dlg->m_hHistoryFolder = nullptr;
        m_dlg->BuildTree();
        ASSERT_EQ(m_dlg->m_nHistoryCount, 0);
        g_nCHItemCount = limit;
        std::vector<std::string> all;
        for (const wchar_t* text : {L"e1", L"e2", L"e3", L"e4", L"e5"}) {
            CopyAndNotify(text);
            all.push_back(CString(text).ToUtf8());
        }
        // The newest ones remain: limit 3 leaves e3, e4 and e5.
        EXPECT_EQ(Texts(), std::vector<std::string>(all.end() - limit, all.end()))
            << "limit " << limit;
        EXPECT_EQ(m_dlg->m_nHistoryCount, limit);
        EXPECT_EQ(m_dlg->m_hNewestHistoryItem, Entries().back());
    }
}

TEST_F(HistoryTest, ACountBelowOneRecordsNothing) {
    // Kept for comparison, as a refused capture must not put a new item at the top of the tree
    // either.
    const HTREEITEM first = m_dlg->m_tree.GetRootItem();
    for (int limit : {0, -3}) {
        g_nCHItemCount = limit;
        CopyAndNotify(L"nothing kept");
        EXPECT_THAT(Texts(), IsEmpty()) << "limit " << limit;
        EXPECT_EQ(m_dlg->m_nHistoryCount, 0);
        EXPECT_EQ(m_dlg->m_tree.GetRootItem(), first);
    }
}

TEST_F(HistoryTest, DeletingTheOldestClearsEveryHandleToIt) {
    g_nCHItemCount = 2;
    CopyAndNotify(L"oldest");
    CopyAndNotify(L"middle");
    HTREEITEM oldest = Entries().front();
    // Points the quick-paste item at the entry that is about to be dropped, so a handle left
    // behind would show.
    g_hLastPastedItem = oldest;
    // Opening the folder and selecting an entry puts the labels on the history level, whose first
    // item is the oldest entry.
    m_dlg->m_tree.Expand(m_dlg->m_hHistoryFolder, TVE_EXPAND);
    m_dlg->m_tree.SelectItem(Entries().back());
    m_dlg->RefreshLabels();
    ASSERT_EQ(m_dlg->m_hLabelFirst, oldest) << "the labels are on the history level";

    // With two entries at limit 2, this addition drops one: 2 - 2 + 1 = 1.
    CopyAndNotify(L"newest");
    EXPECT_THAT(Texts(), ElementsAre("middle", "newest"));
    EXPECT_EQ(g_hLastPastedItem, nullptr) << "the quick-paste item was deleted";
    EXPECT_EQ(m_dlg->m_hLabelFirst, Entries().front()) << "the labels moved onto the level";
    EXPECT_EQ(m_dlg->m_hNewestHistoryItem, Entries().back());

    g_nCHItemCount = 1;
    m_dlg->m_tree.DeleteItem(Entries().front());
    // The tree was changed behind the dialog's back, so the count is set to the single entry left.
    // At limit 1 that entry goes as well, and it is the one the newest-entry handle points to.
    m_dlg->m_nHistoryCount = 1;
    CopyAndNotify(L"alone");
    EXPECT_THAT(Texts(), ElementsAre("alone"));
    EXPECT_EQ(m_dlg->m_hNewestHistoryItem, Entries().back());
}

TEST_F(HistoryTest, TheViewerIgnoreFormatKeepsAChangeOut) {
    ClipboardEntryList list;
    const std::string text = UnicodeBytes(L"the program's own write");
    list.push_back(MakeClipboardFormatEntry(CF_UNICODETEXT, text.data(), text.size()));
    // This write puts the ignore marker beside the text.
    ASSERT_TRUE(ClipboardSnapshot::Restore(list, false, true));
    // The clock moves 1000 ms, so it is the marker that keeps the change out, not the 100 ms rule.
    Notify();
    EXPECT_THAT(Texts(), IsEmpty());
    CopyAndNotify(L"the user's copy");
    EXPECT_THAT(Texts(), ElementsAre("the user's copy"));
}

TEST_F(HistoryTest, OnlyTheKeptFormatsAreSavedInTheClipboardsOrder) {
    const UINT rtf = RegisterClipboardFormatW(L"Rich Text Format");
    const UINT csv = RegisterClipboardFormatW(L"CSV");
    const UINT html = RegisterClipboardFormatW(L"HTML Format");
    const UINT other = RegisterClipboardFormatW(L"Verbantine History Test Format");
    // Kept and unkept formats are mixed on purpose, so that a fixed order in the capture would
    // show against the clipboard's order.
    ASSERT_TRUE(cliptest::Put({
        {CF_UNICODETEXT, UnicodeBytes(L"kept text \x20AC")},
        {rtf, AnsiBytes("{\\rtf1 kept}")},
        {other, std::string("\x01\x00\x02", 3)},
        {csv, AnsiBytes("a;b\r\n")},
        {CF_DIB, cliptest::MakeDib(3, 2)},
        {html, AnsiBytes("Version:0.9\r\n")},
    }));
    Notify();
    ASSERT_EQ(Texts().size(), 1u);
    const ItemRecord& entry = Newest();
    EXPECT_EQ(entry.historyText, L"kept text \x20AC");

    const std::vector<UINT> kept = KeptFormats();
    std::vector<UINT> expected;
    // The expected list comes from the real clipboard, because the system adds formats it can
    // convert to, such as CF_TEXT beside the Unicode text and CF_DIBV5 beside the picture.
    for (UINT format : cliptest::Formats())
        if (std::find(kept.begin(), kept.end(), format) != kept.end())
            expected.push_back(format);
    EXPECT_EQ(FormatsOf(entry), expected);
    for (const auto& saved : entry.historyFormats) {
        std::string now;
        // Converted formats are compared with what the clipboard gives now, so the test need not
        // know their bytes.
        ASSERT_TRUE(cliptest::Read(saved->format, now)) << saved->format;
        EXPECT_EQ(BytesOf(*saved), now) << "format " << saved->format;
    }
    // The casts give the list one element type, which the loop needs to deduce it.
    for (UINT left : {other, static_cast<UINT>(CF_DIB), static_cast<UINT>(CF_BITMAP)})
        EXPECT_EQ(FindClipboardFormatEntry(entry.historyFormats, left), nullptr) << left;
}

TEST_F(HistoryTest, AnsiTextFirstAndTheUnicodeFix) {
    for (bool fix : {false, true}) {
        g_bFixNotUnicodeTextInClipboard = fix;
        // The second round needs a different text, or it would be dropped as a repeat of the
        // first.
        const char* text = fix ? "ansi text fixed" : "ansi text";
        ASSERT_TRUE(cliptest::Put({{CF_TEXT, AnsiBytes(text)}}));
        // The case under test requires CF_TEXT ahead of the Unicode text that the system derives
        // from it.
        ASSERT_EQ(cliptest::Formats().front(), static_cast<UINT>(CF_TEXT));
        Notify();
        const ItemRecord& entry = Newest();
        EXPECT_EQ(entry.historyText.ToUtf8(), text);
        const std::vector<UINT> formats = FormatsOf(entry);
        // Guards the access to the second format below.
        ASSERT_GE(formats.size(), 2u);
        EXPECT_EQ(formats[0], static_cast<UINT>(CF_TEXT));
        // Either way there is exactly one Unicode text: without the fix the clipboard's own is
        // copied, with it that one is skipped and one made from the ANSI text takes its place.
        EXPECT_EQ(std::count(formats.begin(), formats.end(), CF_UNICODETEXT), 1) << fix;
        const ClipboardFormatEntry* unicode =
            FindClipboardFormatEntry(entry.historyFormats, CF_UNICODETEXT);
        ASSERT_TRUE(unicode);
        if (fix) {
            EXPECT_EQ(formats[1], static_cast<UINT>(CF_UNICODETEXT)) << "right after CF_TEXT";
            EXPECT_EQ(BytesOf(*unicode), UnicodeBytes(L"ansi text fixed"));
        } else {
            std::string now;
            ASSERT_TRUE(cliptest::Read(CF_UNICODETEXT, now));
            EXPECT_EQ(BytesOf(*unicode), now) << "the clipboard's own Unicode text";
        }
    }
}

TEST_F(HistoryTest, FormatsOf512KiBOrMoreAreLeftOut) {
    const UINT csv = RegisterClipboardFormatW(L"CSV");
    // The limit is 512 * 1024 = 524288 bytes and is itself excluded: one byte less is kept.
    struct Case {
        size_t size;
        bool kept;
    } cases[] = {{524287, true}, {524288, false}, {600000, false}};
    int n = 0;
    for (const Case& c : cases) {
        CString text;
        // A new text for each size keeps the entry from being dropped as a repeat.
        text.Format(L"big %d", ++n);
        ASSERT_TRUE(
            cliptest::Put({{CF_UNICODETEXT, UnicodeBytes(text)}, {csv, std::string(c.size, 'x')}}));
        Notify();
        // An oversized format costs the entry only that format; the entry and its text are still
        // recorded.
        EXPECT_EQ(Newest().historyText, text);
        EXPECT_EQ(FindClipboardFormatEntry(Newest().historyFormats, csv) != nullptr, c.kept)
            << c.size << " bytes";
    }
    // A text that large is left out too: the entry is named after its owner instead.
    std::wstring huge(300000, L'y');
    // 300000 characters and the zero take 600002 bytes, which is above the limit.
    ASSERT_TRUE(cliptest::Put({{CF_UNICODETEXT, UnicodeBytes(huge.c_str())}}));
    Notify();
    EXPECT_EQ(FindClipboardFormatEntry(Newest().historyFormats, CF_UNICODETEXT), nullptr);
    // Put opens the clipboard without a window, so there is no owner to name and only the start of
    // the caption is checked.
    EXPECT_EQ(Newest().historyText.Left(6), L"From: ");
}

TEST_F(HistoryTest, AnEntryWithoutTextIsNamedAfterItsOwner) {
    // The caption contains the time, so a fixed clock is needed for two captures to get equal
    // captions.
    SetCurrentTimeSource(FixedTime);
    OwnerWindows owner;
    ASSERT_TRUE(PutOwned(owner.Child(), {{CF_DIB, cliptest::MakeDib(4, 4)}}));
    Notify();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_THAT(Texts()[0],
                MatchesRegex("From: History Test Owner \\(engine_history_tests\\.exe\\) "
                             "\\d\\d:\\d\\d:\\d\\d"));
    // CF_DIB itself is not a kept format; what is saved is the CF_DIBV5 that the system derives
    // from it.
    EXPECT_THAT(FormatsOf(Newest()), ElementsAre(static_cast<UINT>(CF_DIBV5)));
    // The same picture again, in the same second, from the same window: nothing new.
    ASSERT_TRUE(PutOwned(owner.Child(), {{CF_DIB, cliptest::MakeDib(4, 4)}}));
    Notify();
    // Without a text the caption stands in for it in the repeat check, so equal title, program and
    // second make a repeat.
    EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(HistoryTest, ProgramsListedInExceptAppAreNotRecorded) {
    OwnerWindows owner;
    struct Case {
        const wchar_t* list;
        bool recorded;
    } cases[] = {
        {L";engine_history_tests.exe;", false},
        {L";notepad.exe;engine_history_tests.exe;", false},
        {L";notepad.exe;", true},
        {L"engine_history_tests.exe", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        g_strExceptApps = c.list;
        CString text;
        // Numbered texts differ from case to case, so a missing entry can only come from the list.
        text.Format(L"owned %d", ++n);
        ASSERT_TRUE(PutOwned(owner.Child(), {{CF_UNICODETEXT, UnicodeBytes(text)}}));
        Notify();
        // The first two cases leave the history empty, so that is tested before the last text is
        // read. Later, a refused case would leave an older text at the end.
        const bool recorded = !Texts().empty() && Texts().back() == text.ToUtf8();
        EXPECT_EQ(recorded, c.recorded) << CString(c.list).ToUtf8();
    }
}

TEST_F(HistoryTest, NothingIsCapturedWhileTheTreeShowsSearchResults) {
    // Setting the flag is enough here; no search runs and the tree keeps its normal content.
    m_dlg->m_bSearchMode = true;
    CopyAndNotify(L"during the search");
    m_dlg->m_bSearchMode = false;
    EXPECT_THAT(Texts(), IsEmpty());
    // The notification still counts as handled, so the 100 ms rule goes on from it.
    EXPECT_EQ(g_dwLastClipNotifyTick, s_now);
}

TEST_F(HistoryTest, WithoutAHistoryFolderTheEntryWaitsForTheNextBuild) {
    // The history was off when the tree was built and has been switched on since.
    m_dlg->m_tree.DeleteItem(m_dlg->m_hHistoryFolder);
    // Deleting the item leaves the handle stale, and the capture is meant to find no folder.
    m_dlg->m_hHistoryFolder = nullptr;
    m_dlg->m_bTreeStale = false;
    // The first item and its name are compared afterwards to show that the captures left the
    // visible tree alone.
    const HTREEITEM first = m_dlg->m_tree.GetRootItem();
    const CString firstName = m_dlg->m_tree.GetItemText(first);
    g_nCHItemCount = 2;
    CopyAndNotify(L"p1");
    CopyAndNotify(L"p2");
    // The limit also holds for entries waiting outside the tree: the third one pushes out p1.
    CopyAndNotify(L"p3");
    EXPECT_EQ(m_dlg->m_tree.GetRootItem(), first);
    EXPECT_EQ(m_dlg->m_tree.GetItemText(first), firstName);
    ASSERT_EQ(m_dlg->m_historyEntries.size(), 2u);
    // The stale mark records that the tree no longer shows everything and has to be built again.
    EXPECT_TRUE(m_dlg->m_bTreeStale);
    CString text;
    // Number 1 is the newest entry, also while the entries wait outside the tree.
    ASSERT_TRUE(m_dlg->GetClipHistoryEntry(1));
    ClipboardSnapshot::GetText(text, *m_dlg->GetClipHistoryEntry(1));
    EXPECT_EQ(text, L"p3");

    m_dlg->BuildTree();
    EXPECT_THAT(Texts(), ElementsAre("p2", "p3"));
    // Building moves the waiting entries into the tree, so none exists in both places.
    EXPECT_TRUE(m_dlg->m_historyEntries.empty());
}

TEST_F(HistoryTest, HistoryEntriesCountFromTheNewest) {
    for (const wchar_t* text : {L"a", L"b", L"c"})
        CopyAndNotify(text);
    auto textOf = [this](int n) {
        const ClipboardEntryList* entry = m_dlg->GetClipHistoryEntry(n);
        CString text = L"<none>";
        if (entry)
            ClipboardSnapshot::GetText(text, *entry);
        return text.ToUtf8();
    };
    // Numbers run from 1 to the entry count; 4 lies past the end, and 0 and -1 lie before the
    // start. The same table is used for both places where entries can be kept.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "c"}, {2, "b"}, {3, "a"}, {4, "<none>"}, {0, "<none>"}, {-1, "<none>"}};
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(textOf(n), expected) << "in the tree, n = " << n;

    // The records kept outside the tree while it shows search results, oldest first.
    for (HTREEITEM item : Entries())
        m_dlg->m_historyEntries.push_back(m_dlg->m_tree.DetachItemRecord(item));
    // The records were detached beforehand, so they outlive the tree items deleted here.
    m_dlg->m_tree.DeleteItem(m_dlg->m_hHistoryFolder);
    m_dlg->m_hHistoryFolder = nullptr;
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(textOf(n), expected) << "parked, n = " << n;
}

TEST_F(HistoryTest, JoiningListensToTheClipboardAndLeavingStops) {
    ASSERT_TRUE(g_bUseVistaClipboardAPI) << "Wine reports a Windows with the format listener";
    // Hears the same changes as the dialog. Once it has been notified and the queue is pumped, the
    // dialog has had its chance too, which allows a check that nothing was captured.
    ClipboardWatcher watcher(ClipboardWatcher::Mode::Listener);
    m_dlg->JoinClipboardChain();
    EXPECT_TRUE(g_bClipCaptureArmed);
    // Real notifications do not pass through Notify, so the clock is moved by hand to satisfy the
    // 100 ms rule.
    s_now += 1000;
    ASSERT_TRUE(cliptest::Put({{CF_UNICODETEXT, UnicodeBytes(L"heard")}}));
    ASSERT_TRUE(watcher.WaitForCount(1));
    EXPECT_THAT(Texts(), ElementsAre("heard"));

    m_dlg->LeaveClipboardChain();
    EXPECT_FALSE(g_bClipCaptureArmed);
    // Armed again although the dialog has left, so that only a missing notification can explain
    // why "not heard" is not captured.
    g_bClipCaptureArmed = true;
    s_now += 1000;
    ASSERT_TRUE(cliptest::Put({{CF_UNICODETEXT, UnicodeBytes(L"not heard")}}));
    ASSERT_TRUE(watcher.WaitForCount(2));
    EXPECT_THAT(Texts(), ElementsAre("heard"));
}

TEST_F(HistoryTest, TheViewerChainGetsEveryChangePassedOn) {
    // Forces the older viewer chain, in which a window has to pass changes on to the next one
    // itself.
    g_bUseVistaClipboardAPI = false;
    // Joins before the dialog. A new viewer goes to the head of the chain, so the dialog will
    // stand in front and this window depends on it for its messages.
    ClipboardWatcher viewer(ClipboardWatcher::Mode::Viewer);
    PumpMessages(0, 0);
    m_dlg->JoinClipboardChain();
    EXPECT_EQ(m_dlg->m_hNextViewer, viewer.Hwnd());
    // The count asked for is already reached, so this just handles what joining has left in the
    // queue.
    ASSERT_TRUE(viewer.WaitForCount(viewer.Count()));
    // Joining can itself bring a notification, so the checks below count from here and not from
    // zero.
    const size_t joined = Texts().size();
    const int seen = viewer.Count();

    // Ignored by the history, still passed on.
    s_now += 1000;
    ClipboardEntryList list;
    const std::string own = UnicodeBytes(L"own write");
    list.push_back(MakeClipboardFormatEntry(CF_UNICODETEXT, own.data(), own.size()));
    ASSERT_TRUE(ClipboardSnapshot::Restore(list, false, true));
    // The dialog stands in front, so the count rises only if it passed on even a change that it
    // does not record.
    ASSERT_TRUE(viewer.WaitForCount(seen + 1));
    EXPECT_EQ(Texts().size(), joined);

    s_now += 1000;
    ASSERT_TRUE(cliptest::Put({{CF_UNICODETEXT, UnicodeBytes(L"viewed")}}));
    ASSERT_TRUE(viewer.WaitForCount(seen + 2));
    ASSERT_EQ(Texts().size(), joined + 1);
    EXPECT_EQ(Texts().back(), "viewed");

    // The next viewer leaves: the chain closes over it.
    const HWND after = viewer.Next();
    viewer.Leave();
    // The system tells the head of the chain about the departure, and the dialog replaces its
    // neighbour with the one behind it.
    EXPECT_EQ(m_dlg->m_hNextViewer, after);
    m_dlg->LeaveClipboardChain();
    g_bUseVistaClipboardAPI = true;
}

TEST_F(HistoryTest, TogglingAndReconnecting) {
    CopyAndNotify(L"kept while off");
    // One call switches the flag, the arming and the stored setting together, and all three are
    // checked below.
    m_dlg->OnToggleClipHistory();
    EXPECT_FALSE(g_bNeedClipHistory);
    EXPECT_FALSE(g_bClipCaptureArmed);
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"NeedClipHistory"), L"0");
    EXPECT_THAT(Texts(), ElementsAre("kept while off")) << "the folder stays while it has entries";

    // The reconnect timers do nothing while the history is off.
    m_dlg->SendMessage(WM_TIMER, IDT_RECONNECT_HOURLY, 0);
    EXPECT_FALSE(g_bClipCaptureArmed);

    m_dlg->OnToggleClipHistory();
    EXPECT_TRUE(g_bNeedClipHistory);
    EXPECT_TRUE(g_bClipCaptureArmed);
    EXPECT_EQ(ReadRaw(Settings(), L"Main", L"NeedClipHistory"), L"1");
    EXPECT_THAT(Texts(), ElementsAre("kept while off"));

    for (UINT_PTR timer : {IDT_RECONNECT_ONCE, IDT_RECONNECT_HOURLY}) {
        // Disarmed by hand while the history stays on, so an armed capture afterwards is the
        // timer's doing. Both timers have to bring it back.
        g_bClipCaptureArmed = false;
        m_dlg->SendMessage(WM_TIMER, timer, 0);
        EXPECT_TRUE(g_bClipCaptureArmed) << "timer " << timer;
    }
}

} // namespace

// The paste's offers by delayed rendering, the bounded wait for their read, the answering
// waits and the owner of the program's clipboard writes, against the real clipboard.
#include "clipboard_test_util.h"

#include "engine/clipboard.h"
#include "engine/delayed_clipboard.h"
#include "engine/paste_sequence.h"
#include "engine/paste_wait.h"

#include <atomic>
#include <thread>

using cliptest::ClipboardTest;

namespace {

std::string Wide(const wchar_t* text) {
    // The terminating zero belongs to the data: "first" gives 12 bytes, not 10.
    return std::string(reinterpret_cast<const char*>(text), (wcslen(text) + 1) * sizeof(wchar_t));
}

ClipboardEntryList TextEntries(const wchar_t* text) {
    ClipboardEntryList list;
    const std::string bytes = Wide(text);
    list.push_back(MakeClipboardFormatEntry(CF_UNICODETEXT, bytes.data(), bytes.size()));
    return list;
}

// Reads CF_UNICODETEXT from another thread after delayMs, as a target program does.
class LateReader {
public:
    // The thread starts in the constructor's body, when m_done, declared after m_thread, is
    // already initialised. It captures this, so the object has to stay where it is until the
    // thread has ended.
    explicit LateReader(DWORD delayMs) {
        m_thread = std::thread([this, delayMs] {
            Sleep(delayMs);
            if (cliptest::Open()) {
                if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
                    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(h))) {
                        m_text = chars;
                        GlobalUnlock(h);
                    }
                }
                CloseClipboard();
            }
            // Set at the end of the thread whether or not a text could be read.
            m_done = true;
        });
    }
    // Destroying a std::thread that is still joinable would terminate the program.
    ~LateReader() { Join(); }
    void Join() {
        // Lets a test join early and the destructor join again without an error.
        if (m_thread.joinable())
            m_thread.join();
    }
    bool Done() const { return m_done; }
    // Written by the thread without a lock, so read it only after Join.
    std::wstring m_text;

private:
    std::thread m_thread;
    std::atomic<bool> m_done{false};
};

LRESULT CALLBACK StopOnAppMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The stop is requested from inside a window procedure, so it takes effect only if the wait
    // dispatches messages.
    if (message == WM_APP)
        RequestPasteStop();
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class DelayedClipboardTest : public ClipboardTest {
protected:
    void TearDown() override {
        // A requested stop persists and would end the waits of the next test at once.
        ClearPasteStop();
        ClipboardTest::TearDown();
    }
};

TEST_F(DelayedClipboardTest, OfferIsRenderedWhenReadAndTheWaitEndsThen) {
    ASSERT_TRUE(OfferOnClipboard(TextEntries(L"segment"), IgnoreMarker::First));
    EXPECT_TRUE(OfferAwaitsRead());
    // The formats are announced in order, the marker a one-byte block of its own.
    EXPECT_EQ(cliptest::Formats().front(), g_cfViewerIgnore);
    std::string marker;
    ASSERT_TRUE(cliptest::Read(g_cfViewerIgnore, marker));
    EXPECT_EQ(marker.size(), 1u);
    EXPECT_TRUE(OfferAwaitsRead()) << "reading the marker is no read of the offer";

    // The delay places the read inside the wait below rather than before it.
    LateReader reader(300);
    const DWORD start = GetTickCount();
    EXPECT_TRUE(WaitForOfferRead(5000));
    // Staying below the 5000 ms limit shows that the read ended the wait, not the timeout.
    EXPECT_LT(GetTickCount() - start, 4000u);
    reader.Join();
    EXPECT_EQ(reader.m_text, L"segment");
    EXPECT_FALSE(OfferAwaitsRead());
    EXPECT_TRUE(WaitForOfferRead(5000)) << "nothing more to wait for";
}

TEST_F(DelayedClipboardTest, WaitForATargetThatNeverReadsIsBounded) {
    ASSERT_TRUE(OfferOnClipboard(TextEntries(L"never read"), IgnoreMarker::None));
    const DWORD start = GetTickCount();
    EXPECT_FALSE(WaitForOfferRead(300));
    const DWORD elapsed = GetTickCount() - start;
    // The tick count moves in coarse steps, so a full wait of 300 ms can measure slightly less.
    // The upper limit leaves room for a slow machine.
    EXPECT_GE(elapsed, 290u);
    EXPECT_LT(elapsed, 2000u);
    // Running out of time does not withdraw the offer; a late target can still read it.
    EXPECT_TRUE(OfferAwaitsRead());
}

TEST_F(DelayedClipboardTest, AnotherWriteEndsTheOffer) {
    ASSERT_TRUE(OfferOnClipboard(TextEntries(L"first"), IgnoreMarker::None));
    // Put empties the clipboard first, which takes it away from the offer's owner. With nothing
    // left to read, the wait then reports true although no target read the offer.
    ASSERT_TRUE(cliptest::Put({{CF_UNICODETEXT, Wide(L"other")}}));
    EXPECT_FALSE(OfferAwaitsRead());
    EXPECT_TRUE(WaitForOfferRead(5000));
}

TEST_F(DelayedClipboardTest, ReleasingTheOwnerLeavesTheDataReadable) {
    ASSERT_TRUE(OfferOnClipboard(TextEntries(L"kept"), IgnoreMarker::Last));
    // A released owner can no longer render on request, so the real bytes have to be on the
    // clipboard after this call.
    ReleaseClipboardOwner();
    std::string bytes;
    ASSERT_TRUE(cliptest::Read(CF_UNICODETEXT, bytes));
    EXPECT_EQ(bytes, Wide(L"kept"));
}

TEST_F(DelayedClipboardTest, EveryWriteNamesTheProgramsOwnWindow) {
    // Three ways of writing are tried in turn: paste segment, copied text and restored snapshot.
    // The marker is read back after the last two.
    ASSERT_TRUE(PutPasteSegmentOnClipboard(L"paste", true));
    EXPECT_EQ(GetClipboardOwner(), ClipboardOwnerWindow());
    ASSERT_TRUE(PutCopyTextOnClipboard(L"copy", true));
    EXPECT_EQ(GetClipboardOwner(), ClipboardOwnerWindow());
    std::string marker;
    ASSERT_TRUE(cliptest::Read(g_cfViewerIgnore, marker));
    EXPECT_EQ(marker.size(), 1u);
    ASSERT_TRUE(ClipboardSnapshot::Restore(TextEntries(L"restored"), false, true));
    EXPECT_EQ(GetClipboardOwner(), ClipboardOwnerWindow());
    ASSERT_TRUE(cliptest::Read(g_cfViewerIgnore, marker));
    EXPECT_EQ(marker.size(), 1u);
}

TEST_F(DelayedClipboardTest, AnsweringWaitRunsItsTimeOrEndsOnAStop) {
    DWORD start = GetTickCount();
    EXPECT_TRUE(WaitAnswering(200));
    EXPECT_GE(GetTickCount() - start, 190u);

    // Messages posted to the thread are dispatched during the wait; a stop ends it.
    HWND window = cliptest::CreateTestWindow(L"VbStopOnPost", StopOnAppMessage, nullptr);
    ASSERT_NE(window, nullptr);
    // Posted before the wait begins, the message stays in the queue until WaitAnswering dispatches
    // it.
    PostMessageW(window, WM_APP, 0, 0);
    start = GetTickCount();
    EXPECT_FALSE(WaitAnswering(5000));
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_TRUE(PasteStopRequested());
    EXPECT_FALSE(WaitAnswering(5000)) << "a requested stop ends every later wait at once";
    DestroyWindow(window);
}

} // namespace

// The clipboard operations and the snapshot against the real clipboard.
#include "clipboard_test_util.h"

#include "engine/clipboard.h"
#include "framework/msgbox.h"
#include "shell/seldlg.h"

#include <algorithm>
#include <atomic>
#include <thread>

using cliptest::ClipboardTest;
using cliptest::FormatBytes;

namespace {

// Tests opening with retries, reading and writing single formats, message pumping, and saving and
// restoring the whole clipboard. The usual path is to put known formats, capture or read them,
// replace the content, restore it, and compare format numbers, order and bytes. ClipboardHolder
// blocks the clipboard from a second thread, and ReleasingWindow ends that block when a posted
// message is dispatched, which shows whether a waiting call processes messages. The clipboard, the
// message queue, g_pSelDlg and the window's counter are shared state, so the tests set them up and
// put them back themselves.
std::string Wide(const wchar_t* text, bool withZero = true) {
    return std::string(reinterpret_cast<const char*>(text),
                       (wcslen(text) + (withZero ? 1 : 0)) * sizeof(wchar_t));
}

// Registering a name again gives the same number, so a test and the code under test agree on a
// format without sharing it.
UINT Registered(const wchar_t* name) {
    return RegisterClipboardFormatW(name);
}

bool Contains(const std::vector<UINT>& formats, UINT format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// Built from pointer and size, so zero bytes inside the data are kept.
std::string EntryBytes(const ClipboardFormatEntry& entry) {
    return std::string(reinterpret_cast<const char*>(entry.data.get()), entry.size);
}

// Holds the clipboard open, with a window of its own thread as owner, until released. (Wine
// lets a second opener without owner in while the clipboard is open without owner.)
class ClipboardHolder {
public:
    // Returns once the thread has tried to open the clipboard, or after 5 seconds without an
    // answer. Success is not certain in either case, so a test must check Holding before it relies
    // on the block.
    ClipboardHolder()
        : m_opened(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        m_thread = std::thread([this] {
            HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         nullptr, nullptr);
            // Stored before the event is signalled, so the constructor finds the result as soon as
            // its wait ends.
            m_holding = owner && OpenClipboard(owner) != FALSE;
            SetEvent(m_opened);
            // Gives up after 30 seconds even without a release. The clipboard has to be closed by
            // the thread that opened it, and a window destroyed by the thread that made it, so
            // both happen here and not in the destructor.
            WaitForSingleObject(m_release, 30000);
            if (m_holding)
                CloseClipboard();
            DestroyWindow(owner);
        });
        WaitForSingleObject(m_opened, 5000);
    }
    ~ClipboardHolder() {
        // The order matters: join would wait up to 30 seconds without the release, and the thread
        // still uses both handles until it has ended. Releasing twice does no harm, as the event
        // just stays set.
        Release();
        m_thread.join();
        CloseHandle(m_opened);
        CloseHandle(m_release);
    }
    bool Holding() const { return m_holding; }
    void Release() { SetEvent(m_release); }
    // The holder goes on owning the handle and closes it, so nobody may signal it after the holder
    // is gone. In the retry test the window is declared after the holder and is therefore
    // destroyed first.
    HANDLE ReleaseEvent() const { return m_release; }

private:
    HANDLE m_opened;
    HANDLE m_release;
    // Written by the holder's thread and read by the test's thread.
    std::atomic<bool> m_holding{false};
    std::thread m_thread;
};

// A message-only window that releases a holder when it receives WM_APP.
class ReleasingWindow {
public:
    // Proc finds the event in the window's user data. A null event will do where no WM_APP is
    // posted.
    explicit ReleasingWindow(HANDLE releaseEvent) {
        m_hWnd = cliptest::CreateTestWindow(L"VbClipTestReleaser", Proc, releaseEvent);
    }
    ~ReleasingWindow() { DestroyWindow(m_hWnd); }
    HWND Get() const { return m_hWnd; }
    // One counter for all windows of this class, so a test that checks it sets it to 0 before
    // posting.
    static int s_received;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_APP) {
            ++s_received;
            SetEvent(reinterpret_cast<HANDLE>(GetWindowLongPtrW(hWnd, GWLP_USERDATA)));
            return 0;
        }
        return DefWindowProcW(hWnd, msg, wParam, lParam);
    }
    HWND m_hWnd;
};
int ReleasingWindow::s_received = 0;

} // namespace

// ---- Opening, reading and writing one format ----

TEST_F(ClipboardTest, OpenRetryProcessesMessagesBetweenAttemptsAndNamesTheDialogAsOwner) {
    for (bool withDialog : {false, true}) {
        SCOPED_TRACE(withDialog ? "with dialog" : "without dialog");
        ClipboardHolder holder;
        // Without the block the first attempt could succeed, and the test would show nothing about
        // retries.
        ASSERT_TRUE(holder.Holding());
        // Only a handler run by the retry's message processing lets the holder go.
        ReleasingWindow releaser(holder.ReleaseEvent());
        ReleasingWindow::s_received = 0;
        auto dlg = std::make_unique<CSelDlg>();
        if (withDialog) {
            // The releaser's window serves as the dialog's, which gives the owner check below a
            // known handle.
            dlg->Attach(releaser.Get());
            g_pSelDlg = dlg.get();
        }
        // Posted and not sent, so it waits in this thread's queue. The holder in turn waits for
        // the event this message sets; a retry that only slept would use up its attempts and fail.
        PostMessageW(releaser.Get(), WM_APP, 0, 0);

        ASSERT_TRUE(OpenClipboardRetry());
        // This is the window passed to OpenClipboard by the attempt that succeeded, or null if it
        // passed none.
        EXPECT_EQ(GetOpenClipboardWindow(), withDialog ? releaser.Get() : nullptr);
        CloseClipboard();
        EXPECT_EQ(ReleasingWindow::s_received, 1);
        g_pSelDlg = nullptr;
        // The window belongs to the releaser, so the dialog gives up the handle before either of
        // them is destroyed.
        dlg->Detach();
    }
}

TEST_F(ClipboardTest, OpenRetryOpensAtOnceWithoutOwner) {
    auto dlg = std::make_unique<CSelDlg>();
    ReleasingWindow window(nullptr);
    dlg->Attach(window.Get());
    g_pSelDlg = dlg.get();
    ASSERT_TRUE(OpenClipboardRetry());
    // Nothing holds the clipboard, so the first attempt succeeds, and that one names no owner
    // although a dialog is set. The dialog appears as owner only where the first attempt failed,
    // as in the test above.
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    CloseClipboard();
    g_pSelDlg = nullptr;
    dlg->Detach();
}

TEST_F(ClipboardTest, ClipboardHeldByAnotherThreadFailsEveryOperationAfterAllAttempts) {
    ASSERT_TRUE(cliptest::Put({{CF_UNICODETEXT, Wide(L"kept")}}));
    ClipboardSnapshot snapshot;
    // Captured before the holder starts, so the failing calls below have entries that they could
    // damage.
    ASSERT_TRUE(snapshot.Capture());
    ASSERT_FALSE(snapshot.IsEmpty());
    const size_t saved = snapshot.Entries().size();

    ClipboardHolder holder;
    ASSERT_TRUE(holder.Holding());
    // The bound is 595 - 10 = 585 ms; the 10 allow for the coarse steps of GetTickCount. The
    // unsigned difference stays right when the counter wraps.
    const DWORD start = GetTickCount();
    EXPECT_FALSE(OpenClipboardRetry());
    // 119 waits of 5 ms lie between the 120 attempts.
    EXPECT_GE(GetTickCount() - start, 119u * 5u - 10u);

    // Six calls run against the holder. At about 0.6 seconds each they need some 3.6 seconds, well
    // below the 30 after which it lets go by itself.
    std::unique_ptr<BYTE[]> data;
    EXPECT_EQ(ReadClipboardFormat(CF_UNICODETEXT, data), kReadClipboardNotOpened);
    EXPECT_FALSE(data);
    // Preset to show that a failed read clears the text and does not leave the old one standing.
    CString text = L"x";
    EXPECT_FALSE(GetClipboardText(text));
    EXPECT_EQ(text, L"");
    EXPECT_FALSE(snapshot.Capture());
    // A failed capture keeps the entries saved earlier.
    EXPECT_EQ(snapshot.Entries().size(), saved);
    EXPECT_FALSE(ClipboardSnapshot::Restore(snapshot.Entries(), false, true));
    EXPECT_FALSE(snapshot.RestoreAll(true));
    EXPECT_TRUE(snapshot.IsEmpty()); // cleared although the restore failed
}

TEST_F(ClipboardTest, ReadClipboardFormatResults) {
    // (Wine refuses blocks of 0 bytes on the clipboard, so the result 0 is not reached here.)
    const UINT present = Registered(L"Verbantine Test Bytes");
    const UINT delayed = Registered(L"Verbantine Test Delayed");
    const UINT absent = Registered(L"Verbantine Test Absent");
    // The length is given because of the zero in second place; the size reported must be 4 and not
    // end there.
    const std::string bytes("\x01\x00\x02\xff", 4);
    ASSERT_TRUE(cliptest::Put({{present, bytes}}));
    ASSERT_TRUE(cliptest::Open());
    // A null handle announces a format whose data is to be supplied on request. The format is then
    // listed but yields no data, which is the difference between kReadClipboardNoData and
    // kReadClipboardNoFormat.
    SetClipboardData(delayed, nullptr);
    CloseClipboard();

    std::unique_ptr<BYTE[]> data;
    ASSERT_EQ(ReadClipboardFormat(present, data), 4);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), 4), bytes);
    // The pointer still holds the four bytes of the first read, so finding it empty afterwards
    // shows that a failed read resets it.
    EXPECT_EQ(ReadClipboardFormat(absent, data), kReadClipboardNoFormat);
    EXPECT_FALSE(data);
    EXPECT_EQ(ReadClipboardFormat(delayed, data), kReadClipboardNoData);
    EXPECT_FALSE(data);
    // Every exit closed the clipboard.
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
}

TEST_F(ClipboardTest, SetClipboardBytesPutsTheBytesAndReportsMemoryShortage) {
    const UINT format = Registered(L"Verbantine Test Bytes");
    std::vector<CString> boxes;
    // Catches the message box, which would otherwise wait for a click, and keeps text and caption
    // for the comparison below.
    auto previous =
        SetMessageBoxHandler([&](HWND, const CString& text, const CString& caption, UINT type) {
            boxes.push_back(text + L"|" + caption);
            EXPECT_EQ(type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
            return IDOK;
        });
    ASSERT_TRUE(cliptest::Open());
    EmptyClipboard();
    EXPECT_TRUE(SetClipboardBytes("abc", 3, format));
    // Half the range of SIZE_T cannot be allocated. The pointer has nowhere near that many bytes
    // behind it, so the copy must not begin before the memory is there.
    EXPECT_FALSE(SetClipboardBytes("x", static_cast<SIZE_T>(-1) / 2, CF_UNICODETEXT));
    CloseClipboard();
    // Put back before the checks below, since the handler refers to the local vector and must not
    // outlive it if one of them ends the test.
    SetMessageBoxHandler(previous);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Oops #1|" + AfxGetAppName());
    std::string read;
    // The failed call leaves the format put before it in place and adds none of its own.
    ASSERT_TRUE(cliptest::Read(format, read));
    EXPECT_EQ(read, "abc");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST_F(ClipboardTest, TextReadsStopAtTheZeroOrAtTheEndOfTheData) {
    struct Case {
        const char* name;
        std::string bytes;
        const wchar_t* expected;
    };
    // Seven bytes hold three whole characters and the odd byte is dropped. A single byte holds
    // none, which still counts as text: GetText returns true with an empty string. The case with a
    // zero inside has 12 bytes, but the text ends after two characters.
    const Case cases[] = {
        {"terminated", Wide(L"abc"), L"abc"},
        {"no zero", Wide(L"abc", false), L"abc"},
        {"odd size without zero", Wide(L"abc", false) + "x", L"abc"},
        {"zero inside", Wide(L"ab") + Wide(L"cd"), L"ab"},
        {"one byte", std::string("a"), L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardEntryList list;
        // Another format comes first, so the text has to be found by its format number and not by
        // its place.
        list.push_back(MakeClipboardFormatEntry(Registered(L"Verbantine Test Bytes"), "z", 1));
        list.push_back(MakeClipboardFormatEntry(CF_UNICODETEXT, c.bytes.data(), c.bytes.size()));
        list.push_back(MakeClipboardFormatEntry(CF_UNICODETEXT, "x\0y\0", 6));
        CString text;
        EXPECT_TRUE(ClipboardSnapshot::GetText(text, list));
        EXPECT_EQ(text, c.expected);
        // The same bytes without a list around them must end at the same place.
        EXPECT_EQ(TextOfUnicodeBytes(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size()),
                  c.expected);
    }

    // The clipboard's own text, put there without a terminating zero. (Wine terminates such a
    // text itself, in place of its last character.)
    ASSERT_TRUE(cliptest::Put({{CF_UNICODETEXT, Wide(L"no end", false)}}));
    CString text;
    EXPECT_TRUE(GetClipboardText(text));
    EXPECT_TRUE(text == L"no end" || text == L"no en") << text.ToUtf8();
}

TEST_F(ClipboardTest, TextAbsentOrEmpty) {
    CString text = L"old";
    ClipboardEntryList list;
    EXPECT_FALSE(ClipboardSnapshot::GetText(text, list));
    EXPECT_EQ(text, L"");
    // An entry without bytes counts as no text, unlike the single byte in the test above, which
    // counts as empty text.
    list.push_back(MakeClipboardFormatEntry(CF_UNICODETEXT, nullptr, 0));
    list.push_back(MakeClipboardFormatEntry(CF_UNICODETEXT, Wide(L"later").data(), 12));
    EXPECT_FALSE(ClipboardSnapshot::GetText(text, list)); // the first entry decides

    ASSERT_TRUE(cliptest::Put({{Registered(L"Verbantine Test Bytes"), "abc"}}));
    EXPECT_FALSE(GetClipboardText(text));
    EXPECT_EQ(text, L"");
    ClipboardSnapshot snapshot;
    // A snapshot that has captured nothing answers as an empty list does.
    EXPECT_FALSE(snapshot.GetText(text));
}

TEST_F(ClipboardTest, PumpMessagesDispatchesOnlyTheRange) {
    // The test keeps no copy of the event handle; it fetches it back from the window's user data
    // at the end to close it.
    ReleasingWindow window(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ReleasingWindow::s_received = 0;
    PostMessageW(window.Get(), WM_APP, 0, 0);
    PostMessageW(window.Get(), WM_APP, 0, 0);
    // WM_APP is 0x8000 and lies outside this range, so both messages stay in the queue for the
    // next call.
    PumpMessages(0x100, 0x109);
    EXPECT_EQ(ReleasingWindow::s_received, 0);
    PumpMessages(WM_APP, WM_APP);
    EXPECT_EQ(ReleasingWindow::s_received, 2);
    MSG msg;
    // Both messages must have been removed and not just looked at; one left behind would be
    // dispatched a second time.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    CloseHandle(reinterpret_cast<HANDLE>(GetWindowLongPtrW(window.Get(), GWLP_USERDATA)));
}

TEST_F(ClipboardTest, PumpMessagesLeavesQuitForTheMessageLoop) {
    PostQuitMessage(7);
    // Two zeros mean no filter, so the pump does meet the quit message. If it swallowed the
    // message, the application's own loop would not learn that it should end; the exit code 7 has
    // to survive too.
    PumpMessages(0, 0);
    MSG msg;
    // Also takes the quit message out of the thread's queue, where a later test's pump would
    // otherwise find it.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

// ---- Snapshot ----

TEST(ClipboardSnapshotExclusions, EveryListedNameIsExcludedByRegistration) {
    const wchar_t* const names[] = {L"DataObject",
                                    L"CF_SYLK",
                                    L"Embed Source",
                                    L"Native",
                                    L"OwnerLink",
                                    L"ObjectLink",
                                    L"Object Descriptor",
                                    L"Link Source",
                                    L"Link Source Descriptor",
                                    L"Link",
                                    L"Ole Private Data",
                                    L"BIFF",
                                    L"BIFF5",
                                    L"BIFF8",
                                    L"BIFF12",
                                    L"HyperlinkWordBkmk",
                                    L"Windows Bitmap",
                                    L"HTML (HyperText Markup Language)",
                                    L"GDIMetaFile",
                                    L"Star Embed Source (XML)",
                                    L"Star Object Descriptor (XML)",
                                    L"image/x-bmp",
                                    L"image/x-MS-bmp",
                                    L"image/png",
                                    L"image/x-icon",
                                    L"image/x-ico",
                                    L"image/x-win-bitmap",
                                    L"image/tiff",
                                    L"image/jpeg",
                                    L"WebKit Smart Paste Format"};
    ClipboardSnapshot snapshot;
    std::vector<UINT> expected;
    for (const wchar_t* name : names)
        expected.push_back(Registered(name));
    // Vectors are compared by length and order as well, so a name added to the exclusions needs
    // the same place in the list above.
    EXPECT_EQ(snapshot.ExcludedFormats(), expected);
    // CF_SYLK is a predefined format with a small fixed number, while a registered format that is
    // merely called "CF_SYLK" gets a number from 0xC000 up. Only the registered one is excluded.
    EXPECT_FALSE(snapshot.IsExcluded(CF_SYLK));
    EXPECT_FALSE(snapshot.IsExcluded(Registered(L"HTML Format")));
    EXPECT_TRUE(snapshot.IsEmpty());
}

TEST_F(ClipboardTest, SnapshotGivesBackEveryFormatByteForByteInItsOrder) {
    const UINT binary = Registered(L"Verbantine Test Binary");
    const UINT rtf = Registered(L"Rich Text Format");
    const UINT starDescriptor = Registered(L"Star Object Descriptor (XML)");
    const UINT xBmp = Registered(L"image/x-bmp");
    const UINT registeredSylk = Registered(L"CF_SYLK");
    std::string binaryBytes;
    // 7 and 256 have no common factor, so 256 steps run through all byte values. A copy that stops
    // at a zero would be noticed.
    for (int i = 0; i < 5000; ++i)
        binaryBytes += static_cast<char>(i * 7);
    const std::string dib = cliptest::MakeDib(3, 2);
    ASSERT_TRUE(cliptest::Put({
        {CF_UNICODETEXT, Wide(L"Snapshot \x00e4\x4e2d text")},
        {rtf, "{\\rtf1 hello}"},
        {starDescriptor, "excluded"},
        {binary, binaryBytes},
        {CF_SYLK, "ID;P\r\n"},
        {registeredSylk, "excluded too"},
        {xBmp, "excluded image"},
        {CF_DIB, dib},
    }));

    // What a byte-for-byte restore must give back: every memory format that is not excluded.
    ClipboardSnapshot snapshot;
    std::vector<FormatBytes> before;
    // The list also holds formats that Windows derives by itself, such as CF_BITMAP from the DIB.
    // Derived formats that are plain memory are expected in the snapshot too.
    for (UINT format : cliptest::Formats()) {
        // CF_BITMAP is a GDI handle and not a memory block, so it cannot be read as bytes.
        if (snapshot.IsExcluded(format) || format == CF_BITMAP)
            continue;
        std::string bytes;
        ASSERT_TRUE(cliptest::Read(format, bytes)) << format;
        before.emplace_back(format, bytes);
    }
    // Makes sure that the bitmap was on offer; otherwise its absence from the snapshot below would
    // prove nothing.
    ASSERT_TRUE(Contains(cliptest::Formats(), CF_BITMAP));

    ASSERT_TRUE(snapshot.Capture());
    std::vector<FormatBytes> saved;
    for (const auto& entry : snapshot.Entries())
        saved.emplace_back(entry->format, EntryBytes(*entry));
    // Compares numbers, order and bytes at once. The order counts because programs often take the
    // first format they understand.
    EXPECT_EQ(saved, before);
    for (UINT format : {starDescriptor, xBmp, registeredSylk, static_cast<UINT>(CF_BITMAP)})
        EXPECT_EQ(FindClipboardFormatEntry(snapshot.Entries(), format), nullptr) << format;
    ASSERT_NE(FindClipboardFormatEntry(snapshot.Entries(), CF_SYLK), nullptr);
    CString text;
    EXPECT_TRUE(snapshot.GetText(text));
    EXPECT_EQ(text, L"Snapshot \x00e4\x4e2d text");

    // Replaces the content, so the match after the restore cannot come from what was still there.
    ASSERT_TRUE(cliptest::Put({{CF_UNICODETEXT, Wide(L"the paste")}}));
    // The argument decides whether the entries are cleared afterwards. The ignore format is added
    // in either case, as the test with only excluded formats shows by passing false.
    ASSERT_TRUE(snapshot.RestoreAll(true));
    EXPECT_TRUE(snapshot.IsEmpty());

    std::vector<UINT> formats = cliptest::Formats();
    EXPECT_TRUE(Contains(formats, g_cfViewerIgnore));
    std::vector<FormatBytes> after;
    for (UINT format : formats) {
        if (format == CF_BITMAP || format == g_cfViewerIgnore)
            continue;
        std::string bytes;
        ASSERT_TRUE(cliptest::Read(format, bytes)) << format;
        after.emplace_back(format, bytes);
    }
    EXPECT_EQ(after, before);

    // The picture comes back as a bitmap too.
    ASSERT_TRUE(cliptest::Open());
    // The handle goes on belonging to the clipboard. It is used only while the clipboard is open,
    // taken out of the device context again and not deleted.
    auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    ASSERT_TRUE(GetObjectW(bitmap, sizeof(info), &info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Pixel by pixel, because rows in reverse order or swapped colours would leave width and
    // height right.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), cliptest::Pixel(x, y)) << x << "," << y;
    SelectObject(dc, old);
    DeleteDC(dc);
    CloseClipboard();
}

TEST_F(ClipboardTest, SnapshotOfOnlyExcludedFormatsRestoresOnlyTheIgnoreFormat) {
    ASSERT_TRUE(cliptest::Put({{Registered(L"Star Object Descriptor (XML)"), "a"},
                               {Registered(L"image/x-bmp"), "b"},
                               {Registered(L"Ole Private Data"), "c"}}));
    ClipboardSnapshot snapshot;
    // Finding nothing to save is a success with an empty list, not a failure.
    ASSERT_TRUE(snapshot.Capture());
    EXPECT_TRUE(snapshot.IsEmpty());
    // Restoring no entries still replaces the clipboard's content: the three formats put above are
    // gone afterwards.
    ASSERT_TRUE(snapshot.RestoreAll(false));
    EXPECT_EQ(cliptest::Formats(), std::vector<UINT>{g_cfViewerIgnore});
}

TEST_F(ClipboardTest, RestoreTextOnlyAndWithoutIgnore) {
    const UINT other = Registered(L"Verbantine Test Bytes");
    ClipboardEntryList noText;
    noText.push_back(MakeClipboardFormatEntry(other, "abc", 3));
    ClipboardEntryList withText;
    withText.push_back(MakeClipboardFormatEntry(other, "abc", 3));
    const std::string hello = Wide(L"hello");
    withText.push_back(MakeClipboardFormatEntry(CF_UNICODETEXT, hello.data(), hello.size()));

    // The first flag limits the restore to the text, the second adds the ignore format. Without a
    // text entry the call still succeeds and the former content is removed.
    ASSERT_TRUE(ClipboardSnapshot::Restore(noText, true, true));
    EXPECT_EQ(cliptest::Formats(), std::vector<UINT>{g_cfViewerIgnore});
    ASSERT_TRUE(ClipboardSnapshot::Restore(noText, true, false));
    EXPECT_TRUE(cliptest::Formats().empty());

    ASSERT_TRUE(ClipboardSnapshot::Restore(withText, true, false));
    std::vector<UINT> formats = cliptest::Formats();
    EXPECT_TRUE(Contains(formats, CF_UNICODETEXT));
    EXPECT_FALSE(Contains(formats, other));
    EXPECT_FALSE(Contains(formats, g_cfViewerIgnore));
    std::string read;
    ASSERT_TRUE(cliptest::Read(CF_UNICODETEXT, read));
    EXPECT_EQ(read, hello);

    ASSERT_TRUE(ClipboardSnapshot::Restore(withText, false, false));
    formats = cliptest::Formats();
    // At least two and not exactly two, as Windows lists the text formats it derives from
    // CF_UNICODETEXT behind the ones that were put. The first two have to follow the order of the
    // list.
    ASSERT_GE(formats.size(), 2u);
    EXPECT_EQ(formats[0], other);
    EXPECT_EQ(formats[1], static_cast<UINT>(CF_UNICODETEXT));
}

TEST_F(ClipboardTest, RestoreNeverHandsMemoryOverAsABitmap) {
    ClipboardEntryList list;
    // Windows expects a GDI handle under CF_BITMAP, and four bytes of memory are none. Restore
    // passes over both entries and still reports success.
    list.push_back(MakeClipboardFormatEntry(CF_BITMAP, "\x01\x02\x03\x04", 4));
    list.push_back(MakeClipboardFormatEntry(CF_PRIVATEFIRST, "\x01\x02\x03\x04", 4));
    ASSERT_TRUE(ClipboardSnapshot::Restore(list, false, false));
    EXPECT_TRUE(cliptest::Formats().empty());
}

TEST_F(ClipboardTest, SnapshotCopiesMetafilesAndPalettes) {
    HDC emfDc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    Rectangle(emfDc, 1, 2, 30, 40);
    HENHMETAFILE emf = CloseEnhMetaFile(emfDc);
    ASSERT_NE(emf, nullptr);
    // The first call, without a buffer, returns the size; the second fills the string. The other
    // metafile reads below work the same way.
    std::string emfBits(GetEnhMetaFileBits(emf, 0, nullptr), '\0');
    GetEnhMetaFileBits(emf, static_cast<UINT>(emfBits.size()),
                       reinterpret_cast<BYTE*>(&emfBits[0]));

    // LOGPALETTE is declared with a single entry, so this struct repeats its layout with room for
    // two. CreatePalette expects 0x300 as the version.
    struct {
        WORD version = 0x300;
        WORD count = 2;
        PALETTEENTRY entries[2] = {{1, 2, 3, 0}, {200, 100, 50, 0}};
    } logPalette;
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logPalette));
    ASSERT_NE(palette, nullptr);

    HDC wmfDc = CreateMetaFileW(nullptr);
    Ellipse(wmfDc, 0, 0, 50, 60);
    HMETAFILE wmf = CloseMetaFile(wmfDc);
    ASSERT_NE(wmf, nullptr);
    std::string wmfBits(GetMetaFileBitsEx(wmf, 0, nullptr), '\0');
    GetMetaFileBitsEx(wmf, static_cast<UINT>(wmfBits.size()), &wmfBits[0]);
    // The block holds a metafile handle besides mapping mode and extents. Copying its bytes alone
    // would save just that handle, which becomes invalid once the clipboard is emptied, so a
    // snapshot has to save the metafile's own bits.
    HGLOBAL pictBlock = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    *static_cast<METAFILEPICT*>(GlobalLock(pictBlock)) = {MM_ANISOTROPIC, 500, 600, wmf};
    GlobalUnlock(pictBlock);

    ASSERT_TRUE(cliptest::Open());
    EmptyClipboard();
    // After a successful call the object belongs to the system, and so does the metafile inside
    // pictBlock. The test therefore deletes none of them.
    ASSERT_TRUE(SetClipboardData(CF_ENHMETAFILE, emf));
    ASSERT_TRUE(SetClipboardData(CF_PALETTE, palette));
    ASSERT_TRUE(SetClipboardData(CF_METAFILEPICT, pictBlock));
    CloseClipboard();

    ClipboardSnapshot snapshot;
    ASSERT_TRUE(snapshot.Capture());
    const ClipboardFormatEntry* savedEmf =
        FindClipboardFormatEntry(snapshot.Entries(), CF_ENHMETAFILE);
    ASSERT_NE(savedEmf, nullptr);
    // The entry must hold the metafile's bits and not the value of its handle.
    EXPECT_EQ(EntryBytes(*savedEmf), emfBits);
    ASSERT_NE(FindClipboardFormatEntry(snapshot.Entries(), CF_PALETTE), nullptr);
    ASSERT_NE(FindClipboardFormatEntry(snapshot.Entries(), CF_METAFILEPICT), nullptr);

    // Emptying the clipboard destroys the original objects, so the checks below can pass only with
    // objects made from the saved bytes.
    cliptest::Empty();
    // Passing false keeps the entries, which the second restore needs.
    ASSERT_TRUE(snapshot.RestoreAll(false));
    // Twice: each restore makes objects of its own, the saved bytes stay usable.
    ASSERT_TRUE(snapshot.RestoreAll(false));

    ASSERT_TRUE(cliptest::Open());
    auto restoredEmf = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    ASSERT_NE(restoredEmf, nullptr);
    std::string restoredBits(GetEnhMetaFileBits(restoredEmf, 0, nullptr), '\0');
    GetEnhMetaFileBits(restoredEmf, static_cast<UINT>(restoredBits.size()),
                       reinterpret_cast<BYTE*>(&restoredBits[0]));
    EXPECT_EQ(restoredBits, emfBits);

    auto restoredPalette = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
    ASSERT_NE(restoredPalette, nullptr);
    PALETTEENTRY entries[2] = {};
    ASSERT_EQ(GetPaletteEntries(restoredPalette, 0, 2, entries), 2u);
    // The second entry is the one beyond the array declared in LOGPALETTE; a copy sized by the
    // bare struct would lose it.
    EXPECT_EQ(entries[1].peRed, 200);
    EXPECT_EQ(entries[1].peGreen, 100);
    EXPECT_EQ(entries[1].peBlue, 50);

    HANDLE pictHandle = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(pictHandle, nullptr);
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(pictHandle));
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(pict->mm, MM_ANISOTROPIC);
    EXPECT_EQ(pict->xExt, 500);
    EXPECT_EQ(pict->yExt, 600);
    // The restored block has a metafile of its own, so the bits are compared and not the handle
    // values.
    std::string restoredWmf(GetMetaFileBitsEx(pict->hMF, 0, nullptr), '\0');
    GetMetaFileBitsEx(pict->hMF, static_cast<UINT>(restoredWmf.size()), &restoredWmf[0]);
    EXPECT_EQ(restoredWmf, wmfBits);
    GlobalUnlock(pictHandle);
    CloseClipboard();
}

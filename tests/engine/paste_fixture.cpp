/*
 * Provides the paste tests with a running dialog, a small string database, known settings and a
 * known clipboard content. Three helpers each work on a thread of their own: one keeps the
 * clipboard open, one cancels dialog boxes and one records clipboard changes. The first and last
 * make their constructor wait until the thread has reported back. The fixture's methods add tree
 * items and later compare the clipboard with what the user had on it.
 */
#include "paste_fixture.h"

#include "engine/engine_globals.h"
#include "framework/msgbox.h"
#include "res/resource.h"
#include "shell/app_paths.h"
#include "settings/globals.h"
#include "settings/startup_settings.h"
#include "store/databases.h"

namespace pastetest {

namespace {

constexpr DWORD kDeadlineMs = 15000;
constexpr DWORD kPollMs = 20;

} // namespace

// The terminator counts as data, as CF_UNICODETEXT requires: "ab" gives 6 bytes.
std::string UnicodeBytes(const wchar_t* text) {
    return std::string(reinterpret_cast<const char*>(text), (wcslen(text) + 1) * sizeof(wchar_t));
}

// ---- ClipboardHolder ----

ClipboardHolder::ClipboardHolder() {
    // With a window as owner: Wine lets a second opener without owner in while the clipboard
    // is open without owner.
    m_thread = std::thread([this] {
        HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     nullptr, nullptr);
        // Opening and closing happen on this same thread, because the clipboard can only be closed
        // by the thread that opened it. There is one attempt; if it fails, m_holding stays false.
        if (owner && OpenClipboard(owner)) {
            m_holding = true;
            while (!m_release)
                Sleep(5);
            CloseClipboard();
            m_holding = false;
        }
        DestroyWindow(owner);
        m_done = true;
    });
    const DWORD start = GetTickCount();
    // Waiting for m_done as well ends the wait early when the thread could not open the clipboard.
    while (!m_holding && !m_done && GetTickCount() - start < kDeadlineMs)
        Sleep(1);
}

// The flag must be set before the join, or the thread would never leave its loop. A second call
// finds nothing to join.
void ClipboardHolder::Release() {
    m_release = true;
    if (m_thread.joinable())
        m_thread.join();
}

// ---- DialogCanceller ----

DialogCanceller::DialogCanceller() {
    m_thread = std::thread([this] {
        while (!m_stop) {
            // #32770 is the window class of standard dialog boxes. Longer class names are cut to
            // 15 characters and so cannot match by accident.
            const HWND box = FindVisibleTopWindow(GetCurrentProcessId(), [](HWND hwnd) {
                wchar_t name[16] = {};
                GetClassNameW(hwnd, name, 16);
                return wcscmp(name, L"#32770") == 0;
            });
            if (box) {
                // Posted rather than sent, so this thread does not wait for the dialog's handler.
                PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
                ++m_cancelled;
                // Gives the box time to close, so that it is less likely to be found and counted
                // again.
                Sleep(200);
            }
            Sleep(kPollMs);
        }
    });
}

DialogCanceller::~DialogCanceller() {
    m_stop = true;
    m_thread.join();
}

// ---- ClipboardRecorder ----

ClipboardRecorder::ClipboardRecorder() {
    InitializeCriticalSection(&m_lock);
    m_thread = std::thread([this] { Run(); });
    // m_ready is also set when the window could not be created, so this wait ends in that case
    // too, with m_window null.
    while (!m_ready)
        Sleep(1);
}

ClipboardRecorder::~ClipboardRecorder() {
    // A window can be destroyed only by its own thread, so the recorder is asked to close.
    // WM_CLOSE leads to WM_DESTROY and the quit message that ends Run, and only after the join is
    // the lock deleted.
    if (HWND window = m_window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    m_thread.join();
    DeleteCriticalSection(&m_lock);
}

LRESULT CALLBACK ClipboardRecorder::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    auto* self = reinterpret_cast<ClipboardRecorder*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_CLIPBOARDUPDATE:
        if (self)
            self->Record();
        return 0;
    case WM_CLOSE:
        RemoveClipboardFormatListener(hwnd);
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void ClipboardRecorder::Run() {
    HWND window = cliptest::CreateTestWindow(L"VbPasteTestRecorder", WindowProc, this);
    if (window && !AddClipboardFormatListener(window)) {
        DestroyWindow(window);
        window = nullptr;
    }
    // Stored before m_ready, so that a constructor that has seen m_ready can rely on the handle.
    m_window = window;
    m_ready = true;
    if (!window)
        return;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
}

// Notes the formats present at one change, and the bytes of the HTML format only. If the clipboard
// cannot be opened within about 2 seconds, the change is left out of the list.
void ClipboardRecorder::Record() {
    State state;
    // The writer may still hold the clipboard for a moment.
    // Opened with the recorder's window as owner, so that no other opener gets in meanwhile.
    const DWORD start = GetTickCount();
    while (!OpenClipboard(m_window)) {
        if (GetTickCount() - start > 2000)
            return;
        Sleep(1);
    }
    const UINT html = RegisterClipboardFormatW(L"HTML Format");
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) {
        state.formats.push_back(f);
        if (f != html)
            continue;
        if (HANDLE h = GetClipboardData(f)) {
            if (const char* p = static_cast<const char*>(GlobalLock(h))) {
                // GlobalSize may be larger than the data that was put in, so the string can end in
                // extra bytes.
                state.html.assign(p, GlobalSize(h));
                GlobalUnlock(h);
            }
        }
    }
    CloseClipboard();
    EnterCriticalSection(&m_lock);
    m_states.push_back(std::move(state));
    LeaveCriticalSection(&m_lock);
}

std::vector<ClipboardRecorder::State> ClipboardRecorder::States() {
    // A message sent to the recorder's thread returns after every change posted before it.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(m_window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &result);
    EnterCriticalSection(&m_lock);
    // Copied under the lock, so the caller can examine the list while the recorder goes on adding
    // to its own.
    std::vector<State> states = m_states;
    LeaveCriticalSection(&m_lock);
    return states;
}

// ---- PasteDialogTest ----

void PasteDialogTest::SetUp() {
    SelDlgBareFixture::SetUp();
    m_cfTest = RegisterClipboardFormatW(L"Verbantine Paste Test Format");

    // A fatal failure inside StartDialog would otherwise return only from that function and let
    // the setup continue.
    ASSERT_NO_FATAL_FAILURE(StartDialog());
    ASSERT_EQ(g_pSelDlg, m_dlg.get());
    ASSERT_TRUE(m_dlg->m_richEdit.GetRichEditCtrl().GetSafeHwnd());

    g_dbCommon.Open(m_root.File(L"Strings.db"));
    // AddString inserts by position, so its 12 values must keep the order of these columns.
    g_dbCommon.ExecuteCommand(
        L"CREATE TABLE common (id INTEGER PRIMARY KEY, pid INTEGER, pos INTEGER, type integer, "
        L"name TEXT, data TEXT, int1 INTEGER, int2 INTEGER, int3 INTEGER, int4 INTEGER, t1 TEXT, "
        L"t2 TEXT);");

    // The settings that the sequence reads, at their defaults, with a delay that leaves the
    // target time to take the clipboard even on a loaded machine.
    g_nSleep = 250;
    g_bRestoreClipboard = true;
    g_bAddClipboardViewerIgnoreFormat = true;
    g_bUseOldFocusBehaviour = true;
    g_bHideOnFocusLost = false;
    m_dlg->m_bHideWindowAfter = FALSE;
    m_dlg->m_bUseShiftInsert = false;
    g_nInsertCount = 0;
    g_nClipInsertCount = 0;
    g_hLastPastedItem = nullptr;
    g_bClipCaptureArmed = true;
    cliptest::Empty();
}

void PasteDialogTest::TearDown() {
    // The dialog stops first, while the pointer and the database it may use are still in place.
    StopDialog();
    g_pSelDlg = nullptr;
    g_hLastPastedItem = nullptr;
    g_dbCommon.Close();
    cliptest::Empty();
    SelDlgBareFixture::TearDown();
}

// The NULL id lets SQLite number the row. That number is read back right after the insert and
// given to the tree item, which ties the item to its row.
HTREEITEM PasteDialogTest::AddString(ItemType type, const CString& data, const wchar_t* name) {
    CString sql;
    sql.Format(L"INSERT INTO common VALUES(NULL,0,%d,%d,'%s','%s',0,0,0,0,'','');", m_nextPos++,
               static_cast<int>(type), EscapeSqlString(name).GetString(),
               EscapeSqlString(data).GetString());
    g_dbCommon.ExecuteCommand(sql);
    const int id = static_cast<int>(g_dbCommon.LastInsertId());
    return m_dlg->m_tree.AddItem(name, id, type, false, false, nullptr);
}

// The folder exists only in the tree, without a row. Ids from 1000 up keep it apart from strings,
// whose row ids start at 1 in the new table.
HTREEITEM PasteDialogTest::AddFolder(const wchar_t* name) {
    return m_dlg->m_tree.AddItem(name, 1000 + m_nextPos++, ItemType::Folder, false, false, nullptr);
}

HTREEITEM PasteDialogTest::AddHistoryEntry(const std::vector<FormatBytes>& formats) {
    HTREEITEM item =
        m_dlg->m_tree.AddItem(L"history", -1, ItemType::HistoryEntry, false, false, nullptr);
    ItemRecord* record = m_dlg->m_tree.GetItemRecord(item);
    for (const auto& [format, bytes] : formats)
        record->historyFormats.push_back(
            MakeClipboardFormatEntry(format, bytes.data(), bytes.size()));
    // The text is derived from the stored formats, so this must follow the loop.
    ClipboardSnapshot::GetText(record->historyText, record->historyFormats);
    return item;
}

// The test format holds zero bytes, hence the explicit length: 4 bytes, 11 for " user bytes" and a
// final zero make 16. Without it the string would end after the first byte.
std::vector<FormatBytes> PasteDialogTest::UserClipboard() const {
    return {
        {CF_UNICODETEXT, UnicodeBytes(L"the user's own text \x00E4\x20AC")},
        {m_cfTest, std::string("\x01\x00\x02\xFF user bytes\x00", 16)},
        {CF_DIB, cliptest::MakeDib(3, 2)},
    };
}

void PasteDialogTest::PutUserClipboard() {
    ASSERT_TRUE(cliptest::Put(UserClipboard()));
}

// Compares byte for byte with a freshly built list. Formats on the clipboard beyond these three
// are not noticed.
void PasteDialogTest::ExpectUserClipboard(const char* when) {
    for (const auto& [format, bytes] : UserClipboard()) {
        std::string now;
        EXPECT_TRUE(cliptest::Read(format, now)) << when << ": format " << format << " is gone";
        EXPECT_EQ(now, bytes) << when << ": format " << format << " changed";
    }
}

} // namespace pastetest

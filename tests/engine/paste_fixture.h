// A hidden String Selection dialog box with folders, registry key and strings of the test's
// own, a notepad to paste into (notepad.h), and plain Win32 helpers around the clipboard.
#pragma once

#include "clipboard_test_util.h"
#include "framework/cstring.h"
#include "notepad.h"
#include "shell/seldlg.h"
#include "shell/seldlg_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pastetest {

using cliptest::FormatBytes;

// The bytes of a text as CF_UNICODETEXT carries them (with the terminating zero).
std::string UnicodeBytes(const wchar_t* text);

// Keeps the clipboard open from another thread until Release (or the end of the object).
class ClipboardHolder {
public:
    ClipboardHolder();
    ~ClipboardHolder() { Release(); }
    bool Holding() const { return m_holding; }
    void Release();

private:
    std::thread m_thread;
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_release{false};
    std::atomic<bool> m_done{false};
};

// Answers every dialog box (class "#32770") that the test's process shows with IDCANCEL, until
// the end of the object.
class DialogCanceller {
public:
    DialogCanceller();
    ~DialogCanceller();
    int Cancelled() const { return m_cancelled; }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_cancelled{0};
};

// Records, from a thread of its own, the formats of the clipboard at every change, and the
// bytes of "HTML Format" when it is there.
class ClipboardRecorder {
public:
    struct State {
        std::vector<UINT> formats;
        std::string html;
    };
    ClipboardRecorder();
    ~ClipboardRecorder();
    bool Running() const { return m_window != nullptr; }
    // The states recorded so far, after waiting for the changes that are pending.
    std::vector<State> States();

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Run();
    void Record();

    std::thread m_thread;
    std::atomic<HWND> m_window{nullptr};
    std::atomic<bool> m_ready{false};
    CRITICAL_SECTION m_lock;
    std::vector<State> m_states;
};

// The selection dialog, created hidden and modeless with its whole initialisation, and a
// database of strings that its tree shows at the top level.
class PasteDialogTest : public SelDlgBareFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    CSelDlg& Dlg() { return *m_dlg; }
    // A row of the common database and its item in the tree.
    HTREEITEM AddString(ItemType type, const CString& data, const wchar_t* name = L"string");
    HTREEITEM AddFolder(const wchar_t* name = L"folder");
    // A clipboard-history entry with these formats.
    HTREEITEM AddHistoryEntry(const std::vector<FormatBytes>& formats);

    // The user's clipboard of the tests: Unicode text, a registered format with binary bytes
    // and a device-independent bitmap.
    std::vector<FormatBytes> UserClipboard() const;
    void PutUserClipboard();
    // Every format of UserClipboard is on the clipboard with its bytes.
    void ExpectUserClipboard(const char* when);

    UINT m_cfTest = 0;

private:
    int m_nextPos = 1;
};

} // namespace pastetest

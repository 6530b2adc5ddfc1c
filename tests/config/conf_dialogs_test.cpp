// The small modal dialogs of the configuration window, driven while their loops run.
#include "config/add_item_dlg.h"
#include "config/sort_options_dlg.h"
#include "config/text_entry_dlg.h"
#include "framework/msgbox.h"
#include "res/config_window_ids.h"

#include <functional>
#include <ostream>
#include <gtest/gtest.h>
#include <vector>

// Shows a CString in test messages as its text.
inline void PrintTo(const CString& text, std::ostream* os) {
    *os << '"' << text.ToUtf8() << '"';
}

namespace {

// Runs step from a timer of the modal loop until it returns true.
std::function<bool()> g_step;

// The timer belongs to no window, so the dialog's modal loop dispatches it on the test's own
// thread. A step can therefore use the test's locals without locks while Show or DoModal is still
// blocking. Returning false asks for another tick, which is how steps wait for a window that is
// not there yet.
void CALLBACK StepTimer(HWND, UINT, UINT_PTR id, DWORD) {
    if (g_step && g_step()) {
        ::KillTimer(nullptr, id);
        // Drops the closure together with its references to the test's locals, which end with the
        // test.
        g_step = nullptr;
    }
}

// Call this before opening the dialog, as nothing after Show or DoModal runs until it closes.
// There is a single slot, so a new step replaces an unfinished one.
void WhileModal(std::function<bool()> step) {
    g_step = std::move(step);
    ::SetTimer(nullptr, 0, 20, StepTimer);
}

// Holds up to 255 characters; a longer text is cut.
CString TextOf(HWND window) {
    wchar_t buffer[256] = {};
    ::GetWindowTextW(window, buffer, 256);
    return buffer;
}

void PutClipboardText(const wchar_t* text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // Counts the terminating null, which CF_UNICODETEXT requires.
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    // The clipboard needs movable memory. It is not freed here, because a successful
    // SetClipboardData passes ownership to the system.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(::GlobalLock(memory), text, bytes);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
}

TEST(TextEntryDlgTest, OkFollowsTheTrimmedTextAndBlankIsNotAccepted) {
    // Each flag starts as the opposite of what is expected, so a step that never ran makes the
    // test fail.
    bool okAtStart = true, okAfterTyping = false, okAfterBlank = true;
    int steps = 0;
    WhileModal([&] {
        HWND dlg = ::FindWindowW(L"VerbantineTextEntry", L"Rename Item");
        if (!dlg)
            return false;
        HWND edit = ::GetDlgItem(dlg, CTextEntryDlg::kEditId);
        HWND ok = ::GetDlgItem(dlg, IDOK);
        // Each tick that finds the window takes the next case, so the dialog runs its own loop
        // between the blank attempt and the real one.
        switch (steps++) {
        case 0:
            okAtStart = ::IsWindowEnabled(ok) != FALSE;
            ::SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"  "));
            okAfterBlank = ::IsWindowEnabled(ok) != FALSE;
            // Enter with a blank text: the window stays.
            ::SendMessageW(dlg, WM_COMMAND, IDOK, 0);
            return false;
        case 1:
            ::SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"name "));
            // The caret stands after the two blanks from the first tick, so the box now holds two
            // blanks, name and another blank. Trimming decides whether OK is enabled, but the text
            // returned keeps its blanks.
            okAfterTyping = ::IsWindowEnabled(ok) != FALSE;
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
            // OK was posted, not sent, so the dialog closes after this callback has returned and
            // the timer has been stopped.
            return true;
        }
        return true;
    });
    CTextEntryDlg dlg;
    EXPECT_EQ(dlg.Show(nullptr, L"Rename Item", L"Title:", L""), 1);
    EXPECT_FALSE(okAtStart);
    EXPECT_FALSE(okAfterBlank);
    EXPECT_TRUE(okAfterTyping);
    EXPECT_EQ(dlg.GetText(), L"  name "); // untrimmed
}

TEST(TextEntryDlgTest, CancelAndCloseKeepTheEditedText) {
    // The Cancel command and closing the window must end alike: result 2, with the edit still
    // readable.
    for (UINT how : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE)}) {
        WhileModal([how] {
            HWND dlg = ::FindWindowW(L"VerbantineTextEntry", nullptr);
            if (!dlg)
                return false;
            HWND edit = ::GetDlgItem(dlg, CTextEntryDlg::kEditId);
            ::SendMessageW(edit, EM_SETSEL, 3, 3);
            ::SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"!"));
            ::PostMessageW(dlg, how, how == WM_COMMAND ? IDCANCEL : 0, 0);
            return true;
        });
        CTextEntryDlg dlg;
        EXPECT_EQ(dlg.Show(nullptr, L"Environment variable", L"Variable name:", L"old"), 2);
        EXPECT_EQ(dlg.GetText(), L"old!");
        // The window has to be gone, or the next round's search, which goes by class alone, could
        // find this one.
        EXPECT_FALSE(::FindWindowW(L"VerbantineTextEntry", nullptr));
    }
}

TEST(AddItemDlgTest, TitleStartsWithTheShortenedClipboardText) {
    // The limit is 20 characters after trimming: 20 digits stay whole, while 21 are cut to the
    // first 20 plus three dots.
    struct Case {
        const wchar_t* clipboard;
        const wchar_t* title;
    } cases[] = {
        {L"12345678901234567890", L"12345678901234567890"},
        {L"123456789012345678901", L"12345678901234567890..."},
        {L"  padded  ", L"padded"},
    };
    for (const Case& c : cases) {
        PutClipboardText(c.clipboard);
        CString shown;
        WhileModal([&] {
            HWND dlg = ::FindWindowW(nullptr, L"New Item");
            if (!dlg)
                return false;
            shown = TextOf(::GetDlgItem(dlg, IDC_ADD_TITLE));
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
            return true;
        });
        CAddItem dlg(nullptr, L"");
        ASSERT_EQ(dlg.DoModal(), IDOK);
        CString trimmed = shown;
        // The displayed text is compared without outer blanks, whereas GetTitle below must match
        // exactly.
        EXPECT_EQ(trimmed.Trim(), CString(c.title).Trim());
        EXPECT_EQ(dlg.GetTitle(), c.title);
        EXPECT_EQ(dlg.m_nType, 2);
        EXPECT_FALSE(dlg.m_bAddToRoot);
    }
}

TEST(AddItemDlgTest, EmptyTitleIsRefused) {
    std::vector<CString> boxes;
    // Stands in for the real message box, which would wait for a user, and records its text.
    SetMessageBoxHandler([&](HWND, const CString& text, const CString&, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    // Blanks alone are trimmed away, so the title starts out empty.
    PutClipboardText(L"   ");
    int steps = 0;
    bool stillOpen = false;
    WhileModal([&] {
        HWND dlg = ::FindWindowW(nullptr, L"New Item");
        if (!dlg)
            return false;
        // OK is sent, so the refusal is complete when the first tick ends. The second tick then
        // shows whether the dialog survived it, and cancels.
        if (steps++ == 0) {
            ::SendMessageW(dlg, WM_COMMAND, IDOK, 0);
            return false;
        }
        stillOpen = ::IsWindowVisible(dlg) != FALSE;
        ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    CAddItem dlg(nullptr, L"");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Removed before the checks, because the handler refers to the local boxes.
    SetMessageBoxHandler(nullptr);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(boxes, (std::vector<CString>{L"Item Title is empty!"}));
}

TEST(SortOptionsDlgTest, StartsFreshAndReturnsTheChoices) {
    bool subItemsEnabled = true;
    bool currentLevelChecked = false;
    WhileModal([&] {
        HWND dlg = ::FindWindowW(nullptr, L"Sort options");
        if (!dlg)
            return false;
        // The opening state is read before the choices below change it.
        subItemsEnabled = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_SORT_SUB_ITEMS)) != FALSE;
        currentLevelChecked = ::IsDlgButtonChecked(dlg, IDC_SORT_CURRENT_LEVEL) == BST_CHECKED;
        ::CheckRadioButton(dlg, IDC_SORT_BY_NAME, IDC_SORT_BY_CREATION, IDC_SORT_BY_CREATION);
        ::CheckDlgButton(dlg, IDC_SORT_DESCENDING, BST_CHECKED);
        ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        return true;
    });
    CSortOptionsDlg dlg(nullptr, false);
    // The value set here must not survive: DoModal is expected to come back with it cleared.
    dlg.m_bDontSave = TRUE; // forgotten: every opening starts the same
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(subItemsEnabled);
    EXPECT_TRUE(currentLevelChecked);
    EXPECT_EQ(dlg.m_nTarget, 0);
    EXPECT_EQ(dlg.m_nSortBy, 1);
    EXPECT_TRUE(dlg.m_bDescending);
    EXPECT_FALSE(dlg.m_bDontSave);
    EXPECT_FALSE(dlg.m_bRecursive);
}

} // namespace

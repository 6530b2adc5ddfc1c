// The %List()% pick dialog driven by keys and clicks, and the paste's runner.
#include "config/list_pick/list_dialog_runner.h"
#include "config/list_pick/list_of_string.h"
#include "dialog_driver.h"
#include "engine/list_dialog.h"
#include "res/resource.h"
#include "settings/globals.h"
#include "stored_setting.h"
#include "test_files.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>

// Shows a CString in test messages as its text (tests/engine/macro_fixture.cpp).
void PrintTo(const CString& text, std::ostream* out);

namespace {

const wchar_t kCaption[] = L"Verbantine: %List(...)% ";

// Each test gets its own settings file inside m_folder and starts in hot-key mode 1. Both values
// are process-wide globals, so TearDown puts the saved ones back; otherwise a later test would
// read this test's file and mode.
class ListOfStringTest : public testing::Test {
protected:
    void SetUp() override {
        m_savedSettings = g_strSettingsFile;
        m_savedMode = g_nHotKeyMode;
        g_strSettingsFile = m_folder.File(L"verbantine.cfg");
        g_nHotKeyMode = 1;
    }
    void TearDown() override {
        g_strSettingsFile = m_savedSettings;
        g_nHotKeyMode = m_savedMode;
        // The wait limit is static and outlives the dialog. One test lowers it to 200, so 5000 is
        // put back after every test, also after one that failed half way.
        CListOfString::SetModifierWaitLimit(5000);
    }

    // Runs the dialog on the lines while the steps drive it; text gets the result.
    int Run(const CString& lines, const std::function<void(HWND)>& steps, CString& text) {
        // The text is input and output at once: the run reads its lines from it and puts the
        // picked text into it. After a Cancel it still holds the lines.
        text = lines;
        // The driver has to exist before the run starts, because RunListOfString returns only when
        // the dialog has closed. The steps act on the open dialog from the driver's thread in the
        // meantime.
        DialogDriver driver(kCaption, steps);
        const int result = RunListOfString(text, nullptr);
        // The thread is joined before anything it recorded is read, here and in the tests that
        // capture variables by reference.
        driver.Join();
        EXPECT_FALSE(driver.TimedOut()) << "the dialog stayed open";
        EXPECT_TRUE(driver.StepsRan()) << "the dialog did not come up in front";
        return result;
    }

    TestFolder m_folder;
    CString m_savedSettings;
    int m_savedMode = 1;
};

HWND Tree(HWND dialog) {
    return GetDlgItem(dialog, IDC_LIST_TREE);
}

} // namespace

// The hot-key mode decides what a label key does. In mode 1 a plain key only selects its line and
// Enter takes it, while Ctrl with the key takes it at once. Mode 2 is the other way round: plain Q
// takes the line, and Ctrl+5 only selects l5 until Enter. Mode 0 has no label keys, so 5 and Enter
// still give l1.
TEST_F(ListOfStringTest, OneLineIsTakenByLabelKeysEnterAndDoubleClick) {
    // Twelve lines go beyond the ten digit labels: 0 stands for the tenth line and Q for the
    // eleventh.
    const CString twelve =
        L"l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8\r\nl9\r\nl10\r\nl11\r\nl12";
    struct Case {
        int hotKeyMode;
        std::function<void(HWND)> steps;
        const wchar_t* expected;
    } cases[] = {
        {1, [](HWND) { Press(VK_RETURN); }, L"l1"}, // the first line is selected at opening
        {1,
         [](HWND) {
             Press('3');
             Press(VK_RETURN);
         },
         L"l3"},
        {1, [](HWND) { Chord(VK_CONTROL, '3'); }, L"l3"},
        {1,
         [](HWND) {
             Press('0');
             Press(VK_RETURN);
         },
         L"l10"},
        {1, [](HWND) { Chord(VK_CONTROL, VK_NUMPAD4); }, L"l4"},
        {2, [](HWND) { Press('Q'); }, L"l11"},
        {2,
         [](HWND) {
             Chord(VK_CONTROL, '5');
             Press(VK_RETURN);
         },
         L"l5"},
        // Shift or Alt held: no label; a later Enter takes the line still selected.
        {2,
         [](HWND) {
             Chord(VK_SHIFT, '5');
             Press(VK_RETURN);
         },
         L"l1"},
        // No labels at all without hot-key labels.
        {0,
         [](HWND) {
             Press('5');
             Press(VK_RETURN);
         },
         L"l1"},
        // A double click takes the clicked line even when others are checked.
        {1,
         [](HWND dialog) {
             // Space checks the first line, which is selected at opening. The result must still be
             // l2 alone, not l1 or both lines joined.
             Press(VK_SPACE);
             HTREEITEM second =
                 TreeView_GetNextSibling(Tree(dialog), TreeView_GetRoot(Tree(dialog)));
             DoubleClickTreeItem(Tree(dialog), second);
         },
         L"l2"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << index++);
        // The mode has to be set before Run opens the dialog; it replaces the 1 from SetUp for
        // this case.
        g_nHotKeyMode = c.hotKeyMode;
        CString text;
        EXPECT_EQ(Run(twelve, c.steps, text), IDOK);
        EXPECT_EQ(text, c.expected) << "hot-key mode " << c.hotKeyMode;
    }
}

// Lines b and c are checked in every case, a only where checkFirst is set. Modes 0 to 3 join with
// a line break, a blank line, a space and a tab; mode 4 joins with the stored text, in which
// <CRLF> turns into a line break. An unknown mode such as 9 joins with nothing and is still
// written back as 9.
TEST_F(ListOfStringTest, CheckedLinesAreJoinedByTheStoredSeparator) {
    struct Case {
        int mode;
        const wchar_t* other;
        bool checkFirst;
        const wchar_t* expected;
    } cases[] = {
        {0, nullptr, false, L"b\r\nc"},
        {1, nullptr, false, L"b\r\n\r\nc"},
        {2, nullptr, true, L"a b c"},
        {3, nullptr, false, L"b\tc"},
        {4, L"<CRLF>--<CRLF>", false, L"b\r\n--\r\nc"},
        {4, nullptr, false, L"b12c"}, // the "Other" default
        {9, nullptr, false, L"bc"},   // no separator checked
    };
    for (const Case& c : cases) {
        // Each case starts without a settings file. Otherwise the text stored by the <CRLF> case
        // would still be there for the next mode 4 case, which has to see the default.
        DeleteFileW(g_strSettingsFile);
        WriteSetting(SettingId::ListSeparatorMode, c.mode);
        if (c.other)
            StoreText(SettingId::ListSeparatorValue, c.other);
        CString text;
        EXPECT_EQ(Run(
                      L"a\r\nb\r\nc",
                      [&c](HWND) {
                          // Without this key, line a is passed over unchecked. It was selected at
                          // opening, yet it stays out of the result, because checked lines count
                          // and the selection does not.
                          if (c.checkFirst)
                              Press(VK_SPACE);
                          Press(VK_DOWN);
                          Press(VK_SPACE);
                          Press(VK_DOWN);
                          Press(VK_SPACE);
                          Press(VK_RETURN);
                      },
                      text),
                  IDOK);
        EXPECT_EQ(text, c.expected) << "separator mode " << c.mode;
        // Both keys are written back as loaded.
        EXPECT_EQ(StoredNumber(SettingId::ListSeparatorMode), c.mode);
        // Where no text was stored, the default 12 is expected in the file, so the run writes the
        // value out even if it came from no key.
        EXPECT_EQ(StoredText(SettingId::ListSeparatorValue), c.other ? c.other : L"12");
    }
}

TEST_F(ListOfStringTest, TheSeparatorClickedAndTypedIsKeptForTheNextRun) {
    StoreText(SettingId::ListSeparatorValue, L"-");
    CString text;
    // The "Other" button, then "z" and "3" typed at the end of its text: with hot-key mode 2 a
    // label key typed there neither picks nor closes, and Z types a "z".
    g_nHotKeyMode = 2;
    EXPECT_EQ(Run(
                  L"a\r\nb\r\nc",
                  [](HWND dialog) {
                      Press(VK_SPACE);
                      Press(VK_DOWN);
                      Press(VK_SPACE);
                      ClickControl(dialog, IDC_LIST_SEPARATOR_OTHER);
                      ClickControl(dialog, IDC_LIST_OTHER_EDIT);
                      // The click may leave the caret anywhere in the text. Moving it to the end
                      // makes the result -z3 whatever position was hit.
                      Chord(VK_CONTROL, VK_END);
                      Press('Z');
                      Press('3');
                      ClickControl(dialog, IDOK);
                  },
                  text),
              IDOK);
    EXPECT_EQ(text, L"a-z3b");
    EXPECT_EQ(StoredNumber(SettingId::ListSeparatorMode), 4);
    EXPECT_EQ(StoredText(SettingId::ListSeparatorValue), L"-z3");

    // The next run starts with it; a click on Space changes the choice, and Cancel still keeps
    // the click.
    // (What the driver's thread sees is checked here: GoogleTest's checks stay on this thread.)
    UINT otherChecked = 0;
    BOOL editEnabled = FALSE;
    bool editDisabledAfter = false;
    EXPECT_EQ(Run(
                  L"a\r\nb",
                  [&](HWND dialog) {
                      otherChecked = IsDlgButtonChecked(dialog, IDC_LIST_SEPARATOR_OTHER);
                      editEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_LIST_OTHER_EDIT));
                      ClickControl(dialog, IDC_LIST_SEPARATOR_SPACE);
                      // The edit's state is polled until it changes, so the check does not depend
                      // on how soon the dialog handles the click on Space.
                      editDisabledAfter = WaitFor([dialog] {
                          return !IsWindowEnabled(GetDlgItem(dialog, IDC_LIST_OTHER_EDIT));
                      });
                      Press(VK_ESCAPE);
                  },
                  text),
              IDCANCEL);
    EXPECT_EQ(otherChecked, static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(editEnabled);
    EXPECT_TRUE(editDisabledAfter);
    // The click on Space is stored as mode 2 in spite of the Cancel, and the text of the "Other"
    // choice survives although it is no longer the one in use.
    EXPECT_EQ(StoredNumber(SettingId::ListSeparatorMode), 2);
    EXPECT_EQ(StoredText(SettingId::ListSeparatorValue), L"-z3");
}

TEST_F(ListOfStringTest, RandomPickTakesOneLineAndCloses) {
    const CString lines = L"a\r\nb\r\nc";
    const std::function<void(HWND)> picks[] = {
        [](HWND) { Press('Z'); },
        [](HWND) { Chord(VK_MENU, 'R'); }, // the button's mnemonic; R is no label with Alt
        [](HWND dialog) { ClickControl(dialog, IDC_LIST_RANDOM); },
    };
    for (const auto& pick : picks) {
        CString text;
        EXPECT_EQ(Run(lines, pick, text), IDOK);
        // The pick cannot be foretold, so any one of the three lines is right. Two lines joined,
        // or the whole list, would fail.
        EXPECT_TRUE(text == L"a" || text == L"b" || text == L"c") << text.ToUtf8();
    }
}

TEST_F(ListOfStringTest, TwentyLinesCarryLabelsAndTheDialogGrowsWithItsLines) {
    // (What the driver's thread sees is checked here: GoogleTest's checks stay on this thread.)
    struct Seen {
        int image20 = -2, image21 = -2;
        int width = 0, height = 0;
    };
    // Opens the dialog on the given lines, measures it while it is up and leaves it with Escape,
    // hence the IDCANCEL. Every call is a run of its own, so the sizes of different lists can be
    // compared.
    const auto open = [this](const CString& lines) {
        Seen seen;
        CString text;
        EXPECT_EQ(Run(
                      lines,
                      [&seen](HWND dialog) {
                          HWND tree = Tree(dialog);
                          HTREEITEM item = TreeView_GetRoot(tree);
                          for (int n = 1; item; ++n, item = TreeView_GetNextSibling(tree, item)) {
                              TVITEMW data = {};
                              data.mask = TVIF_IMAGE | TVIF_HANDLE;
                              data.hItem = item;
                              SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
                              if (n == 20)
                                  seen.image20 = data.iImage;
                              if (n == 21)
                                  seen.image21 = data.iImage;
                          }
                          RECT rect = {};
                          GetWindowRect(dialog, &rect);
                          seen.width = rect.right - rect.left;
                          seen.height = rect.bottom - rect.top;
                          Press(VK_ESCAPE);
                      },
                      text),
                  IDCANCEL);
        return seen;
    };
    CString many;
    for (int i = 1; i <= 22; ++i)
        many += CString(L"line ") + std::to_wstring(i).c_str() + L"\r\n";
    const Seen longList = open(many);
    EXPECT_EQ(longList.image20, 19) << "the 20th line's label";
    EXPECT_EQ(longList.image21, I_IMAGENONE) << "no label after the 20th line";

    const Seen shortList = open(L"a\r\nb");
    // This list has two lines like the short one, so the width difference comes from the 150
    // letters and not from the line count.
    const Seen wideList = open(CString(std::wstring(150, L'w').c_str()) + L"\r\nb");
    EXPECT_GT(longList.height, shortList.height) << "the tree is as high as its lines";
    EXPECT_GT(wideList.width, shortList.width) << "the tree is as wide as its widest line";
}

TEST_F(ListOfStringTest, CancelKeepsTheArgumentAndAnEmptyListGivesTheEmptyText) {
    CString text;
    EXPECT_EQ(Run(
                  L"a\r\nb", [](HWND) { Press(VK_ESCAPE); }, text),
              IDCANCEL);
    EXPECT_EQ(text, L"a\r\nb");

    // No lines: confirmed at once with nothing shown (no driver: the dialog never comes up).
    text = L"\r\n\r\n";
    EXPECT_EQ(RunListOfString(text, nullptr), IDOK);
    EXPECT_EQ(text, L"");
}

TEST_F(ListOfStringTest, ThePickWaitsForCtrlToBeReleasedButNotForEver) {
    // Ctrl+2 takes the line; the dialog's run ends only once Ctrl is up.
    std::atomic<DWORD> releasedAt{0};
    CString text;
    EXPECT_EQ(Run(
                  L"a\r\nb",
                  [&releasedAt](HWND) {
                      KeyDown(VK_CONTROL);
                      Press('2');
                      // Ctrl stays down for 300 ms, far below the limit of 5000, so its release
                      // ends the wait and not the limit.
                      Sleep(300);
                      // The time is taken before the key goes up. Taken afterwards, it could be
                      // later than the end of a run that waited correctly.
                      releasedAt = GetTickCount();
                      KeyUp(VK_CONTROL);
                  },
                  text),
              IDOK);
    const DWORD endedAt = GetTickCount();
    EXPECT_EQ(text, L"b");
    ASSERT_NE(releasedAt.load(), 0u);
    // The signed cast makes an early end visible: a run ended at 1000 with a release at 1300 gives
    // -300, where the unsigned difference would be a huge positive number and pass.
    EXPECT_GE(static_cast<long>(endedAt - releasedAt.load()), 0L);

    // A Ctrl that stays down ends the wait at its limit.
    CListOfString::SetModifierWaitLimit(200);
    std::atomic<bool> gone{false};
    text = L"a\r\nb";
    {
        DialogDriver driver(kCaption, [&gone](HWND dialog) {
            KeyDown(VK_CONTROL);
            Press('1');
            // Ctrl is still down here, so the dialog can go away only through the wait limit.
            gone = WaitFor([dialog] { return !IsWindow(dialog); });
            // The key is released after the wait, as a Ctrl left down would change the keys
            // pressed by later tests.
            KeyUp(VK_CONTROL);
        });
        EXPECT_EQ(RunListOfString(text, nullptr), IDOK);
    }
    EXPECT_TRUE(gone.load()) << "the dialog waited while Ctrl was down";
    EXPECT_EQ(text, L"a");
}

// RunListDialog hands back the runner's result, or -1 without a runner. The caller's text changes
// only with IDOK: the first runner writes "changed" into its argument and cancels, and the text
// stays as it was.
TEST(ListDialogRunnerTest, TheInstalledRunnerDecidesAndCancelKeepsTheArgument) {
    CString text = L"x\r\ny";
    EXPECT_EQ(RunListDialog(text, nullptr), -1) << "no runner installed";
    SetListDialogRunner([](CString& t, CWnd*) {
        t = L"changed";
        return IDCANCEL;
    });
    EXPECT_EQ(RunListDialog(text, nullptr), IDCANCEL);
    EXPECT_EQ(text, L"x\r\ny");
    SetListDialogRunner([](CString& t, CWnd*) {
        t = L"y";
        return IDOK;
    });
    EXPECT_EQ(RunListDialog(text, nullptr), IDOK);
    EXPECT_EQ(text, L"y");
    // The runner is global. Removing it restores the state that the first check of this test
    // needs.
    SetListDialogRunner(nullptr);
}

// The first-run wizard on a String Selection dialog box of the test's own: its pages, the
// settings they apply and write, the ways it ends, and the restart after a change of language.
#include "config/config_hooks_install.h"
#include "config/wizard/wizard.h"
#include "config/wizard/wizard_start.h"
#include "config_test_util.h"
#include "framework/app.h"
#include "message_boxes.h"
#include "settings/globals.h"
#include "shell/config_hooks.h"
#include "shell/hotkey_flags.h"
#include "shell/seldlg_fixture.h"

#include <string>
#include <vector>

namespace {
// These tests run a real wizard window over a real selection dialog and check what it leaves
// behind: the settings file, the program's global values, the dialog's members, registered hot
// keys and message boxes. A test writes its [Main] lines and starts the dialog through Start, gets
// a wizard from that start-up or from OpenWizard, and drives it with button presses and window
// messages, pumping the queue before it checks. Opening the main window and starting a program are
// replaced by recorders in the fixture, so neither really happens. A test that starts the dialog
// more than once has to stop it in between.
const wchar_t kCloseQuestion[] = L"Do you want to close this Wizard?";

struct StartedProgram {
    CString path;
    CString parameters;
};

class WizardTest : public SelDlgBareFixture {
protected:
    // The counter goes in after InstallConfigHooks, so it replaces whatever the installation put
    // into openMainWindow. Both lambdas capture the fixture, so TearDown has to take them out
    // before the object dies.
    void SetUp() override {
        SelDlgBareFixture::SetUp();
        InstallConfigHooks();
        GetConfigHooks().openMainWindow = [this] { ++m_mainWindowRequests; };
        SetProgramStarter([this](const CString& path, const CString& parameters) {
            m_started.push_back({path, parameters});
            return m_startSucceeds;
        });
    }

    void TearDown() override {
        // The wizard and the dialog go first, while the recorders are still in place; only then is
        // it time to drop the callbacks that point into this fixture.
        Stop();
        SetProgramStarter(nullptr);
        GetConfigHooks() = ConfigHooks();
        // A restart posts the thread's quit message: it must not end the next test's loops.
        MSG msg;
        // The filter limits the loop to WM_QUIT, and it repeats until none is left.
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        SelDlgBareFixture::TearDown();
    }

    // The dialog's start-up with these [Main] lines (the wizard not started by it unless the
    // lines ask for it).
    void Start(const wchar_t* mainLines = L"Wizard=2\r\n") {
        // The file has to be written before the dialog starts, because start-up decides from it
        // whether to open the wizard: a missing Wizard key or Wizard=1 opens it, 0 and 2 do not.
        // The default of 2 therefore leaves the opening to OpenWizard.
        WriteSettings(CString(L"[Main]\r\n") + mainLines);
        StartDialog();
    }

    // Ends the dialog, and a wizard still open without asking.
    void Stop() {
        if (m_dlg && m_dlg->m_pWizard) {
            CWizard* wizard = m_dlg->m_pWizard;
            // The dialog loses its pointer before the window is destroyed, so code that runs
            // during the destruction cannot reach the wizard through m_pWizard. It also means
            // StopDialog finds no open wizard, whose presence makes the dialog's teardown ask the
            // close question.
            m_dlg->m_pWizard = nullptr;
            if (wizard->m_hWnd)
                wizard->DestroyWindow();
            delete wizard;
        }
        StopDialog();
    }

    CWizard* OpenWizard() {
        m_dlg->StartWizard();
        CWizard* wizard = m_dlg->m_pWizard;
        // ASSERT_NE cannot be used in a function that returns a value, so a failure is only
        // recorded here and null is returned. Callers must check the result themselves before
        // using it.
        EXPECT_NE(wizard, nullptr);
        if (wizard)
            PumpPending();
        return wizard;
    }

    // Presses a wizard button and lets the sheet carry it out.
    static void Press(CWizard* wizard, int button) {
        wizard->PressButton(button);
        PumpPending();
    }

    // Next until the page at index is active.
    static void GoTo(CWizard* wizard, int index) {
        // This only moves forward; with the index already reached or passed it does nothing. Each
        // step is a real Next, so the pages on the way also apply their settings: GoTo(wizard, 3)
        // from the first page leaves pages 0, 1 and 2.
        while (wizard->GetActiveIndex() < index) {
            const int before = wizard->GetActiveIndex();
            Press(wizard, PSBTN_NEXT);
            // A page that refuses Next would otherwise keep the loop running for ever. The
            // assertion leaves only GoTo, not the calling test.
            ASSERT_EQ(wizard->GetActiveIndex(), before + 1) << "Next stays on page " << before;
        }
    }

    static CString ControlText(CWnd& page, int id) {
        // The buffer holds 1023 characters and the terminator; a longer text is cut.
        wchar_t text[1024] = {};
        ::GetWindowTextW(page.GetDlgItem(id), text, 1024);
        return text;
    }

    bool WizardDestroyed() {
        // The dialog's pointer is the sign of the end, since the wizard object itself may already
        // be gone. The condition is read again after the wait, so running out of the 3000 ms gives
        // false.
        PumpUntil([this] { return m_dlg->m_pWizard == nullptr; }, 3000);
        return m_dlg->m_pWizard == nullptr;
    }

    // Reads the file itself and not the program's globals, so a test can tell an applied value
    // from a saved one. A key that was never written comes back as "<missing>".
    CString Setting(const wchar_t* key) const { return ReadRaw(Settings(), L"Main", key); }

    int m_mainWindowRequests = 0;
    std::vector<StartedProgram> m_started;
    // What the replaced program starter answers; false plays a start that failed. The attempt is
    // recorded in m_started either way.
    bool m_startSucceeds = true;
};

bool IsEnabled(CWizard* wizard, int id) {
    return ::IsWindowEnabled(::GetDlgItem(wizard->m_hWnd, id)) != FALSE;
}
} // namespace

TEST_F(WizardTest, TheFirstStartOpensTheWizardAndALaterStartDoesNot) {
    // An empty [Main] section has no Wizard key, which counts as the first start.
    Start(L"");
    ASSERT_NE(m_dlg->m_pWizard, nullptr);
    CWizard* wizard = m_dlg->m_pWizard;
    EXPECT_TRUE(::IsWindowVisible(wizard->m_hWnd));
    EXPECT_EQ(::GetParent(wizard->m_hWnd), nullptr);
    // GetParent reports an owner only for popup-style windows, so the owner is asked for
    // separately. Together the two checks show that the wizard stands on its own and is not tied
    // to the hidden or shown state of the dialog.
    EXPECT_EQ(::GetWindow(wizard->m_hWnd, GW_OWNER), nullptr);
    Stop();

    for (const wchar_t* lines : {L"Wizard=2\r\n", L"Wizard=0\r\n"}) {
        SCOPED_TRACE(CString(lines).ToUtf8());
        Start(lines);
        EXPECT_EQ(m_dlg->m_pWizard, nullptr);
        StopDialog();
    }
}

TEST_F(WizardTest, ASecondStartBringsTheOpenWizardToTheFront) {
    Start();
    CWizard* wizard = OpenWizard();
    ASSERT_NE(wizard, nullptr);
    // Another window takes the foreground first; otherwise the wizard could be in front already
    // and the second StartWizard would prove nothing.
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                   nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(other);
    PumpPending();

    m_dlg->StartWizard();
    PumpPending();
    EXPECT_EQ(m_dlg->m_pWizard, wizard);
    EXPECT_EQ(::GetForegroundWindow(), wizard->m_hWnd);
    int wizards = 0;
    // The walk over all top-level windows counts instead of finding just one, so a second wizard
    // would show. The process id keeps out windows of other programs with the same title, and the
    // space at the end of the title is part of it.
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(w, &process);
        wchar_t title[100] = {};
        ::GetWindowTextW(w, title, 100);
        if (process == ::GetCurrentProcessId() && ::IsWindowVisible(w) &&
            CString(title) == L"Configuration Wizard for Verbantine ")
            ++wizards;
    }
    EXPECT_EQ(wizards, 1);
    ::DestroyWindow(other);
}

TEST_F(WizardTest, NextWalksTheEightPagesWithTheirTextsAndButtons) {
    Start();
    CWizard* wizard = OpenWizard();
    ASSERT_NE(wizard, nullptr);
    struct PageCase {
        int id;
        const wchar_t* text;
        bool back;
        bool finish;
    };
    // The order is the page order: the entry's position is the index given to GoTo and GetPage.
    const PageCase pages[] = {
        {IDC_WIZ_WELCOME_TITLE,
         L"Welcome to the wizard for configuring and getting acquainted with Verbantine!", false,
         false},
        {IDC_WIZ_LANGUAGE_TITLE, L"First, select a language for the program interface:", true,
         false},
        {IDC_WIZ_HOTKEYS_TITLE, L"This is the dialog box for selecting the string to be inserted.",
         true, false},
        {IDC_WIZ_PLACE_CARET, L"Near the Caret", true, false},
        {IDC_WIZ_CONTROLS_COPY, L"Copy the string to the clipboard.", true, false},
        {IDC_WIZ_PRACTICE_TITLE, L"Tutorial #1", true, false},
        {IDC_WIZ_HISTORY_TITLE, L"Clipboard History", true, false},
        {IDC_WIZ_LAST_TITLE, L"Good Luck!", true, true},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        GoTo(wizard, i);
        CPropertyPage* page = wizard->GetActivePage();
        ASSERT_EQ(page, wizard->GetPage(i));
        EXPECT_EQ(ControlText(*page, pages[i].id), pages[i].text);
        EXPECT_EQ(IsEnabled(wizard, 0x3023), pages[i].back); // Back
        // Finish is checked for being shown, not for being enabled: it appears only on the last
        // page.
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(wizard->m_hWnd, 0x3025)) != FALSE,
                  pages[i].finish); // Finish
    }
    // The welcome text keeps its line breaks.
    EXPECT_GE(ControlText(*wizard->GetPage(0), IDC_WIZ_WELCOME_TEXT).Find(L"program \n\n Click"),
              0);
}

TEST_F(WizardTest, TheHotKeyPageRegistersAndWritesTheChosenKeys) {
    Start();
    CWizard* wizard = OpenWizard();
    ASSERT_NE(wizard, nullptr);
    GoTo(wizard, 2);
    // Next with both keys as they were writes nothing.
    Press(wizard, PSBTN_NEXT);
    // Nothing was in the file for these keys, so "<missing>" proves that an unchanged page does
    // not even write its current values.
    EXPECT_EQ(Setting(L"HotKey"), L"<missing>");
    EXPECT_EQ(Setting(L"QLHotKey"), L"<missing>");

    struct KeyCase {
        const char* name;
        WORD controlFlags; // as the hot-key control holds them
        WORD vk;
        WORD modifiers; // as the system call and the settings take them
    };
    // The control and the system number the modifiers differently: Shift is 1 and Alt is 4 in the
    // control, but Alt is 1 and Shift is 4 for RegisterHotKey, with Ctrl 2 in both. Ctrl+Shift+K
    // is 2+1=3 in the control and 2+4=6 for the system. The cases with Alt or Shift alone catch
    // values passed on without translation.
    const KeyCase cases[] = {
        {"Ctrl+Shift+K", HOTKEYF_CONTROL | HOTKEYF_SHIFT, 'K', MOD_CONTROL | MOD_SHIFT},
        {"Alt+F9", HOTKEYF_ALT, VK_F9, MOD_ALT},
        {"Shift+F9", HOTKEYF_SHIFT, VK_F9, MOD_SHIFT},
        {"Ctrl+Alt+P", HOTKEYF_CONTROL | HOTKEYF_ALT, 'P', MOD_CONTROL | MOD_ALT},
        // The control marks the arrow as an extended key; that is no Windows key.
        {"Ctrl+Right", HOTKEYF_CONTROL | HOTKEYF_EXT, VK_RIGHT, MOD_CONTROL},
        {"Alt+Shift+Home", HOTKEYF_ALT | HOTKEYF_SHIFT | HOTKEYF_EXT, VK_HOME, MOD_ALT | MOD_SHIFT},
    };
    for (bool quick : {false, true}) {
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (quick ? " quick" : " main"));
            // Each round starts on the page after the hot keys, where the previous Next ended, so
            // it has to go back first.
            Press(wizard, PSBTN_BACK);
            ASSERT_EQ(wizard->GetActiveIndex(), 2);
            CHotKeyCtrl& control =
                quick ? wizard->m_page3.m_hotkeyQuick : wizard->m_page3.m_hotkeyMain;
            // The message takes the key code in the low byte and the control's flags in the high
            // byte: Ctrl+Shift+K is 0x4B with 3, so 0x034B.
            control.SendMessage(HKM_SETHOTKEY, MAKEWORD(c.vk, c.controlFlags));
            Press(wizard, PSBTN_NEXT);
            ASSERT_EQ(wizard->GetActiveIndex(), 3);
            EXPECT_EQ(quick ? m_dlg->m_wQuickHotKeyMods : m_dlg->m_wHotKeyMods, c.modifiers);
            EXPECT_EQ(quick ? m_dlg->m_wQuickHotKeyVk : m_dlg->m_wHotKeyVk, c.vk);
            CString modifiers, vk;
            modifiers.Format(L"%u", c.modifiers);
            vk.Format(L"%u", c.vk);
            // The key names are easy to mix up: the one ending in VK holds the modifiers and the
            // one without it holds the key code. Ctrl+Shift+K is saved as HotKeyVK=6 and
            // HotKey=75.
            EXPECT_EQ(Setting(quick ? L"QLHotKeyVK" : L"HotKeyVK"), modifiers);
            EXPECT_EQ(Setting(quick ? L"QLHotKey" : L"HotKey"), vk);
            // The program holds the combination now: nobody else can register it.
            const BOOL free = ::RegisterHotKey(nullptr, 77, c.modifiers, c.vk);
            // If the probe did get the combination, it gives it back at once, so that one failed
            // case does not disturb the following ones.
            if (free)
                ::UnregisterHotKey(nullptr, 77);
            EXPECT_FALSE(free);
        }
    }

    // Key code 0: no hot key at all.
    Press(wizard, PSBTN_BACK);
    // Kept before the key is cleared, because the page overwrites both members on Next and the
    // check below needs the old combination.
    const WORD lastModifiers = m_dlg->m_wHotKeyMods, lastVk = m_dlg->m_wHotKeyVk;
    wizard->m_page3.m_hotkeyMain.SendMessage(HKM_SETHOTKEY, 0);
    Press(wizard, PSBTN_NEXT);
    EXPECT_EQ(m_dlg->m_wHotKeyVk, 0);
    EXPECT_EQ(Setting(L"HotKey"), L"0");
    const BOOL free = ::RegisterHotKey(nullptr, 77, lastModifiers, lastVk);
    if (free)
        ::UnregisterHotKey(nullptr, 77);
    EXPECT_TRUE(free) << "the old combination is still held";
}

TEST_F(WizardTest, AHotKeyThatCannotBeRegisteredIsReportedAndStillWritten) {
    Start();
    // The test takes the combination first, so the page's own registration has to fail.
    ASSERT_TRUE(::RegisterHotKey(nullptr, 78, MOD_CONTROL | MOD_ALT, 'Q'));
    CWizard* wizard = OpenWizard();
    ASSERT_NE(wizard, nullptr);
    GoTo(wizard, 2);
    ScriptedBoxes boxes({}, IDOK);
    wizard->m_page3.m_hotkeyQuick.SendMessage(HKM_SETHOTKEY,
                                              MAKEWORD('Q', HOTKEYF_CONTROL | HOTKEYF_ALT));
    Press(wizard, PSBTN_NEXT);
    ::UnregisterHotKey(nullptr, 78);
    EXPECT_EQ(wizard->GetActiveIndex(), 3);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Error registering hotkey combination for quick pasting "
                                       "latest pasted string. Please, select another "
                                       "combination."});
    // Ctrl is 2 and Alt is 1, which makes 3; 81 is the code of 'Q'. The failed registration
    // neither holds back the page nor the saving.
    EXPECT_EQ(Setting(L"QLHotKeyVK"), L"3");
    EXPECT_EQ(Setting(L"QLHotKey"), L"81");
}

TEST_F(WizardTest, ThePlacementPageWritesOnlyWhatChanged) {
    // All three values start at 0, so each change made below is visible in the file. Place 0 is
    // the centre button and place 2 the previous-position button.
    Start(L"Wizard=2\r\nShowToolTip=0\r\nRememberLastItem=0\r\nSelDlgPlace=0\r\n");
    CWizard* wizard = OpenWizard();
    ASSERT_NE(wizard, nullptr);
    GoTo(wizard, 3);
    CMyPropertyPage4& page = wizard->m_page4;
    EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, IDC_WIZ_PLACE_CENTRE), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, IDC_WIZ_SHOW_TOOLTIP), BST_UNCHECKED);
    EXPECT_EQ(m_dlg->m_hToolTip, nullptr);

    ::CheckDlgButton(page.m_hWnd, IDC_WIZ_SHOW_TOOLTIP, BST_CHECKED);
    ::CheckRadioButton(page.m_hWnd, IDC_WIZ_PLACE_CENTRE, IDC_WIZ_PLACE_PREVIOUS,
                       IDC_WIZ_PLACE_PREVIOUS);
    Press(wizard, PSBTN_NEXT);
    EXPECT_EQ(Setting(L"ShowToolTip"), L"1");
    EXPECT_EQ(Setting(L"SelDlgPlace"), L"2");
    EXPECT_EQ(Setting(L"RememberLastItem"), L"0"); // as the file had it: not written
    EXPECT_TRUE(g_bShowToolTip);
    EXPECT_EQ(g_nSelDlgPlace, 2);
    EXPECT_NE(m_dlg->m_hToolTip, nullptr);

    // Back shows the values now in force; turning the tooltip off writes only that.
    Press(wizard, PSBTN_BACK);
    EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, IDC_WIZ_PLACE_PREVIOUS), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, IDC_WIZ_SHOW_TOOLTIP), BST_CHECKED);
    ::CheckDlgButton(page.m_hWnd, IDC_WIZ_SHOW_TOOLTIP, BST_UNCHECKED);
    ::CheckDlgButton(page.m_hWnd, IDC_WIZ_REMEMBER_LAST, BST_CHECKED);
    Press(wizard, PSBTN_NEXT);
    EXPECT_EQ(Setting(L"ShowToolTip"), L"0");
    EXPECT_EQ(Setting(L"RememberLastItem"), L"1");
    EXPECT_FALSE(g_bShowToolTip);
    EXPECT_TRUE(g_bRememberLastItem);
}

TEST_F(WizardTest, TheHistoryPageJoinsOrLeavesTheClipboardAndMarksTheTree) {
    Start(L"Wizard=2\r\nNeedClipHistory=0\r\nClipHistoryOnTop=0\r\n");
    CWizard* wizard = OpenWizard();
    ASSERT_NE(wizard, nullptr);
    GoTo(wizard, 6);
    CMyPropertyPage9& page = wizard->m_page9;
    EXPECT_EQ(wizard->m_page9.m_linkUtility.GetURL(), kClipboardToolAddress);
    EXPECT_FALSE(m_dlg->m_clipboardChain.IsJoined());

    // Cleared by hand, so that a true value after Next can only come from leaving this page.
    m_dlg->m_bTreeStale = false;
    ::CheckDlgButton(page.m_hWnd, IDC_WIZ_NEED_HISTORY, BST_CHECKED);
    Press(wizard, PSBTN_NEXT);
    EXPECT_EQ(Setting(L"NeedClipHistory"), L"1");
    EXPECT_EQ(Setting(L"ClipHistoryOnTop"), L"0");
    EXPECT_TRUE(g_bNeedClipHistory);
    EXPECT_TRUE(m_dlg->m_clipboardChain.IsJoined());
    EXPECT_TRUE(m_dlg->m_bTreeStale);

    Press(wizard, PSBTN_BACK);
    // The second round turns both boxes the other way, so leaving the clipboard chain and moving
    // the history are checked in one step.
    m_dlg->m_bTreeStale = false;
    ::CheckDlgButton(page.m_hWnd, IDC_WIZ_NEED_HISTORY, BST_UNCHECKED);
    ::CheckDlgButton(page.m_hWnd, IDC_WIZ_HISTORY_ON_TOP, BST_CHECKED);
    Press(wizard, PSBTN_NEXT);
    EXPECT_EQ(Setting(L"NeedClipHistory"), L"0");
    EXPECT_EQ(Setting(L"ClipHistoryOnTop"), L"1");
    EXPECT_FALSE(m_dlg->m_clipboardChain.IsJoined());
    EXPECT_TRUE(g_bClipHistoryOnTop);
    EXPECT_TRUE(m_dlg->m_bTreeStale);

    // Back writes nothing for the page it leaves.
    Press(wizard, PSBTN_BACK);
    ::CheckDlgButton(page.m_hWnd, IDC_WIZ_NEED_HISTORY, BST_CHECKED);
    Press(wizard, PSBTN_BACK);
    EXPECT_EQ(Setting(L"NeedClipHistory"), L"0");
}

TEST_F(WizardTest, NoToTheCancelQuestionKeepsThePageAndYesEndsTheWizard) {
    Start(L"Wizard=1\r\n");
    CWizard* wizard = m_dlg->m_pWizard;
    ASSERT_NE(wizard, nullptr);
    GoTo(wizard, 3);
    {
        ScriptedBoxes boxes({IDNO});
        // This is the command the Cancel button sends, and the only way of ending from inside the
        // wizard that asks first.
        wizard->SendMessage(WM_COMMAND, IDCANCEL, 0);
        PumpPending();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, kCloseQuestion);
        EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
        EXPECT_EQ(m_dlg->m_pWizard, wizard);
        EXPECT_EQ(wizard->GetActiveIndex(), 3);
        EXPECT_EQ(Setting(L"Wizard"), L"1");
    }
    // Yes answers the first question and No any further one; a repeated question would be counted
    // below.
    ScriptedBoxes boxes({IDYES}, IDNO);
    wizard->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WizardDestroyed());
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "asked twice";
    EXPECT_EQ(Setting(L"Wizard"), L"2");
    EXPECT_EQ(m_mainWindowRequests, 1);
    EXPECT_TRUE(m_started.empty());
}

TEST_F(WizardTest, TheCloseBoxAndFinishEndTheWizardWithoutAQuestion) {
    struct EndCase {
        const char* name;
        int mainWindowRequests;
    };
    // The expected number of main window requests differs: Finish makes two, the other two ways
    // one.
    for (const EndCase& c : {EndCase{"close box", 1}, EndCase{"Alt+F4", 1}, EndCase{"Finish", 2}}) {
        SCOPED_TRACE(c.name);
        Start(L"Wizard=1\r\n");
        CWizard* wizard = m_dlg->m_pWizard;
        ASSERT_NE(wizard, nullptr);
        m_mainWindowRequests = 0;
        ScriptedBoxes boxes({}, IDNO);
        const std::string name = c.name;
        if (name == "Finish") {
            GoTo(wizard, 7);
            Press(wizard, PSBTN_FINISH);
        } else if (name == "close box") {
            // A click on the close box arrives as this system command, while the branch below
            // sends WM_CLOSE straight to the sheet. Both have to end the wizard without a
            // question.
            wizard->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            wizard->SendMessage(WM_CLOSE, 0, 0);
        }
        EXPECT_TRUE(WizardDestroyed());
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(Setting(L"Wizard"), L"2");
        EXPECT_EQ(m_mainWindowRequests, c.mainWindowRequests);
        // Run Wizard works again after the end.
        m_dlg->StartWizard();
        EXPECT_NE(m_dlg->m_pWizard, nullptr);
        Stop();
    }
}

TEST_F(WizardTest, TheLanguagePageListsTheLanguageFilesAndSwitchesAtOnce) {
    const CString folder = m_root.File(L"Program\\Language\\");
    CreateDirectoryW(folder, nullptr);
    WriteUtf16File(folder + L"English.lng", L"[Wizard]\r\n03=Pick a language:\r\n");
    // The hex escape ends before the "h", which is no hex digit; a letter from a to f there would
    // be read as part of the character.
    WriteUtf16File(folder + L"Deutsch.lng",
                   L"[Wizard]\r\n03=W\x00e4hlen Sie die Sprache:\r\n04=Das Auswahlfenster\r\n");
    WriteUtf16File(folder + L"notes.txt", L"");
    // A search for "*.lng" can also match this longer extension through the file's short name, so
    // the list has to check the extension itself.
    WriteUtf16File(folder + L"Old.lngx", L"");

    struct SelectionCase {
        const wchar_t* lang;
        const wchar_t* selected; // null: none
    };
    // The saved name is matched without regard to case, and a name with no file behind it falls
    // back to English.
    for (const SelectionCase& c :
         {SelectionCase{L"Deutsch.lng", L"Deutsch"}, SelectionCase{L"deutsch.LNG", L"Deutsch"},
          SelectionCase{L"French.lng", L"English"}}) {
        SCOPED_TRACE(CString(c.lang).ToUtf8());
        Start(CString(L"Wizard=2\r\nLang=") + c.lang + L"\r\n");
        CWizard* wizard = OpenWizard();
        ASSERT_NE(wizard, nullptr);
        GoTo(wizard, 1);
        CListBox& list = wizard->m_page2.m_listLanguages;
        ASSERT_EQ(list.GetCount(), 2);
        CString first, second, selected;
        list.GetText(0, first);
        list.GetText(1, second);
        // English.lng was written first, so Deutsch at the top shows that the list is sorted; the
        // names appear without their extension.
        EXPECT_EQ(first, L"Deutsch");
        EXPECT_EQ(second, L"English");
        ASSERT_GE(list.GetCurSel(), 0);
        list.GetText(list.GetCurSel(), selected);
        EXPECT_EQ(selected, c.selected);
        Stop();
    }

    Start();
    CWizard* wizard = OpenWizard();
    ASSERT_NE(wizard, nullptr);
    GoTo(wizard, 1);
    EXPECT_EQ(ControlText(wizard->m_page2, IDC_WIZ_LANGUAGE_TITLE), L"Pick a language:");
    CListBox& list = wizard->m_page2.m_listLanguages;
    list.SetCurSel(list.FindStringExact(-1, L"Deutsch"));
    // Setting the selection by code sends no LBN_SELCHANGE, so the test sends the notification
    // that a user's click would cause.
    wizard->m_page2.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WIZ_LANGUAGE_LIST, LBN_SELCHANGE),
                                reinterpret_cast<LPARAM>(list.m_hWnd));
    // The settings keep only the file name, while the global holds the full path.
    EXPECT_EQ(Setting(L"Lang"), L"Deutsch.lng");
    EXPECT_EQ(g_strLanguageFile, folder + L"Deutsch.lng");
    EXPECT_TRUE(wizard->m_bLanguageChanged);
    EXPECT_EQ(ControlText(wizard->m_page2, IDC_WIZ_LANGUAGE_TITLE),
              L"W\x00e4hlen Sie die Sprache:");
    Press(wizard, PSBTN_NEXT);
    EXPECT_EQ(ControlText(wizard->m_page3, IDC_WIZ_HOTKEYS_TITLE), L"Das Auswahlfenster");
    // The welcome page keeps the texts it was made with.
    EXPECT_EQ(ControlText(wizard->m_page1, IDC_WIZ_WELCOME_TITLE),
              L"Welcome to the wizard for configuring and getting acquainted with Verbantine!");
}

TEST_F(WizardTest, ALanguageChangeStartsTheRunningProgramAgainOrSaysItCannot) {
    for (bool startSucceeds : {true, false}) {
        SCOPED_TRACE(startSucceeds ? "started" : "not started");
        m_startSucceeds = startSucceeds;
        m_started.clear();
        m_mainWindowRequests = 0;
        Start();
        CWizard* wizard = OpenWizard();
        ASSERT_NE(wizard, nullptr);
        // Set directly instead of choosing a language, as only the flag matters for how the wizard
        // ends.
        wizard->m_bLanguageChanged = true;
        ScriptedBoxes boxes({}, IDOK);
        wizard->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        // Pumped by hand: the quit message ends the program's loop, and is looked for here.
        bool quitPosted = false;
        const DWORD begin = GetTickCount();
        // The unsigned subtraction stays right when the tick count wraps around. The inner loop
        // empties the queue before the pointer is looked at again, so a quit message posted while
        // the wizard ends is still seen.
        while (m_dlg->m_pWizard && GetTickCount() - begin < 3000) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    quitPosted = true;
                } else if (!CWnd::WalkPreTranslateTree(&msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
            // Waits up to 10 ms for new messages, so that the loop does not spin.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        EXPECT_EQ(m_dlg->m_pWizard, nullptr);
        ASSERT_EQ(m_started.size(), 1u);
        EXPECT_EQ(m_started[0].path, RunningProgramPath());
        EXPECT_EQ(m_started[0].parameters, L"/Restart");
        // A successful start ends this program without a box or a main window. After a failed one
        // the program goes on: one box, one main window request and no quit message. Wizard=2 is
        // saved in both cases.
        EXPECT_EQ(quitPosted, startSucceeds);
        EXPECT_EQ(boxes.Boxes().size(), startSucceeds ? 0u : 1u);
        EXPECT_EQ(m_mainWindowRequests, startSucceeds ? 0 : 1);
        EXPECT_EQ(Setting(L"Wizard"), L"2");
        Stop();
    }
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    EXPECT_EQ(RunningProgramPath(), module);
}

TEST_F(WizardTest, TheShutDownAsksAndYesEndsTheWizardWithoutRestartOrOtherWindows) {
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        m_started.clear();
        m_mainWindowRequests = 0;
        Start(L"Wizard=1\r\n");
        CWizard* wizard = m_dlg->m_pWizard;
        ASSERT_NE(wizard, nullptr);
        wizard->m_bLanguageChanged = true;
        // The handle is kept because the wizard object may be gone after Yes, and IsWindow needs
        // only the handle.
        HWND sheet = wizard->m_hWnd;
        ScriptedBoxes boxes({answer}, IDNO);
        m_dlg->DestroyWindow(); // the teardown
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Do you want to close this Wizard?"});
        // After No the sheet outlives the dialog's window, so the Stop below has to remove it.
        // Wizard then stays 1, which makes the next start-up open the wizard again.
        EXPECT_EQ(::IsWindow(sheet) != FALSE, answer == IDNO);
        EXPECT_EQ(Setting(L"Wizard"), answer == IDYES ? L"2" : L"1");
        EXPECT_TRUE(m_started.empty());
        EXPECT_EQ(m_mainWindowRequests, 0);
        Stop();
    }
}

TEST_F(WizardTest, ASheetThatCannotBeMadeLeavesNoWizardAndALaterStartTriesAgain) {
    Start();
    {
        // A module without the page templates: the sheet cannot be made.
        CWinApp app(L"verbantine");
        app.m_hInstance = ::GetModuleHandleW(L"kernel32.dll");
        m_dlg->StartWizard();
        PumpPending();
        // A pointer left behind here would make the next StartWizard take the wizard for open and
        // bring it to the front instead of making a new one.
        EXPECT_EQ(m_dlg->m_pWizard, nullptr);
        EXPECT_EQ(::FindWindowW(nullptr, L"Configuration Wizard for Verbantine "), nullptr);
    }
    m_dlg->StartWizard();
    ASSERT_NE(m_dlg->m_pWizard, nullptr);
    EXPECT_NE(m_dlg->m_pWizard->m_hWnd, nullptr);
}

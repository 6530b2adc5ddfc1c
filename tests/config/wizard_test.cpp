// The first-run wizard on a String Selection dialog box of the test's own: its pages, the
// settings they apply and write, the ways it ends, and the restart after a change of language.
#include "config/config_hooks_install.h"
#include "config/wizard/wizard.h"
#include "config/wizard/wizard_start.h"
#include "config_test_util.h"
#include "message_boxes.h"
#include "settings/globals.h"
#include "shell/config_hooks.h"
#include "shell/hotkey_flags.h"
#include "shell/seldlg_fixture.h"

#include <string>
#include <vector>

namespace {
const wchar_t kCloseQuestion[] = L"Do you want to close this Wizard?";

struct StartedProgram {
    CString path;
    CString parameters;
};

class WizardTest : public SelDlgBareFixture {
protected:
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
        if (m_dlg && m_dlg->m_pWizard) {
            CWizard* wizard = m_dlg->m_pWizard;
            m_dlg->m_pWizard = nullptr;
            if (wizard->m_hWnd)
                wizard->DestroyWindow();
            delete wizard;
        }
        StopDialog();
        SetProgramStarter(nullptr);
        GetConfigHooks() = ConfigHooks();
        // A restart posts the thread's quit message: it must not end the next test's loops.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        SelDlgBareFixture::TearDown();
    }

    // The dialog's start-up with these [Main] lines (the wizard not started by it unless the
    // lines ask for it).
    void Start(const wchar_t* mainLines = L"Wizard=2\r\n") {
        WriteSettings(CString(L"[Main]\r\n") + mainLines);
        StartDialog();
    }

    CWizard* OpenWizard() {
        m_dlg->StartWizard();
        CWizard* wizard = m_dlg->m_pWizard;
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
        while (wizard->GetActiveIndex() < index) {
            const int before = wizard->GetActiveIndex();
            Press(wizard, PSBTN_NEXT);
            ASSERT_EQ(wizard->GetActiveIndex(), before + 1) << "Next stays on page " << before;
        }
    }

    static CString ControlText(CWnd& page, int id) {
        wchar_t text[1024] = {};
        ::GetWindowTextW(page.GetDlgItem(id), text, 1024);
        return text;
    }

    bool WizardDestroyed() {
        PumpUntil([this] { return m_dlg->m_pWizard == nullptr; }, 3000);
        return m_dlg->m_pWizard == nullptr;
    }

    CString Setting(const wchar_t* key) const { return ReadRaw(Settings(), L"Main", key); }

    int m_mainWindowRequests = 0;
    std::vector<StartedProgram> m_started;
    bool m_startSucceeds = true;
};

bool IsEnabled(CWizard* wizard, int id) {
    return ::IsWindowEnabled(::GetDlgItem(wizard->m_hWnd, id)) != FALSE;
}
} // namespace

TEST_F(WizardTest, TheFirstStartOpensTheWizardAndALaterStartDoesNot) {
    Start(L"");
    ASSERT_NE(m_dlg->m_pWizard, nullptr);
    CWizard* wizard = m_dlg->m_pWizard;
    EXPECT_TRUE(::IsWindowVisible(wizard->m_hWnd));
    EXPECT_EQ(::GetParent(wizard->m_hWnd), nullptr);
    EXPECT_EQ(::GetWindow(wizard->m_hWnd, GW_OWNER), nullptr);
    StopDialog();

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
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                   nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(other);
    PumpPending();

    m_dlg->StartWizard();
    PumpPending();
    EXPECT_EQ(m_dlg->m_pWizard, wizard);
    EXPECT_EQ(::GetForegroundWindow(), wizard->m_hWnd);
    int sheets = 0;
    for (HWND w = ::FindWindowW(L"#32770", nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (::GetParent(w) == nullptr && CPropertySheet::FromHandlePermanent(w) != nullptr &&
            ::IsWindowVisible(w))
            ++sheets;
    EXPECT_EQ(sheets, 1);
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
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(wizard->m_hWnd, 0x3025)) != FALSE,
                  pages[i].finish); // Finish
    }
    // The welcome text keeps its line breaks.
    EXPECT_GE(ControlText(*wizard->GetPage(0), IDC_WIZ_WELCOME_TEXT).Find(L"program \n\n Click"),
              0);
}

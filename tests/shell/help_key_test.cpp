// F1 opens the help file's start page and hides the selection dialog; other keys pass.
#include "seldlg_fixture.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "shell/help_key.h"

namespace {

class HelpKeyTest : public SelDlgFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last. The runner stores into a member of
        // this object, so TearDown puts the previous one back while the object still exists.
        SelDlgFixture::SetUp();
        m_previous = SetHelpViewerRunner(
            [this](const CString& parameters) { m_started.push_back(parameters); });
    }
    void TearDown() override {
        SetHelpViewerRunner(std::move(m_previous));
        SelDlgFixture::TearDown();
    }

    void ShowDialog() {
        m_dlg->m_bMayShow = true; // as once it has been called up
        // Shows the dialog without activating it, so the test does not take the focus from another
        // window.
        m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_TRUE(m_dlg->IsWindowVisible());
    }

    HelpViewerRunner m_previous;
    std::vector<CString> m_started;
};

TEST_F(HelpKeyTest, F1OpensTheStartPageAndHidesTheDialog) {
    StartDialog();
    ShowDialog();
    MSG msg = {};
    // The key press is addressed to the tree, a child of the dialog, as it is when the tree has
    // the focus. The handler must recognise it there and return true for a key it has used up.
    msg.hwnd = ::GetDlgItem(m_dlg->GetSafeHwnd(), IDC_TREE);
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F1;
    EXPECT_TRUE(HandleHelpKey(msg, m_dlg.get()));
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_STREQ(m_started[0], g_strProgramFolder + L"Verbantine.chm");
    EXPECT_FALSE(m_dlg->IsWindowVisible()) << "the topmost dialog would cover the help viewer";
    StopDialog();
}

TEST_F(HelpKeyTest, OtherKeysAndAltF1PassWithoutHelp) {
    StartDialog();
    ShowDialog();
    struct Case {
        UINT message;
        WPARAM key;
    };
    // Releasing F1 must not open help a second time, and Alt+F1 arrives as WM_SYSKEYDOWN. In
    // WM_CHAR the parameter is a character, and the value of VK_F1, 0x70, is the letter "p" there,
    // so the message has to be checked before the key.
    const Case cases[] = {
        {WM_KEYUP, VK_F1}, {WM_KEYDOWN, VK_F2}, {WM_SYSKEYDOWN, VK_F1}, {WM_CHAR, VK_F1}};
    for (const Case& c : cases) {
        MSG msg = {};
        msg.hwnd = m_dlg->GetSafeHwnd();
        msg.message = c.message;
        msg.wParam = c.key;
        EXPECT_FALSE(HandleHelpKey(msg, m_dlg.get())) << c.message << " " << c.key;
    }
    EXPECT_TRUE(m_started.empty());
    EXPECT_TRUE(m_dlg->IsWindowVisible());
    StopDialog();
}

TEST_F(HelpKeyTest, F1WithoutADialogStillOpensHelp) {
    // The message has no window and the dialog is null, so help must open without either of them
    // being used.
    MSG msg = {};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F1;
    EXPECT_TRUE(HandleHelpKey(msg, nullptr));
    EXPECT_EQ(m_started.size(), 1u);
}

} // namespace

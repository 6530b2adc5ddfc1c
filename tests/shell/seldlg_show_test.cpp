// Showing and hiding the String Selection dialog box: the dialog in front hands the activation
// back to the target window by name; one that cannot is minimized on its way out (the
// activation goes back to the window before it); one that never showed stays untouched.
#include "seldlg_fixture.h"
#include "shell/seldlg_ids.h"
#include "shell/window_activation.h"

namespace {

class SelDlgHideTest : public SelDlgFixture {
protected:
    // A test that moves the activation gives it back to where it was before its windows go.
    void SetUp() override {
        SelDlgFixture::SetUp();
        m_foreground = GetForegroundWindow();
    }
    // Else no window would be in front, and the next window made would be activated by any call.
    void TearDown() override {
        if (IsWindow(m_foreground))
            SetForegroundWindow(m_foreground);
        SelDlgFixture::TearDown();
    }

    HWND m_foreground = nullptr;
};

TEST_F(SelDlgHideTest, HidingADialogThatNeverShowedNeitherShowsNorMinimizesIt) {
    StartDialog();
    ASSERT_FALSE(m_dlg->IsWindowVisible());
    // As at the end of a quick paste, and the second hide of every paste.
    m_dlg->HideSelDlg();
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_FALSE(::IsIconic(m_dlg->GetSafeHwnd())) << "minimizing shows the window for a moment";
    StopDialog();
}

TEST_F(SelDlgHideTest, HidingAShownDialogMinimizesItOnTheWay) {
    StartDialog();
    m_dlg->m_bMayShow = true; // as once it has been called up
    m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(m_dlg->IsWindowVisible());
    m_dlg->HideSelDlg();
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_TRUE(::IsIconic(m_dlg->GetSafeHwnd()));
    StopDialog();
}

TEST_F(SelDlgHideTest, HidingTheDialogInFrontActivatesTheTargetWithoutMinimizing) {
    StartDialog();
    HWND target = CreateWindowExW(0, L"STATIC", L"target", WS_POPUP | WS_VISIBLE, 10, 10, 80, 60,
                                  nullptr, nullptr, nullptr, nullptr);
    m_dlg->m_hTargetWnd = target;
    m_dlg->m_bMayShow = true;
    m_dlg->ShowWindow(SW_SHOW);
    SetForegroundWindow(m_dlg->GetSafeHwnd());
    ASSERT_EQ(GetForegroundWindow(), m_dlg->GetSafeHwnd());
    m_dlg->HideSelDlg();
    EXPECT_EQ(GetForegroundWindow(), target);
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_FALSE(::IsIconic(m_dlg->GetSafeHwnd()));
    DestroyWindow(target);
    StopDialog();
}

TEST_F(SelDlgHideTest, ActivatingTheTargetNeedsAVisibleTopLevelWindowOtherThanTheDialog) {
    StartDialog();
    HWND self = m_dlg->GetSafeHwnd();
    HWND hidden = CreateWindowExW(0, L"STATIC", L"hidden", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND disabled = CreateWindowExW(0, L"STATIC", L"disabled", WS_POPUP | WS_VISIBLE | WS_DISABLED,
                                    0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, self,
                                 nullptr, nullptr, nullptr);
    HWND gone = CreateWindowExW(0, L"STATIC", L"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    DestroyWindow(gone);
    for (HWND target : {HWND(nullptr), self, hidden, disabled, child, gone})
        EXPECT_FALSE(ActivateTargetWindow(target, self)) << target;
    DestroyWindow(hidden);
    DestroyWindow(disabled);
    StopDialog();
}

bool g_wine = false;
bool FakeWine() {
    return g_wine;
}

// Under Wine a hidden window is shown minimized first, so that its restore gets the keyboard
// from a window manager; on Windows, and for a visible window, nothing happens.
TEST_F(SelDlgHideTest, OnlyAHiddenWindowUnderWineIsShownMinimizedBeforeItIsActivated) {
    StartDialog();
    m_dlg->m_bMayShow = true; // as once it has been called up
    HWND self = m_dlg->GetSafeHwnd();
    const RunsUnderWineFn previous = SetRunsUnderWineHandler(FakeWine);
    g_wine = false;
    PrepareActivationByWindowManager(self);
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_FALSE(::IsIconic(self));
    g_wine = true;
    PrepareActivationByWindowManager(self);
    EXPECT_TRUE(m_dlg->IsWindowVisible());
    EXPECT_TRUE(::IsIconic(self));
    m_dlg->ShowWindow(SW_RESTORE);
    PrepareActivationByWindowManager(self);
    EXPECT_FALSE(::IsIconic(self)) << "a visible window is left as it is";
    SetRunsUnderWineHandler(previous);
    m_dlg->ShowWindow(SW_HIDE);
    StopDialog();
}

// A tray click whose timer fires while a paste runs or a modal child is open shows nothing.
TEST_F(SelDlgHideTest, TrayClickDuringAPasteOrAModalChildIsDropped) {
    StartDialog();
    m_dlg->m_bBusy = true;
    m_dlg->SendMessage(WM_TIMER, IDT_TRAY_CLICK, 0);
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    m_dlg->m_bBusy = false;
    m_dlg->m_bModalChildOpen = true;
    m_dlg->SendMessage(WM_TIMER, IDT_TRAY_CLICK, 0);
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    m_dlg->m_bModalChildOpen = false;
    StopDialog();
}

} // namespace

// Hiding the String Selection dialog box: a dialog that was shown is minimized on its way out
// (the activation goes back to the window before it); one that never showed stays untouched.
#include "seldlg_fixture.h"

namespace {

class SelDlgHideTest : public SelDlgFixture {};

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

} // namespace

// Hiding the String Selection dialog box: a dialog that was shown is minimized on its way out
// (the activation goes back to the window before it); one that never showed stays untouched.
// Its layout: the controls follow a new size, and showing, hiding, minimizing and restoring at
// the same size leave the tree where it is (moving it costs a relayout of all its rows).
// Shown and restored without activation: an active dialog would stay in front of later tests.
#include "seldlg_fixture.h"

#include <commctrl.h>

namespace {

// Counts the moves and resizes a window gets.
class MoveCounter {
public:
    explicit MoveCounter(HWND window) : m_window(window) {
        SetWindowSubclass(m_window, Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    MoveCounter(const MoveCounter&) = delete;
    MoveCounter& operator=(const MoveCounter&) = delete;
    ~MoveCounter() { RemoveWindowSubclass(m_window, Proc, 1); }
    int moves = 0;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
        if (message == WM_WINDOWPOSCHANGED) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
                ++reinterpret_cast<MoveCounter*>(data)->moves;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }
    HWND m_window;
};

RECT ChildRect(HWND parent, HWND child) {
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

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

class SelDlgLayoutTest : public SelDlgFixture {};

TEST_F(SelDlgLayoutTest, ShowingHidingMinimizingAndRestoringLeaveTheTreeInPlace) {
    StartDialog();
    m_dlg->m_bMayShow = true;
    HWND dialog = m_dlg->GetSafeHwnd();
    HWND treeWindow = tree().GetSafeHwnd();
    m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
    const RECT before = ChildRect(dialog, treeWindow);
    MoveCounter counter(treeWindow);
    for (int round = 0; round < 2; ++round) {
        m_dlg->ShowWindow(SW_HIDE);
        m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
        m_dlg->ShowWindow(SW_SHOWMINNOACTIVE);
        m_dlg->ShowWindow(SW_HIDE);
        m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
        m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
    }
    EXPECT_EQ(counter.moves, 0);
    const RECT after = ChildRect(dialog, treeWindow);
    EXPECT_TRUE(EqualRect(&before, &after));
    m_dlg->ShowWindow(SW_HIDE);
    StopDialog();
}

TEST_F(SelDlgLayoutTest, TheControlsFollowANewSizeAndComeBackAfterAMinimize) {
    StartDialog();
    m_dlg->m_bMayShow = true;
    HWND dialog = m_dlg->GetSafeHwnd();
    HWND treeWindow = tree().GetSafeHwnd();
    HWND search = GetDlgItem(dialog, IDC_EDIT_SEARCH);
    m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
    RECT window = {};
    GetWindowRect(dialog, &window);
    struct Case {
        int width, height;
        bool minimizeFirst;
    };
    const Case cases[] = {{60, 80, false}, {-30, -20, false}, {90, 40, true}};
    for (const Case& c : cases) {
        if (c.minimizeFirst) {
            m_dlg->ShowWindow(SW_SHOWMINNOACTIVE);
            m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
        }
        window.right += c.width;
        window.bottom += c.height;
        m_dlg->MoveWindow(window.left, window.top, window.right - window.left,
                          window.bottom - window.top, TRUE);
        RECT client = {};
        GetClientRect(dialog, &client);
        const RECT treeRect = ChildRect(dialog, treeWindow);
        const RECT searchRect = ChildRect(dialog, search);
        EXPECT_EQ(treeRect.right - treeRect.left, client.right) << c.width << "x" << c.height;
        EXPECT_EQ(searchRect.top, client.bottom - 52) << c.width << "x" << c.height;
    }
    m_dlg->ShowWindow(SW_HIDE);
    StopDialog();
}

} // namespace

// Showing and hiding the String Selection dialog box: the dialog in front hands the activation
// back to the target window by name; one that cannot is minimized on its way out (the
// activation goes back to the window before it); one that never showed stays untouched.
// Its layout: the controls follow a new size, and showing, hiding, minimizing and restoring at
// the same size leave the tree where it is (moving it costs a relayout of all its rows).
#include "seldlg_fixture.h"
#include "shell/seldlg_ids.h"
#include "settings/globals.h"
#include "shell/window_activation.h"

#include <commctrl.h>

#include <cwchar>
#include <string>

namespace {

// Counts the messages of one kind that a window gets.
class MessageCounter {
public:
    using Pick = bool (*)(UINT message, LPARAM lParam);
    MessageCounter(HWND window, Pick pick) : m_window(window), m_pick(pick) {
        SetWindowSubclass(m_window, Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;
    ~MessageCounter() { RemoveWindowSubclass(m_window, Proc, 1); }
    int count = 0;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
        auto* counter = reinterpret_cast<MessageCounter*>(data);
        if (counter->m_pick(message, lParam))
            ++counter->count;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    HWND m_window;
    Pick m_pick;
};

// A move or a resize.
bool IsMove(UINT message, LPARAM lParam) {
    if (message != WM_WINDOWPOSCHANGED)
        return false;
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    return (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
}

bool IsPaint(UINT message, LPARAM) {
    return message == WM_PAINT;
}

void PumpAll() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

RECT ChildRect(HWND parent, HWND child) {
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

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
    HWND tree = ::GetDlgItem(m_dlg->GetSafeHwnd(), IDC_TREE);
    SetFocus(tree);
    PumpAll();
    {
        // Losing the focus, a tree view repaints at once; not for a dialog that goes.
        MessageCounter treePaints(tree, IsPaint);
        m_dlg->HideSelDlg();
        EXPECT_EQ(0, treePaints.count);
    }
    EXPECT_EQ(GetForegroundWindow(), target);
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_FALSE(::IsIconic(m_dlg->GetSafeHwnd()));
    EXPECT_TRUE(GetWindowLongW(tree, GWL_STYLE) & WS_VISIBLE) << "shown again with the dialog";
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

// The paste of the old focus behaviour activates the target and then hides the dialog: it is
// not minimized as well (its next showing would restore it and activate it on the way).
TEST_F(SelDlgHideTest, APasteThatHandedTheTargetBackHidesTheDialogWithoutMinimizing) {
    StartDialog();
    HWND target = CreateWindowExW(0, L"STATIC", L"target", WS_POPUP | WS_VISIBLE, 10, 10, 80, 60,
                                  nullptr, nullptr, nullptr, nullptr);
    const bool oldFocus = g_bUseOldFocusBehaviour;
    g_bUseOldFocusBehaviour = true;
    m_dlg->m_hTargetWnd = target;
    m_dlg->m_bHideWindowAfter = TRUE;
    m_dlg->m_bMayShow = true;
    m_dlg->ShowWindow(SW_SHOW);
    SetForegroundWindow(m_dlg->GetSafeHwnd());
    ASSERT_EQ(GetForegroundWindow(), m_dlg->GetSafeHwnd());
    m_dlg->ReturnFocusToTarget();
    EXPECT_EQ(GetForegroundWindow(), target);
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_FALSE(::IsIconic(m_dlg->GetSafeHwnd()));
    g_bUseOldFocusBehaviour = oldFocus;
    DestroyWindow(target);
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
    const WindowManagerCheckFn previous = SetWindowManagerCheck(FakeWine);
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
    SetWindowManagerCheck(previous);
    m_dlg->ShowWindow(SW_HIDE);
    StopDialog();
}

// Wine's own key for this program is read before its general one, and only "y", "t" and "1"
// in either case leave the windows to a window manager.
TEST(WineWindowManagerTest, TheProgramsOwnKeyIsReadBeforeTheGeneralOne) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring exe = std::wstring(path).substr(std::wstring(path).find_last_of(L"\\") + 1);
    const std::wstring appKey = L"Software\\Wine\\AppDefaults\\" + exe;
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, (appKey + L"\\X11 Driver").c_str(),
                                             0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
    const struct {
        const wchar_t* value;
        bool managed;
    } cases[] = {{L"N", false},   {L"no", false}, {L"", false}, {L"Y", true},
                 {L"true", true}, {L"1", true},   {L"0", false}};
    for (const auto& one : cases) {
        RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(one.value),
                       static_cast<DWORD>((wcslen(one.value) + 1) * sizeof(wchar_t)));
        EXPECT_EQ(one.managed, DetectWineWindowManager()) << one.value;
    }
    RegCloseKey(key);
    RegDeleteTreeW(HKEY_CURRENT_USER, appKey.c_str());
    // Without it the general key holds; test.sh switches the window manager off there.
    wchar_t general[8] = {};
    DWORD size = sizeof(general);
    const bool set = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", L"Managed",
                                  RRF_RT_REG_SZ, nullptr, general, &size) == ERROR_SUCCESS;
    EXPECT_EQ(!set || (wcschr(L"yYtT1", general[0]) && general[0]), DetectWineWindowManager());
}

class SelDlgLayoutTest : public SelDlgFixture {};

TEST_F(SelDlgLayoutTest, ShowingHidingMinimizingAndRestoringLeaveTheTreeInPlace) {
    StartDialog();
    m_dlg->m_bMayShow = true;
    HWND dialog = m_dlg->GetSafeHwnd();
    HWND treeWindow = tree().GetSafeHwnd();
    m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
    const RECT before = ChildRect(dialog, treeWindow);
    MessageCounter counter(treeWindow, IsMove);
    for (int round = 0; round < 2; ++round) {
        m_dlg->ShowWindow(SW_HIDE);
        m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
        m_dlg->ShowWindow(SW_SHOWMINNOACTIVE);
        m_dlg->ShowWindow(SW_HIDE);
        m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
        m_dlg->ShowWindow(SW_SHOWNOACTIVATE);
    }
    EXPECT_EQ(counter.count, 0);
    const RECT after = ChildRect(dialog, treeWindow);
    EXPECT_TRUE(EqualRect(&before, &after));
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

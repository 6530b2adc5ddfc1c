#include "settings/globals.h"
#include "shell/seldlg.h"
#include "seldlg_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr WORD kOtherModifiers = MOD_CONTROL | MOD_ALT;
constexpr WORD kOtherKey = VK_F11;

// Whether another window is refused the combination.
bool HotKeyTaken(UINT modifiers, UINT vk) {
    HWND probe = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);
    const bool taken = !RegisterHotKey(probe, 9, modifiers, vk);
    if (!taken)
        UnregisterHotKey(probe, 9);
    DestroyWindow(probe);
    return taken;
}

using SelDlgRegistrationsTest = SelDlgFixture;

TEST_F(SelDlgRegistrationsTest, HotKeyChangedOffAndOnAtRunTimeThenTeardown) {
    StartDialog();
    ASSERT_TRUE(HotKeyTaken(MOD_CONTROL, 'U'));
    ASSERT_TRUE(HotKeyTaken(MOD_CONTROL, 'O'));

    // Another combination chosen: the old one is free, the new one taken.
    m_dlg->m_wHotKeyMods = kOtherModifiers;
    m_dlg->m_wHotKeyVk = kOtherKey;
    m_dlg->RegisterHotKeys();
    EXPECT_FALSE(HotKeyTaken(MOD_CONTROL, 'U'));
    EXPECT_TRUE(HotKeyTaken(kOtherModifiers, kOtherKey));

    // Switched off (key code 0), then on again.
    m_dlg->m_wHotKeyVk = 0;
    m_dlg->RegisterHotKeys();
    EXPECT_FALSE(HotKeyTaken(kOtherModifiers, kOtherKey));
    EXPECT_TRUE(HotKeyTaken(MOD_CONTROL, 'O'));
    m_dlg->m_wHotKeyVk = kOtherKey;
    m_dlg->RegisterHotKeys();
    EXPECT_TRUE(HotKeyTaken(kOtherModifiers, kOtherKey));

    StopDialog();
    EXPECT_FALSE(HotKeyTaken(kOtherModifiers, kOtherKey));
    EXPECT_FALSE(HotKeyTaken(MOD_CONTROL, 'O'));
}

TEST_F(SelDlgRegistrationsTest, HistoryLeftTheWayItJoinedWhenTheModeChangedMeanwhile) {
    StartDialog();
    const HWND window = m_dlg->GetSafeHwnd();
    ClipboardChainRegistration& chain = m_dlg->m_clipboardChain;
    ASSERT_TRUE(chain.IsJoined());
    EXPECT_EQ(chain.IsListener(), g_bUseVistaClipboardAPI);

    // The way of joining changes while the history is on; switching it off leaves as joined.
    const bool joinedAsListener = chain.IsListener();
    g_bUseVistaClipboardAPI = !joinedAsListener;
    m_dlg->OnToggleClipHistory();
    EXPECT_FALSE(g_bNeedClipHistory);
    EXPECT_FALSE(chain.IsJoined());
    EXPECT_NE(GetClipboardViewer(), window);

    // On again: joined the new way, and the teardown leaves that way.
    m_dlg->OnToggleClipHistory();
    EXPECT_TRUE(chain.IsJoined());
    EXPECT_EQ(chain.IsListener(), !joinedAsListener);
    EXPECT_EQ(GetClipboardViewer() == window, joinedAsListener);
    StopDialog();
    EXPECT_NE(GetClipboardViewer(), window);
}

} // namespace

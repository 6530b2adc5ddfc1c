#include "engine/clipboard_listener_api.h"
#include "shell/registration_guards.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT | MOD_SHIFT;
constexpr UINT kKey = VK_F9;

// Two hidden top-level windows of the test: one holds the registrations, the other probes them.
class RegistrationGuardsTest : public testing::Test {
protected:
    void SetUp() override {
        m_window = MakeWindow();
        m_probe = MakeWindow();
        ASSERT_TRUE(m_window && m_probe);
    }
    void TearDown() override {
        DestroyWindow(m_window);
        DestroyWindow(m_probe);
    }

    static HWND MakeWindow() {
        return CreateWindowExW(0, L"STATIC", L"Registration guard test", WS_OVERLAPPED, 0, 0, 50,
                               50, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }

    // Whether the combination is taken: the probe window cannot register it.
    bool HotKeyTaken() const {
        if (!RegisterHotKey(m_probe, 1, kModifiers, kKey))
            return true;
        UnregisterHotKey(m_probe, 1);
        return false;
    }

    // Whether the tray icon of the window exists: only an existing icon can be modified.
    bool TrayIconExists() const {
        NOTIFYICONDATAW data = TrayData();
        data.uFlags = NIF_TIP;
        return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
    }

    NOTIFYICONDATAW TrayData() const {
        NOTIFYICONDATAW data = {};
        data.cbSize = sizeof(data);
        data.hWnd = m_window;
        data.uID = 7;
        data.uFlags = NIF_TIP;
        wcscpy(data.szTip, L"guard test");
        return data;
    }

    HWND m_window = nullptr;
    HWND m_probe = nullptr;
};

TEST_F(RegistrationGuardsTest, HotKeyOffAndOnAtRunTimeThenTeardown) {
    auto guard = std::make_unique<HotKeyRegistration>();
    ASSERT_TRUE(guard->Register(m_window, 3, kModifiers, kKey));
    EXPECT_TRUE(guard->IsRegistered());
    EXPECT_TRUE(HotKeyTaken());

    guard->Release();
    EXPECT_FALSE(guard->IsRegistered());
    EXPECT_FALSE(HotKeyTaken());
    guard->Release(); // releasing twice does nothing

    ASSERT_TRUE(guard->Register(m_window, 3, kModifiers, kKey));
    // Registering anew (another key chosen) releases the old combination first.
    ASSERT_TRUE(guard->Register(m_window, 3, kModifiers, VK_F10));
    EXPECT_FALSE(HotKeyTaken());
    ASSERT_TRUE(guard->Register(m_window, 3, kModifiers, kKey));

    guard.reset();
    EXPECT_FALSE(HotKeyTaken());
}

TEST_F(RegistrationGuardsTest, HotKeyRefusedIsNotHeld) {
    ASSERT_TRUE(RegisterHotKey(m_probe, 2, kModifiers, kKey));
    HotKeyRegistration guard;
    EXPECT_FALSE(guard.Register(m_window, 3, kModifiers, kKey));
    EXPECT_FALSE(guard.IsRegistered());
    guard.Release();
    // The other window keeps its combination.
    EXPECT_FALSE(RegisterHotKey(m_window, 4, kModifiers, kKey));
    UnregisterHotKey(m_probe, 2);
}

TEST_F(RegistrationGuardsTest, TrayIconOffAndOnAtRunTimeThenTeardown) {
    auto guard = std::make_unique<TrayIconRegistration>();
    ASSERT_TRUE(guard->Add(TrayData()));
    EXPECT_TRUE(guard->IsAdded());
    EXPECT_TRUE(TrayIconExists());

    guard->Remove();
    EXPECT_FALSE(guard->IsAdded());
    EXPECT_FALSE(TrayIconExists());

    ASSERT_TRUE(guard->Add(TrayData()));
    EXPECT_TRUE(TrayIconExists());
    guard.reset();
    EXPECT_FALSE(TrayIconExists());
}

TEST_F(RegistrationGuardsTest, ViewerChainIsLeftAsJoinedWhateverTheSettingSaysLater) {
    HWND next = reinterpret_cast<HWND>(1);
    auto guard = std::make_unique<ClipboardChainRegistration>();
    guard->Join(m_window, false, &next);
    EXPECT_TRUE(guard->IsJoined());
    EXPECT_FALSE(guard->IsListener());
    EXPECT_EQ(GetClipboardViewer(), m_window);

    guard->Leave();
    EXPECT_FALSE(guard->IsJoined());
    EXPECT_NE(GetClipboardViewer(), m_window);
    EXPECT_EQ(next, nullptr);

    // Joined again, twice: the window is in the chain once, and the teardown takes it out.
    guard->Join(m_window, false, &next);
    guard->Join(m_window, false, &next);
    EXPECT_EQ(GetClipboardViewer(), m_window);
    EXPECT_NE(next, m_window);
    guard.reset();
    EXPECT_NE(GetClipboardViewer(), m_window);
}

TEST_F(RegistrationGuardsTest, ListenerSwitchedToViewerChainAtRunTime) {
    if (!g_clipboardListenerApi.Available())
        GTEST_SKIP() << "no clipboard format listener";
    HWND next = nullptr;
    ClipboardChainRegistration guard;
    guard.Join(m_window, true, &next);
    EXPECT_TRUE(guard.IsListener());
    EXPECT_NE(GetClipboardViewer(), m_window);
    // The listener is registered: removing it succeeds once.
    guard.Join(m_window, false, &next); // the setting changed: leave as listener, join as viewer
    EXPECT_FALSE(g_clipboardListenerApi.remove(m_window));
    EXPECT_EQ(GetClipboardViewer(), m_window);
    guard.Leave();
    EXPECT_NE(GetClipboardViewer(), m_window);
}

} // namespace

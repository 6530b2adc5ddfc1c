/*
 * Runs the icon strip control in a real window and checks which commands reach its parent.
 * MakeStrip turns a static control into the strip, Click sends mouse messages to the middle of a
 * button, and ParentProc records the resulting WM_COMMANDs in g_commands. Each test adds its
 * buttons and paints before it reads rectangles or clicks.
 */
#include "shell/toolbarex.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr UINT kStripId = 1040;
// Command id and sender handle in order of arrival. It is global because a window procedure has no
// access to the fixture, so SetUp empties it for each test.
std::vector<std::pair<UINT, HWND>> g_commands;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The static's own notifications (SS_NOTIFY) carry its control id; only button commands count.
    if (msg == WM_COMMAND && LOWORD(wParam) != kStripId)
        g_commands.emplace_back(static_cast<UINT>(wParam), reinterpret_cast<HWND>(lParam));
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HICON TestIcon() {
    // LoadIconW returns a shared system icon that must not be destroyed; CopyImage makes a
    // separate 16x16 icon on every call.
    return static_cast<HICON>(
        CopyImage(LoadIconW(nullptr, IDI_APPLICATION), IMAGE_ICON, 16, 16, 0));
}

class ToolBarExTest : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VbToolBarTestParent";
        // From the second test on the class already exists and this call fails; the first
        // registration still serves, so the result is not looked at.
        RegisterClassW(&wc);
        m_parent = CreateWindowExW(0, wc.lpszClassName, L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 300,
                                   200, nullptr, nullptr, wc.hInstance, nullptr);
        g_commands.clear();
    }
    void TearDown() override { DestroyWindow(m_parent); }

    void MakeStrip(int width, int height) {
        HWND placeholder = CreateWindowExW(
            0, L"STATIC", L"ToolBar will be here", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_RIGHT, 10,
            10, width, height, m_parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kStripId)),
            GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(m_strip.SubclassWindow(placeholder));
        m_strip.SetWindowText(L"");
    }

    void Paint() {
        ShowWindow(m_parent, SW_SHOWNOACTIVATE);
        // RDW_UPDATENOW has WM_PAINT handled before the call returns, so the test goes on with a
        // painted strip.
        RedrawWindow(m_strip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }

    void Click(int index) {
        RECT r = m_strip.GetButtonRect(index);
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        m_strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        m_strip.SendMessage(WM_LBUTTONUP, 0, at);
    }

    HWND m_parent = nullptr;
    CToolBarExCtrl m_strip;
};

TEST_F(ToolBarExTest, ClickSendsCommandWithStripHandle) {
    MakeStrip(66, 20);
    m_strip.AddButton(TestIcon(), nullptr, 300, L"Close Window\t(Esc)");
    m_strip.AddButton(TestIcon(), TestIcon(), 301, L"Copy");
    m_strip.AddButton(TestIcon(), TestIcon(), 302, L"Paste");
    m_strip.SetButtonSize(22, 20);
    Paint();
    const RECT first = m_strip.GetButtonRect(0);
    EXPECT_EQ(first.left, 3);
    EXPECT_EQ(first.top, 2);
    // Two buttons of width 22 come before the third one: 2 * 22 = 44, plus the same inset of 3 as
    // the first button.
    EXPECT_EQ(m_strip.GetButtonRect(2).left, 44 + 3);
    Click(1);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].first, 301u);
    EXPECT_EQ(g_commands[0].second, m_strip.GetSafeHwnd());
}

TEST_F(ToolBarExTest, DisabledButtonSendsNothing) {
    MakeStrip(66, 20);
    m_strip.AddButton(TestIcon(), nullptr, 311, L"");
    m_strip.EnableButton(0, FALSE);
    m_strip.EnableButton(1, TRUE);  // outside: ignored
    m_strip.EnableButton(-1, TRUE); // outside: ignored
    Paint();
    EXPECT_FALSE(m_strip.IsButtonEnabled(0));
    Click(0);
    EXPECT_TRUE(g_commands.empty());
    m_strip.EnableButton(0, TRUE);
    Click(0);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].first, 311u);
}

TEST_F(ToolBarExTest, NarrowStripPutsEachButtonOnItsOwnRow) {
    MakeStrip(30, 80);
    for (UINT cmd = 1; cmd <= 3; ++cmd)
        m_strip.AddButton(TestIcon(), nullptr, cmd, L"");
    Paint();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_strip.GetButtonRect(i).left, 2) << i;
        // The strip is 30 wide, too narrow for two buttons side by side, so the tops are 2, 22 and
        // 42.
        EXPECT_EQ(m_strip.GetButtonRect(i).top, 2 + 20 * i) << i;
    }
}

} // namespace

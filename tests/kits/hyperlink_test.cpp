// The link label: which addresses may open, and a click opening its address through the
// replaceable shell call, on a real static control.
#include "kits/hyperlink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
TEST(HyperLinkRuleTest, OnlyWebAndMailAddressesOpen) {
    struct Case {
        const wchar_t* url;
        bool openable;
    };
    const Case cases[] = {
        {L"http://example.com/", true},
        {L"https://example.com/path?q=1&r=2#top", true},
        {L"HTTPS://EXAMPLE.COM", true},
        {L"mailto:support@example.com", true},
        {L"MailTo:someone@example.com?subject=Hello", true},
        {L"http://", false},
        {L"mailto:", false},
        {L"", false},
        {L"example.com", false},
        {L"file:///C:/Windows/notepad.exe", false},
        {L"C:\\Windows\\notepad.exe", false},
        {L"javascript:alert(1)", false},
        {L"ftp://example.com/", false},
        {L" http://example.com/", false},
        {L"http://example.com/ -flag", false},
        {L"http://example.com/\" --argument", false},
        {L"http://example.com/\r\nsecond", false},
        {L"httpx://example.com/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenableLink(c.url), c.openable) << CString(c.url).ToUtf8();
    EXPECT_FALSE(IsOpenableLink(nullptr));
}

// Swaps the shell call for a recorder, so no browser starts, and turns a plain static control
// under a real parent into the link.
class HyperLinkTest : public testing::Test {
protected:
    void SetUp() override {
        // The handler captures `this`, so it must not outlive the fixture; TearDown puts the
        // previous one back. Returning true reports a successful opening.
        m_previous = SetShellOpenHandler([this](HWND owner, const CString& url) {
            m_opened.push_back(url);
            m_owner = owner;
            return true;
        });
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, L"links", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100,
                                      nullptr, nullptr));
        HWND label =
            CreateWindowExW(0, L"STATIC", L"https://example.com/", WS_CHILD | WS_VISIBLE, 10, 10,
                            200, 20, m_parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(m_link.SubclassWindow(label));
    }
    void TearDown() override {
        m_parent.DestroyWindow();
        SetShellOpenHandler(std::move(m_previous));
    }
    // Both messages are sent, not posted, so the click is finished when this returns. The point
    // (5, 5) lies inside the 200 x 20 label.
    void Click() {
        m_link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        m_link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    ShellOpenHandler m_previous;
    std::vector<CString> m_opened;
    HWND m_owner = nullptr;
    CWnd m_parent;
    CHyperLink m_link;
};

TEST_F(HyperLinkTest, AClickOpensTheAddressThroughTheShellCall) {
    // Without an address of its own the link opens its text.
    Click();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], L"https://example.com/");
    EXPECT_EQ(m_owner, m_parent.m_hWnd);
    EXPECT_TRUE(m_link.IsVisited());

    // From here the set address wins over the control's text, which is unchanged.
    m_link.SetURL(L"mailto:support@example.com");
    Click();
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[1], L"mailto:support@example.com");
}

TEST_F(HyperLinkTest, AnAddressOutsideTheRuleIsNeverHandedToTheShell) {
    m_link.SetURL(L"file:///C:/Windows/notepad.exe");
    Click();
    // OpenLink is tried directly too, so the rule has to hold without the mouse path.
    EXPECT_FALSE(m_link.OpenLink());
    EXPECT_TRUE(m_opened.empty());
    EXPECT_FALSE(m_link.IsVisited());
}

TEST_F(HyperLinkTest, TheLinkTakesTheMouseAndShowsTheHandCursor) {
    // A static control without SS_NOTIFY normally answers HTTRANSPARENT, which passes the mouse to
    // the window beneath; the link must answer HTCLIENT to get clicks.
    EXPECT_EQ(m_link.SendMessage(WM_NCHITTEST, 0, 0), HTCLIENT);
    EXPECT_TRUE(m_link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_link.m_hWnd),
                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    // System cursors are shared, so loading the same one again gives an equal handle.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    // It paints without failing and keeps its text.
    m_link.RedrawWindow();
    EXPECT_EQ(m_link.GetWindowText(), L"https://example.com/");
}
} // namespace

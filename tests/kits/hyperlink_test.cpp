// The link label: which addresses may open, and a click opening its address through the
// replaceable shell call, on a real static control.
#include "kits/hyperlink.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    EXPECT_EQ(m_link.SendMessage(WM_NCHITTEST, 0, 0), HTCLIENT);
    EXPECT_TRUE(m_link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_link.m_hWnd),
                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    // It paints without failing and keeps its text.
    m_link.RedrawWindow();
    EXPECT_EQ(m_link.GetWindowText(), L"https://example.com/");
}

// The link drawn into a bitmap of the test's own (WM_PRINTCLIENT), in the dialogs' font.
class HyperLinkDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, L"links", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100,
                                      nullptr, nullptr));
        LOGFONTW font = {};
        font.lfHeight = -11; // 8 points on the test display
        font.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(font.lfFaceName, L"MS Shell Dlg", LF_FACESIZE);
        ASSERT_TRUE(m_font.CreateFontIndirect(&font));
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    struct Line {
        int underlineLeft = -1, underlineRight = -1; // columns, right one inclusive
        int inkLeft = -1, inkRight = -1;             // of the glyphs
    };

    // Creates the link and draws it; one entry per line of text (bands of the font's height),
    // each with the columns of its underline (the row whose ink runs unbroken over more than
    // 12 pixels) and of its glyphs (the rest of the band's ink).
    std::vector<Line> DrawnLines(const wchar_t* text, DWORD align, int width, int height) {
        HWND label = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | align, 0, 0, width,
                                     height, m_parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        CHyperLink link;
        if (!label || !link.SubclassWindow(label))
            return {};
        link.SetFont(m_font, FALSE);

        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        link.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        GdiFlush();
        HGDIOBJ oldFont = SelectObject(dc, m_font);
        TEXTMETRICW metrics = {};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, oldFont);

        const DWORD* pixels = static_cast<const DWORD*>(bits);
        const DWORD background = pixels[0];
        auto ink = [&](int x, int y) { return pixels[y * width + x] != background; };
        std::vector<Line> lines;
        for (int top = 0; top + metrics.tmHeight <= height; top += metrics.tmHeight) {
            Line line;
            bool any = false;
            for (int y = top; y < top + metrics.tmHeight; ++y) {
                int left = width, right = -1, count = 0;
                for (int x = 0; x < width; ++x) {
                    if (!ink(x, y))
                        continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    ++count;
                }
                if (count == 0)
                    continue;
                any = true;
                if (count == right - left + 1 && count > 12) {
                    line.underlineLeft = left;
                    line.underlineRight = right;
                    continue;
                }
                line.inkLeft = line.inkLeft < 0 ? left : std::min(line.inkLeft, left);
                line.inkRight = std::max(line.inkRight, right);
            }
            if (any)
                lines.push_back(line);
        }
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        link.DestroyWindow();
        return lines;
    }

    CWnd m_parent;
    CFont m_font;
};

TEST_F(HyperLinkDrawingTest, TheUnderlineIsAsWideAsTheDrawnText) {
    const struct Case {
        const wchar_t* text;
        DWORD align;
        int width;
        int lines;
    } cases[] = {
        // The wizard's and the options' link labels.
        {L"Clipboard Keeper", SS_CENTER, 150, 1},
        {L"View the on-line tutorial", SS_RIGHT, 280, 1},
        {L"Visit the Clipboard Manager's home page", SS_CENTER, 300, 1},
        {L"mmmmmmmmmmmmmmmmmmmm", SS_LEFT, 300, 1},
        // Broken into two lines, each underlined on its own.
        {L"Clipboard Keeper", SS_LEFT, 70, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.text).ToUtf8() << ", style " << c.align);
        const std::vector<Line> lines = DrawnLines(c.text, c.align, c.width, 40);
        ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
        for (const Line& line : lines) {
            ASSERT_GE(line.inkLeft, 0) << "no text drawn";
            ASSERT_GE(line.underlineLeft, 0) << "no underline drawn";
            EXPECT_NEAR(line.underlineLeft, line.inkLeft, 1);
            EXPECT_NEAR(line.underlineRight, line.inkRight, 1)
                << "the underline runs from " << line.underlineLeft << " to " << line.underlineRight
                << ", the text from " << line.inkLeft << " to " << line.inkRight;
        }
    }
}
} // namespace

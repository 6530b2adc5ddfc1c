// The HTML window: what its links do, the commands it gives its parent, no context menu, and
// the view without a browser that it falls back to.
#include "config/html_window/html_window.h"
#include "config/html_window/link_action.h"
#include "config_test_util.h"
#include "kits/hyperlink.h"
#include "res/html_window_ids.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct LinkCase {
    const wchar_t* url;
    LinkAction action;
};

TEST(LinkActionTest, OnlyAppResAndTheWebSchemesDoAnything) {
    const LinkCase cases[] = {
        {L"app:close", LinkAction::AppCommand},
        {L"app:", LinkAction::AppCommand},
        {L"APP:close", LinkAction::Refuse}, // the prefix is case-sensitive
        {L"res:page.html", LinkAction::InControl},
        {L"RES:page.html", LinkAction::Refuse},
        {L"http://www.example.com/", LinkAction::Shell},
        {L"https://www.example.com/a?b=1", LinkAction::Shell},
        {L"HTTPS://www.example.com/", LinkAction::Shell}, // schemes ignore case
        {L"mailto:someone@example.com", LinkAction::Shell},
        {L"https://", LinkAction::Refuse},
        {L"https://www.example.com/a b", LinkAction::Refuse},     // no blank or quote reaches
        {L"https://www.example.com/\" calc", LinkAction::Refuse}, // the handler's command line
        {L"file:///C:/Windows/System32/calc.exe", LinkAction::Refuse},
        {L"C:\\Windows\\System32\\calc.exe", LinkAction::Refuse},
        {L"javascript:alert(1)", LinkAction::Refuse},
        {L"ms-settings:", LinkAction::Refuse},
        {L"\\\\server\\share\\setup.exe", LinkAction::Refuse},
        {L"about:blank", LinkAction::Refuse},
        {L"", LinkAction::Refuse},
    };
    for (const LinkCase& c : cases)
        EXPECT_EQ(ClassifyLink(c.url), c.action) << CString(c.url).ToUtf8();
    // The name keeps its case, since ignoring case is left to the step that turns it into a
    // command. A link of another scheme gives an empty name.
    EXPECT_STREQ(AppCommandName(L"app:Close"), L"Close");
    EXPECT_STREQ(AppCommandName(L"https://x"), L"");
}

// Runs the window with its two outside contacts replaced: shell links land in m_opened instead of
// starting a program, and creating the browser control fails, so the tests behave alike on systems
// with and without one. Commands to the parent collect in m_parent.
class HtmlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both hooks are in place before Create, so the window meets the failing factory from the
        // start. Returning true reports the link as opened.
        SetShellOpenHandler([this](HWND, const CString& url) {
            m_opened.push_back(url);
            return true;
        });
        CMyHtmlWnd::SetBrowserFactory([](IOleObject** object) {
            *object = nullptr;
            return E_FAIL; // the control broken: the window falls back at once
        });
        ASSERT_TRUE(m_parent.m_hWnd);
        RECT rc = {0, 0, 540, 380};
        ASSERT_TRUE(m_html.Create(rc, &m_parent));
    }
    void TearDown() override {
        m_html.DestroyWindow();
        m_parent.DestroyWindow();
        // The hooks are static and outlast the fixture. The shell handler holds this, so leaving
        // it set would let a later test write into a destroyed m_opened.
        SetShellOpenHandler(nullptr);
        CMyHtmlWnd::SetBrowserFactory(nullptr);
    }

    std::vector<CString> m_opened;
    CommandRecorder m_parent;
    CMyHtmlWnd m_html;
};

TEST_F(HtmlWindowTest, AppLinksPostTheirCommandToTheParentIgnoringTheNameCase) {
    struct Case {
        const wchar_t* url;
        int command; // 0: none
    };
    const Case cases[] = {{L"app:ok", IDOK}, {L"app:close", IDCANCEL}, {L"app:CLOSE", IDCANCEL},
                          {L"app:Ok", IDOK}, {L"app:nothing", 0},      {L"app:", 0},
                          {L"APP:close", 0}};
    for (const Case& c : cases) {
        // Clearing first makes the count below belong to this link alone.
        m_parent.commands.clear();
        EXPECT_FALSE(m_html.FollowLink(c.url)) << "the navigation is cancelled";
        // The command is posted, not sent, so it reaches the recorder only once the queue is
        // pumped.
        PumpPending();
        if (c.command) {
            // ASSERT stops the test before the indexing below could read from an empty vector.
            ASSERT_EQ(m_parent.commands.size(), 1u) << CString(c.url).ToUtf8();
            EXPECT_EQ(m_parent.commands[0].first, static_cast<WPARAM>(c.command));
            EXPECT_EQ(m_parent.commands[0].second, 0);
        } else {
            EXPECT_TRUE(m_parent.commands.empty()) << CString(c.url).ToUtf8();
        }
    }
    EXPECT_TRUE(m_opened.empty()) << "no app link reaches the shell";
}

TEST_F(HtmlWindowTest, OnlyWebAndMailLinksReachTheShellAndResLinksStayInTheControl) {
    EXPECT_FALSE(m_html.FollowLink(L"https://www.example.com/feedback/?ver=1.0"));
    EXPECT_FALSE(m_html.FollowLink(L"mailto:someone@example.com"));
    EXPECT_FALSE(m_html.FollowLink(L"file:///C:/Windows/notepad.exe"));
    EXPECT_FALSE(m_html.FollowLink(L"C:\\Windows\\notepad.exe"));
    // True lets the navigation go on inside the control; the false results above cancel it,
    // whether the link was handed to the shell or refused.
    EXPECT_TRUE(m_html.FollowLink(L"res:page.html"));
    // Two of the five links arrive, in the order followed and with their text unchanged, including
    // the query string.
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_STREQ(m_opened[0], L"https://www.example.com/feedback/?ver=1.0");
    EXPECT_STREQ(m_opened[1], L"mailto:someone@example.com");
}

TEST_F(HtmlWindowTest, RightClicksInsideThePageAreSwallowed) {
    m_html.ShowHtml(L"<html><body><p>Text</p><a href=\"app:close\">Close</a></body></html>");
    ASSERT_NE(m_html.FallbackView(), nullptr);
    // A link label is a child window deep in the page, so this checks that the filter covers
    // descendants and not just the HTML window itself.
    HWND inside = m_html.FallbackView()->Links().at(0)->m_hWnd;
    for (UINT message : {WM_CONTEXTMENU, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK}) {
        MSG msg = {inside, message, 0, 0, 0, {0, 0}};
        EXPECT_TRUE(m_html.PreTranslateMessage(&msg)) << message;
        // The same message aimed at the parent must pass, or the filter would take right clicks
        // away from the rest of the dialog.
        msg.hwnd = m_parent.m_hWnd; // outside the page
        EXPECT_FALSE(m_html.PreTranslateMessage(&msg)) << message;
    }
    // The left button has to get through, since the links are clicked with it.
    MSG left = {inside, WM_LBUTTONDOWN, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(m_html.PreTranslateMessage(&left));
}

TEST_F(HtmlWindowTest, WithoutABrowserThePageShowsInTheFallbackAndItsLinksWork) {
    EXPECT_FALSE(m_html.HasBrowser());
    // With no control to load into, LoadHtml reports failure; ShowHtml is the call that turns to
    // the fallback view.
    EXPECT_EQ(m_html.LoadHtml(L"<html></html>"), E_FAIL);
    m_html.ShowHtml(L"<html><body><p>Hello</p><a href=\"https://www.example.com/\">Web</a>"
                    L"<a href=\"app:ok\">OK</a></body></html>");
    CHtmlFallbackView* view = m_html.FallbackView();
    ASSERT_NE(view, nullptr);
    std::vector<CLinkLabel*> links = view->Links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_STREQ(links[0]->GetWindowText(), L"Web");
    // Activating the labels takes the same two routes as FollowLink: the web link reaches the
    // recording handler at once, and the app link posts IDOK, which needs the pump below.
    links[0]->Activate();
    links[1]->Activate();
    PumpPending();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_STREQ(m_opened[0], L"https://www.example.com/");
    ASSERT_EQ(m_parent.commands.size(), 1u);
    EXPECT_EQ(m_parent.commands[0].first, static_cast<WPARAM>(IDOK));

    // The view fills the window as it is resized.
    m_html.MoveWindow(0, 0, 300, 200);
    RECT rc;
    ::GetWindowRect(view->m_hWnd, &rc);
    // MoveWindow sets the outer size of the HTML window, so an equal outer size of the view means
    // that no border or margin is left between them.
    EXPECT_EQ(rc.right - rc.left, 300);
    EXPECT_EQ(rc.bottom - rc.top, 200);

    // A second page replaces the first.
    m_html.ShowHtml(L"<p>Second</p>");
    ASSERT_NE(m_html.FallbackView(), nullptr);
    // The first page had two links, so an empty list shows that none of them was carried over.
    EXPECT_TRUE(m_html.FallbackView()->Links().empty());
}

TEST(HtmlWindowBrowserTest, WhenTheControlGivesNoDocumentThePageFallsBackAfterItsRetries) {
    // Under Wine without Gecko the control may be made but never loads its blank page; on
    // Windows the page loads into the browser. Either way the page is shown.
    CommandRecorder parent;
    CMyHtmlWnd html;
    RECT rc = {0, 0, 540, 380};
    ASSERT_TRUE(html.Create(rc, &parent));
    html.ShowHtml(L"<html><body><p>Shown</p></body></html>");
    // The limit covers the full series of load retries plus five seconds, so a slow fallback is
    // not mistaken for a failure.
    const DWORD wait = CMyHtmlWnd::kLoadTries * CMyHtmlWnd::kLoadRetryMs + 5000;
    // Either outcome ends the wait: a page loaded in the browser or a fallback view that has come
    // up.
    ASSERT_TRUE(PumpUntil([&] { return html.IsPageLoaded() || html.FallbackView(); }, wait));
    if (!html.HasBrowser()) {
        EXPECT_NE(html.FallbackView(), nullptr) << "without a control the fallback is at once";
    }
    ::testing::Test::RecordProperty("shown_by", html.IsPageLoaded() ? "browser" : "fallback");
    // The content is checked for the fallback alone, whose parsed blocks can be read; for the
    // browser, the loaded state is the whole check.
    if (html.FallbackView()) {
        const HtmlPage& page = html.FallbackView()->Page();
        ASSERT_EQ(page.blocks.size(), 1u);
        EXPECT_STREQ(page.blocks[0].text, L"Shown");
    }
    html.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace

namespace {

TEST(HtmlFallbackPictureTest, ThePicturesOfOurPagesComeFromBitmapResources) {
    struct Case {
        const wchar_t* src;
        UINT resource;
    };
    // The file name decides, whatever the folder, the kind of slash or the case: "LOGO.PNG" and a
    // logo.bmp inside a help file give the same bitmap. Resource 0 means that the page's picture
    // has no bitmap, as for other.png or an empty source.
    const Case cases[] = {
        {L"C:\\Program Files\\Verbantine\\logo.png", IDB_HTML_LOGO},
        {L"mk:@MSITStore:C:\\Program Files\\Verbantine\\Verbantine.chm::/Html/Picture/logo.bmp",
         IDB_HTML_LOGO},
        {L"mk:@MSITStore:C:\\V\\Verbantine.chm::/Html/Picture/seldlg-help.jpg", IDB_HTML_SELDLG},
        {L"LOGO.PNG", IDB_HTML_LOGO},
        {L"C:\\Pictures\\other.png", 0},
        {L"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHtmlFallbackView::PictureResourceFor(c.src), c.resource)
            << CString(c.src).ToUtf8();
}

} // namespace

namespace {

TEST(HtmlWindowBrowserTest, TheBrowserWindowFillsTheHtmlWindowAsItIsResized) {
    CommandRecorder parent;
    CMyHtmlWnd html;
    RECT rc = {0, 0, 540, 380};
    ASSERT_TRUE(html.Create(rc, &parent));
    EXPECT_EQ(html.GetDlgCtrlID(), static_cast<int>(CMyHtmlWnd::kWindowId));
    if (!html.HasBrowser())
        GTEST_SKIP() << "no browser control on this system";
    // The browser's window carries the same id as the HTML window. GetDlgItem searches the
    // children of the window it is given, so it finds the inner one.
    HWND browser = ::GetDlgItem(html.m_hWnd, CMyHtmlWnd::kWindowId);
    ASSERT_NE(browser, nullptr);
    EXPECT_STREQ(CTempWnd(browser).Get()->GetWindowText(), L"WebBrowser Window");
    // Starting from 540 by 380, the window first shrinks and then grows past its original size, so
    // a browser window that follows in one direction only would fail.
    for (SIZE size : {SIZE{300, 200}, SIZE{640, 480}}) {
        html.MoveWindow(0, 0, size.cx, size.cy);
        RECT inner;
        ::GetWindowRect(browser, &inner);
        EXPECT_EQ(inner.right - inner.left, size.cx);
        EXPECT_EQ(inner.bottom - inner.top, size.cy);
    }
    html.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace

// The about box: resource 199 and its placeholders, and the box without a browser (its texts,
// links and picture; Esc and the close link end it).
#include "config/about/about_dlg.h"
#include "config/about/about_page.h"
#include "config_test_util.h"
#include "kits/hyperlink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AboutPageTest, TheResourceIsTheWholePageWithItsFourPlaceholders) {
    CString page = LoadAboutPage();
    ASSERT_FALSE(page.IsEmpty());
    // Position 0 is required, not just presence: a leftover mark would move the tag to index 1.
    EXPECT_EQ(page.Find(L"<html>"), 0) << "the byte-order mark is not part of the text";
    EXPECT_EQ(page.Right(7), CString(L"</html>"));
    for (const wchar_t* placeholder : {L"%Year%", L"%Date%", L"%Logo%", L"%Ver%"})
        EXPECT_GE(page.Find(placeholder), 0) << CString(placeholder).ToUtf8();
}

TEST(AboutPageTest, EveryPlaceholderIsReplacedEverywhere) {
    // The backslashes and the apostrophe in these values show that they enter the page unescaped.
    AboutValues values{L"2031", L"March 06'31", L"C:\\Program Files\\Verbantine\\logo.png", L"7.2"};
    CString page = FillAboutPlaceholders(LoadAboutPage(), values);
    for (const wchar_t* placeholder : {L"%Year%", L"%Date%", L"%Logo%", L"%Ver%"})
        EXPECT_LT(page.Find(placeholder), 0) << CString(placeholder).ToUtf8();
    EXPECT_GE(page.Find(L"src=\"C:\\Program Files\\Verbantine\\logo.png\""), 0);
    EXPECT_GE(page.Find(L"Verbantine 7.2"), 0);
    EXPECT_GE(page.Find(L"?ver=7.2\""), 0) << "the feedback link names the version too";
    EXPECT_GE(page.Find(L"March 06'31"), 0);
    EXPECT_GE(page.Find(L"&copy; 2031 "), 0);

    // Two placeholders that touch share no percent sign: each "%Ver%" becomes "7.2", which gives
    // "7.27.2".
    EXPECT_STREQ(FillAboutPlaceholders(L"%Ver%%Ver% %Year%", values), L"7.27.2 2031");
    EXPECT_STREQ(FillAboutPlaceholders(L"%ver% %YEAR%", values), L"%ver% %YEAR%")
        << "placeholders are written exactly";
}

TEST(AboutPageTest, DatesAreWrittenAsThePageWritesThem) {
    struct Case {
        WORD year, month, day;
        const wchar_t* text;
    };
    // The rows cover the padding and the range: day 6 becomes "06", the year 2000 keeps both
    // digits as "00", and month 13, which has no name, gives an empty text instead of a wrong
    // date.
    const Case cases[] = {{2015, 3, 6, L"March 06'15"},
                          {2026, 12, 27, L"December 27'26"},
                          {2000, 1, 1, L"January 01'00"},
                          {2024, 13, 1, L""}};
    for (const Case& c : cases) {
        SYSTEMTIME date = {};
        date.wYear = c.year;
        date.wMonth = c.month;
        date.wDay = c.day;
        EXPECT_STREQ(FormatAboutDate(date), c.text);
    }
}

TEST(AboutPageTest, TheValuesComeFromTheProgramItself) {
    AboutValues values = CurrentAboutValues();
    EXPECT_STREQ(values.version, L"1.0") << "the version resource's product version";
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    EXPECT_EQ(_wtoi(values.year), now.wYear);
    EXPECT_EQ(values.year.GetLength(), 4);
    SYSTEMTIME built;
    // The release date on the page is the link date of the running executable, not today's date,
    // so the expected text is built from the same module.
    ASSERT_TRUE(ModuleLinkDate(::GetModuleHandleW(nullptr), built));
    // A lower bound catches a link date that was never filled in or was read as a time near 1970.
    EXPECT_GE(built.wYear, 2024);
    EXPECT_STREQ(values.date, FormatAboutDate(built));
    // Only the file name is compared, because the folder depends on where the test runs.
    EXPECT_EQ(values.logo.Right(8), CString(L"logo.png"));
}

// Runs the about box without a browser; `act` runs once its fallback view is up and ends it.
class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records the address instead of opening it, and returns true to report it as handled.
        SetShellOpenHandler([](HWND, const CString& url) {
            s_opened.push_back(url);
            return true;
        });
        // Failing with a null object makes the box fall back to its own view, which the tests can
        // inspect through ordinary child windows.
        CMyHtmlWnd::SetBrowserFactory([](IOleObject** object) {
            *object = nullptr;
            return E_FAIL;
        });
        // The list is static and outlives each test object; without this, addresses from an
        // earlier test would be counted.
        s_opened.clear();
    }
    // Both hooks are set through static or free functions, so they would stay in force for later
    // tests in the same process.
    void TearDown() override {
        SetShellOpenHandler(nullptr);
        CMyHtmlWnd::SetBrowserFactory(nullptr);
    }

    // Holds copies of the texts and states rather than window handles, because the windows are
    // gone once DoModal returns and the checks run after that.
    struct Seen {
        std::vector<std::wstring> texts;                          // static texts, in order
        std::vector<std::pair<std::wstring, std::wstring>> links; // text, target
        bool picture = false;
        bool focusInside = false;
        RECT window = {};
    };

    // DoModal blocks until the box ends, so the work inside it is started by a timer that the
    // modal message loop dispatches. The action must end the box; otherwise Run does not return.
    INT_PTR Run(std::function<void(CAbout&)> act) {
        CAbout about(nullptr);
        s_about = &about;
        s_act = std::move(act);
        s_acted = false;
        // Without a window the timer id passed in is ignored, so the returned one is needed to
        // stop the timer.
        UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &AboutBoxTest::Poll);
        INT_PTR result = about.DoModal();
        ::KillTimer(nullptr, timer);
        s_about = nullptr;
        return result;
    }

    static Seen Inspect(CAbout& about) {
        Seen seen;
        CHtmlFallbackView* view = about.HtmlWindow().FallbackView();
        for (HWND child = ::GetWindow(view->m_hWnd, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            wchar_t cls[32] = {};
            ::GetClassNameW(child, cls, 32);
            // Link labels have the Static window class as well. They are told apart by their
            // permanent C++ wrapper, which the plain text and picture controls lack.
            bool isLink = CWnd::FromHandlePermanent(child) != nullptr; // the link labels
            if (_wcsicmp(cls, L"Static") != 0 || isLink)
                continue;
            // A bitmap control alone is not enough: the picture counts only if the control returns
            // an image handle.
            if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
                seen.picture = ::SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
            else
                seen.texts.push_back(CTempWnd(child).Get()->GetWindowText().GetString());
        }
        const HtmlPage& page = view->Page();
        // A label shows only its text, and the target is in the page's block, so the two are
        // paired by order: the first link block with the first label, and so on. A missing label
        // shortens the list, and the comparison in the test then fails.
        size_t linkIndex = 0;
        std::vector<CLinkLabel*> links = view->Links();
        for (const HtmlBlock& block : page.blocks) {
            if (block.kind == HtmlBlock::Kind::Link && linkIndex < links.size())
                seen.links.emplace_back(links[linkIndex++]->GetWindowText().GetString(),
                                        block.target.GetString());
        }
        HWND focus = ::GetFocus();
        seen.focusInside = focus && ::IsChild(about.m_hWnd, focus);
        ::GetWindowRect(about.m_hWnd, &seen.window);
        return seen;
    }

    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
        // Ticks can arrive before the box, its fallback view or its visible window exists; they
        // are ignored until all three do.
        if (s_acted || !s_about || !s_about->m_hWnd || !s_about->HtmlWindow().FallbackView() ||
            !::IsWindowVisible(s_about->m_hWnd))
            return;
        static DWORD shownAt = 0;
        if (const char* hold = getenv("VB_HOLD_ABOUT_MS")) {
            // For a look at the box: keep it up a while (not used by the test run).
            if (!shownAt)
                shownAt = ::GetTickCount();
            if (::GetTickCount() - shownAt < static_cast<DWORD>(atoi(hold)))
                return;
        }
        // Set before the action runs, since the action may dispatch messages and another tick
        // would otherwise start it a second time.
        s_acted = true;
        s_act(*s_about);
    }

    // Static because a timer callback gets no pointer to the test object; Run sets these before it
    // starts the timer.
    static inline CAbout* s_about = nullptr;
    static inline std::function<void(CAbout&)> s_act;
    static inline bool s_acted = false;
    static inline std::vector<CString> s_opened;
};

TEST_F(AboutBoxTest, WithoutABrowserTheBoxShowsThePagesTextsLinksAndLogoAndEscEndsIt) {
    Seen seen;
    // The key is posted, not sent, so it passes through the box's message loop, where keys are
    // translated, after the timer callback has returned.
    INT_PTR result = Run([&](CAbout& about) {
        seen = Inspect(about);
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(result, IDCANCEL);

    AboutValues values = CurrentAboutValues();
    std::vector<std::wstring> expectedTexts = {
        (L"Verbantine " + values.version).GetString(), (L"Released " + values.date).GetString(),
        L"Pastes prepared text into any program.",
        (L"Copyright \u00A9 " + values.year + L" Harrowind. All rights reserved.").GetString()};
    EXPECT_EQ(seen.texts, expectedTexts);
    std::vector<std::pair<std::wstring, std::wstring>> expectedLinks = {
        {L"Verbantine home page", L"https://www.harrowind.example/verbantine/"},
        {L"Send feedback",
         (L"https://www.harrowind.example/verbantine/feedback/?ver=" + values.version).GetString()},
        {L"Close this window", L"app:close"}};
    EXPECT_EQ(seen.links, expectedLinks);
    EXPECT_TRUE(seen.picture) << "the logo comes from the bitmap resource";
    EXPECT_TRUE(seen.focusInside) << "Esc reaches the box";
    EXPECT_GT(seen.window.right - seen.window.left, 400);
}

// The first link must reach the recording handler and leave the box open, so that the third can
// still be activated. Exactly one recorded address proves that the close link is handled inside
// the box and is not passed to the shell.
TEST_F(AboutBoxTest, TheCloseLinkEndsTheBoxAndTheWebLinksGoToTheShell) {
    INT_PTR result = Run([](CAbout& about) {
        std::vector<CLinkLabel*> links = about.HtmlWindow().FallbackView()->Links();
        ASSERT_EQ(links.size(), 3u);
        links[0]->Activate();
        links[2]->Activate();
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(s_opened.size(), 1u);
    EXPECT_STREQ(s_opened[0], L"https://www.harrowind.example/verbantine/");
}

TEST_F(AboutBoxTest, EnterOnTheFocusedCloseLinkEndsTheBox) {
    INT_PTR result = Run([](CAbout& about) {
        HWND focus = ::GetFocus();
        std::vector<CLinkLabel*> links = about.HtmlWindow().FallbackView()->Links();
        // The close link is the last of the labels, so this also checks that the initial focus
        // does not simply go to the first one.
        EXPECT_EQ(focus, links.back()->m_hWnd) << "the close link has the focus";
        ::PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    // An empty list shows that Enter activated the focused link and none of the web links.
    EXPECT_TRUE(s_opened.empty());
}

} // namespace

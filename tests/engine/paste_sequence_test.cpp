// The steps of the paste sequence that need no dialog: the segment walk, the clipboard writes
// of a segment and of a copy, and the choice of the target window.
#include "engine/cf_html.h"
#include "engine/clipboard.h"
#include "engine/paste_sequence.h"
#include "paste_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using pastetest::UnicodeBytes;

// The calls that a walk over the segments made, as text.
std::vector<std::wstring> WalkSegments(const CString& text, int failAtSegment = -1) {
    std::vector<std::wstring> calls;
    // Index of the next segment, from zero. The default failAtSegment of -1 matches none, so no
    // write fails.
    int segments = 0;
    SegmentPasteActions actions;
    actions.pasteSegment = [&](const CString& segment) {
        // The index is compared before it is raised: with failAtSegment 1 the first segment
        // succeeds and the second returns false, which stands for a clipboard that could not be
        // written.
        if (segments++ == failAtSegment) {
            calls.push_back(L"fail:" + segment.str());
            return false;
        }
        calls.push_back(L"paste:" + segment.str());
        return true;
    };
    actions.runMacro = [&](const CString& macro) { calls.push_back(L"run:" + macro.str()); };
    actions.afterStep = [&] { calls.push_back(L"pump"); };
    // The actions hold references to the locals above; that works because the walk has made its
    // calls by the time it returns.
    PasteTextSegments(text, actions);
    return calls;
}

TEST(PasteTextSegmentsTest, PastesSegmentsAndRunsMacrosInOrder) {
    struct Case {
        const wchar_t* text;
        // Expected calls in order. A macro reaches runMacro without its closing parenthesis, so
        // %Control(TAB)% is recorded as "run:Control(TAB".
        std::vector<std::wstring> calls;
    } cases[] = {
        {L"", {}},
        {L"plain text", {L"paste:plain text", L"pump"}},
        {L"one%Control(TAB)%two",
         {L"paste:one", L"run:Control(TAB", L"pump", L"paste:two", L"pump"}},
        // No empty segment before, between or after macros; they still run in order.
        {L"%Print(a)%%control(enter)%", {L"run:Print(a", L"pump", L"run:control(enter", L"pump"}},
        {L"100% sure%Open(x)%", {L"paste:100% sure", L"run:Open(x", L"pump"}},
    };
    // In the last case the percent sign after 100 begins no macro, so "100% sure" remains one
    // segment and only Open is run.
    for (const Case& c : cases)
        EXPECT_EQ(WalkSegments(c.text), c.calls) << c.text;
}

TEST(PasteTextSegmentsTest, ClipboardFailureDropsTheSegmentAndEverythingAfterIt) {
    // The list ends at the failure: "b" is segment 1, and after it comes no pump, no Control macro
    // and no "c".
    const std::vector<std::wstring> expected = {L"paste:a", L"run:Print(x", L"pump", L"fail:b"};
    EXPECT_EQ(WalkSegments(L"a%Print(x)%b%Control(TAB)%c", 1), expected);
}

TEST(TextUsesSavedClipboardTest, OnlyTheMacroWithoutNumberInAnyCase) {
    EXPECT_TRUE(TextUsesSavedClipboard(L"%Clip()%"));
    EXPECT_TRUE(TextUsesSavedClipboard(L"before %cLiP()% after"));
    // With a number the macro does not mean the saved clipboard, so a paste need not save it for
    // this text.
    EXPECT_FALSE(TextUsesSavedClipboard(L"%Clip(1)%"));
    EXPECT_FALSE(TextUsesSavedClipboard(L"%ClipAsPlainText()%"));
    // Without the percent signs it is ordinary text.
    EXPECT_FALSE(TextUsesSavedClipboard(L"Clip()"));
}

class SegmentClipboardTest : public cliptest::ClipboardTest {};

TEST_F(SegmentClipboardTest, PasteWritesTheIgnoreFormatFirstAndACopyAfterTheData) {
    const UINT ignore = RegisterClipboardFormatW(L"Clipboard Viewer Ignore");
    // The second argument asks for the ignore format; the last write of this test passes false and
    // must leave it out.
    ASSERT_TRUE(PutPasteSegmentOnClipboard(L"segment", true));
    std::vector<UINT> formats = cliptest::Formats();
    // At least two, not exactly two, because Windows offers further text formats of its own beside
    // CF_UNICODETEXT. The size must be known before the elements are read.
    ASSERT_GE(formats.size(), 2u);
    EXPECT_EQ(formats[0], ignore);
    EXPECT_EQ(formats[1], static_cast<UINT>(CF_UNICODETEXT));
    std::string bytes;
    ASSERT_TRUE(cliptest::Read(CF_UNICODETEXT, bytes));
    EXPECT_EQ(bytes, UnicodeBytes(L"segment"));

    ASSERT_TRUE(PutCopyTextOnClipboard(L"copy", true));
    formats = cliptest::Formats();
    ASSERT_GE(formats.size(), 2u);
    EXPECT_EQ(formats[0], static_cast<UINT>(CF_UNICODETEXT));
    // Searched for instead of expected at index 1, since formats added by Windows may be listed
    // too.
    EXPECT_NE(std::find(formats.begin(), formats.end(), ignore), formats.end());
    ASSERT_TRUE(cliptest::Read(CF_UNICODETEXT, bytes));
    EXPECT_EQ(bytes, UnicodeBytes(L"copy"));

    // The clipboard still holds the ignore format of the copy before, so its absence afterwards
    // also shows that the write replaced the old contents.
    ASSERT_TRUE(PutPasteSegmentOnClipboard(L"no ignore", false));
    formats = cliptest::Formats();
    EXPECT_EQ(std::find(formats.begin(), formats.end(), ignore), formats.end());
}

TEST_F(SegmentClipboardTest, HtmlItemTextGoesAsHtmlFormatAlone) {
    const UINT ignore = RegisterClipboardFormatW(L"Clipboard Viewer Ignore");
    const CString fragment = L"<b>bold</b> \x00E4";
    // The marker stands on a line of its own before the fragment and only selects the format; the
    // bytes expected below wrap the fragment without it.
    const CString item = CString(PasteAsHtmlMarker) + L"\r\n" + fragment;
    for (bool copy : {false, true}) {
        ASSERT_TRUE(copy ? PutCopyTextOnClipboard(item, true)
                         : PutPasteSegmentOnClipboard(item, true));
        const std::vector<UINT> formats = cliptest::Formats();
        // The same two formats in opposite order: a copy puts the data first, a paste segment the
        // ignore format. The lists are compared whole, so a text format beside them would fail.
        const std::vector<UINT> expected =
            copy ? std::vector<UINT>{g_cfHtml, ignore} : std::vector<UINT>{ignore, g_cfHtml};
        EXPECT_EQ(formats, expected) << "copy " << copy;
        std::string bytes;
        ASSERT_TRUE(cliptest::Read(g_cfHtml, bytes));
        EXPECT_EQ(bytes, WrapFragmentAsCfHtml(fragment));
    }
}

// A top-level window at a known place with a child, and a second top-level window.
class TargetWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The top-level windows are created without WS_VISIBLE, so the test shows nothing on the
        // screen.
        m_top = CreateWindowExW(0, L"STATIC", L"top", WS_POPUP, 200, 150, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
        m_child = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 30, 40, 100, 20, m_top,
                                  nullptr, nullptr, nullptr);
        m_other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 10, 10, 50, 50, nullptr,
                                  nullptr, nullptr, nullptr);
        m_taskbar = CreateWindowExW(0, L"STATIC", L"taskbar", WS_POPUP, 0, 900, 800, 30, nullptr,
                                    nullptr, nullptr, nullptr);
        m_taskbarChild = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD, 0, 0, 20, 20, m_taskbar,
                                         nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_top && m_child && m_other && m_taskbar && m_taskbarChild);
    }
    void TearDown() override {
        // Destroying a window destroys its children too, so m_child and m_taskbarChild need no
        // call of their own.
        DestroyWindow(m_top);
        DestroyWindow(m_other);
        DestroyWindow(m_taskbar);
    }

    // Builds by hand what GetGUIThreadInfo would report. The caret rectangle is in client
    // coordinates of the window that owns it, with its left top corner at 5, 7.
    GUITHREADINFO Info(HWND active, HWND focus, HWND caret) const {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        info.hwndActive = active;
        info.hwndFocus = focus;
        info.hwndCaret = caret;
        info.rcCaret = RECT{5, 7, 6, 20};
        return info;
    }

    HWND m_top = nullptr, m_child = nullptr, m_other = nullptr;
    HWND m_taskbar = nullptr, m_taskbarChild = nullptr;
};

TEST_F(TargetWindowTest, ActiveWindowOrCaretWindowWithCaretInScreenCoordinates) {
    POINT childOrigin = {0, 0};
    ClientToScreen(m_child, &childOrigin);
    POINT topOrigin = {0, 0};
    ClientToScreen(m_top, &topOrigin);

    HWND target = nullptr;
    // A start value unlike the expected results, so a caret that was not set would be noticed.
    POINT caret = {100, 100};
    // Outside caret mode the active window is the target, yet the caret is still measured from the
    // window that holds it. The child lies at 30, 40 in a parent at 200, 150, so 5, 7 becomes 235,
    // 197 on the screen.
    ASSERT_TRUE(ChooseTargetWindow(Info(m_top, m_child, m_child), false, m_taskbar, m_other, target,
                                   caret));
    EXPECT_EQ(target, m_top);
    EXPECT_EQ(caret.x, childOrigin.x + 5);
    EXPECT_EQ(caret.y, childOrigin.y + 7);

    // Caret mode: the caret window, else the focus window, which also places the caret.
    ASSERT_TRUE(
        ChooseTargetWindow(Info(m_top, m_child, m_child), true, m_taskbar, m_other, target, caret));
    EXPECT_EQ(target, m_child);
    ASSERT_TRUE(
        ChooseTargetWindow(Info(m_child, m_top, nullptr), true, m_taskbar, m_other, target, caret));
    // The active window is m_child in this call, so m_top can only have come from the focus.
    EXPECT_EQ(target, m_top);
    EXPECT_EQ(caret.x, topOrigin.x + 5);
    EXPECT_EQ(caret.y, topOrigin.y + 7);
}

TEST_F(TargetWindowTest, TaskbarDialogAndTheirChildrenAreNeverRecorded) {
    struct Case {
        HWND active;
        HWND caret;
        bool caretMode;
    } cases[] = {
        {m_taskbar, nullptr, false},
        {m_taskbarChild, nullptr, false},
        {m_top, nullptr, false},  // the dialog
        {m_other, m_child, true}, // a child of the dialog has the caret
    };
    for (const Case& c : cases) {
        HWND target = m_other;
        POINT caret = {100, 100};
        // Here m_top plays the dialog. In the last case the active window m_other would be
        // acceptable, but in caret mode the window with the caret decides, and that is a child of
        // m_top.
        EXPECT_FALSE(ChooseTargetWindow(Info(c.active, c.caret, c.caret), c.caretMode, m_taskbar,
                                        m_top, target, caret));
        EXPECT_EQ(target, m_other) << "the previous target stays";
        EXPECT_EQ(caret.x, 100);
        EXPECT_EQ(caret.y, 100);
    }
}

} // namespace

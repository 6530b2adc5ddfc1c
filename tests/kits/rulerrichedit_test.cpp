#include "kits/rulerrichedit.h"
#include "shell/seldlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

// Failure messages show the text, not its address.
static void PrintTo(const CString& text, std::ostream* out) {
    *out << '"' << text.ToUtf8() << '"';
}

namespace {

// A hidden top-level window holding controls under test.
class RichEditTest : public testing::Test {
protected:
    // The parent comes first because the control is created as its child. A failed step ends the
    // setup, and Google Test then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, L"rich edit test", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                      300, nullptr, nullptr));
        ASSERT_TRUE(MakeControl(m_edit, 32827));
    }

    BOOL MakeControl(CRulerRichEditCtrl& control, UINT id) {
        const RECT rect = {0, 0, 300, 200};
        return control.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, &m_parent, id);
    }

    // Puts plain text into the control, as a caller does through its window text.
    static void SetPlain(CRulerRichEditCtrl& control, const wchar_t* text) {
        control.SetWindowText(text);
    }

    // Declared before the control, so the control object is destroyed first and the parent object
    // after it.
    CWnd m_parent;
    CRulerRichEditCtrl m_edit;
};

// Opens the RTF group without closing it, so each body appended to it must end with "}". The last
// space only ends the control word \fs20 and is not part of the text.
const wchar_t kHeader[] =
    L"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}\\f0\\fs20 ";

// The text makes two trips: from the case into m_edit, then as RTF written by m_edit into a second
// control. A character lost while writing the RTF shows up in the second comparison, one lost
// while reading it already in the first.
TEST_F(RichEditTest, RtfRoundTripKeepsNonAsciiTextExactly) {
    struct Case {
        const wchar_t* body; // RTF body after the header
        const wchar_t* plain;
    } cases[] = {
        // Characters written as \u escapes, as the control itself writes them.
        {L"Gr\\u252?\\u223?e aus K\\u246?ln\\par \\u196?rger}",
         L"Gr\u00fc\u00dfe aus K\u00f6ln\r\n\u00c4rger"},
        {L"\\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090?, \\u1084?\\u1080?\\u1088?}",
         L"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440"},
        {L"\\u26085?\\u26412?\\u-30050?\\u12486?\\u12461?\\u12473?\\u12488?}",
         L"\u65e5\u672c\u8a9e\u30c6\u30ad\u30b9\u30c8"},
        // The same characters raw in the string: they go in as escapes too.
        {L"Gr\u00fc\u00dfe \u043c\u0438\u0440 \u8a9e\\par\\par zwei}",
         L"Gr\u00fc\u00dfe \u043c\u0438\u0440 \u8a9e\r\n\r\nzwei"},
        // A character outside the BMP (a surrogate pair).
        {L"a\U0001F600b}", L"a\U0001F600b"},
        // Codepage escapes of the RTF's own code page.
        {L"\\'e4\\'f6\\'fc}", L"\u00e4\u00f6\u00fc"},
    };
    CRulerRichEditCtrl copy;
    ASSERT_TRUE(MakeControl(copy, 101));
    for (const Case& c : cases) {
        m_edit.SetRtfText(CString(kHeader) + c.body);
        EXPECT_EQ(m_edit.GetPlainText(), c.plain) << c.body;
        EXPECT_EQ(m_edit.GetWindowText(), c.plain) << "the outer window's text is the plain text";

        const CString rtf = m_edit.GetRtfText();
        ASSERT_EQ(rtf.Left(5), L"{\\rtf") << c.body;
        copy.SetRtfText(rtf);
        EXPECT_EQ(copy.GetPlainText(), c.plain) << rtf.GetString();
    }
}

TEST_F(RichEditTest, SetRtfTextReplacesTheWholeContentAndTakesPlainTextAsText) {
    SetPlain(m_edit, L"old content that must go");
    m_edit.SetRtfText(CString(kHeader) + L"new}");
    EXPECT_EQ(m_edit.GetPlainText(), L"new");

    // Without the RTF opening the string is taken literally, and its CR LF comes back as a line
    // break.
    m_edit.SetRtfText(L"K\u00f6ln\r\nzwei");
    EXPECT_EQ(m_edit.GetPlainText(), L"K\u00f6ln\r\nzwei");

    // The empty string clears the control; the text of the step before must not stay.
    m_edit.SetRtfText(L"");
    EXPECT_EQ(m_edit.GetPlainText(), L"");
}

// Windows cuts a streamed text at the control's limit (Wine does not): a whole text set raises
// the limit to hold it, and a short one leaves the limit as it was.
TEST_F(RichEditTest, SetRtfTextRaisesTheLimitToHoldTheWholeText) {
    CRichEditCtrl& inner = m_edit.GetRichEditCtrl();
    const std::wstring words(5000, L'w');
    const struct {
        CString text;
        int plainLength;
    } cases[] = {
        {CString(kHeader) + words.c_str() + L"}", 5000},
        {CString(words.c_str()), 5000},
        {CString(kHeader) + L"short}", 5},
    };
    for (const auto& c : cases) {
        inner.LimitText(100);
        m_edit.SetRtfText(c.text);
        EXPECT_EQ(m_edit.GetPlainText().GetLength(), c.plainLength);
        EXPECT_GE(inner.GetLimitText(), std::max(c.plainLength, 100));
        if (c.plainLength < 100) {
            EXPECT_EQ(inner.GetLimitText(), 100);
        }
    }
}

TEST_F(RichEditTest, ReplaceSelectionRtfKeepsTheSurroundingText) {
    struct Case {
        // Character positions in "Hello World!". 6 to 11 covers "World", 0 to 12 the whole text,
        // and equal numbers only mark a place to insert at. In the bodies one space after a
        // control word is swallowed as its end, so "\b  und" with two spaces inserts " und" with
        // one.
        long start, end;
        const wchar_t* body;
        const wchar_t* result;
    } cases[] = {
        {6, 11, L"W\\u246?rld}", L"Hello W\u00f6rld!"},
        {5, 5, L"\\b  und\\b0  \\u1084?\\u1080?\\u1088?}", L"Hello und \u043c\u0438\u0440 World!"},
        {0, 0, L"Eins\\par Zwei }", L"Eins\r\nZwei Hello World!"},
        {0, 12, L"x}", L"x"},
    };
    for (const Case& c : cases) {
        // Each case starts from the same text, as the replacement before has changed it.
        SetPlain(m_edit, L"Hello World!");
        m_edit.GetRichEditCtrl().SetSel(c.start, c.end);
        m_edit.ReplaceSelectionRtf(CString(kHeader) + c.body);
        EXPECT_EQ(m_edit.GetPlainText(), c.result) << c.body;
    }
}

TEST_F(RichEditTest, RtfWithoutFinalMarkLeavesOutOnlyTheLastBreak) {
    struct Case {
        const wchar_t* content;
    } cases[] = {{L"Eins\r\nZwei"}, {L"Eins\r\n"}, {L"\u00c4rger \u043c\u0438\u0440"}, {L""}};
    CRulerRichEditCtrl target;
    ASSERT_TRUE(MakeControl(target, 101));
    for (const Case& c : cases) {
        SetPlain(m_edit, c.content);
        // A selection that is neither empty nor at the start shows whether the call puts it back.
        // In the case with empty content there is nothing to select, so 0 and 0 are expected
        // below.
        m_edit.GetRichEditCtrl().SetSel(1, 2);

        const std::string rtf = m_edit.GetRtfWithoutFinalMark();
        ASSERT_EQ(rtf.compare(0, 5, "{\\rtf"), 0) << rtf;
        long start = -1, end = -1;
        m_edit.GetRichEditCtrl().GetSel(start, end);
        EXPECT_EQ(start, c.content[0] ? 1 : 0) << "the selection stays";
        EXPECT_EQ(end, c.content[0] ? 2 : 0);

        // Inserted between two characters, it adds the content and no line break of its own.
        SetPlain(target, L"AB");
        target.GetRichEditCtrl().SetSel(1, 1);
        // Widening byte by byte keeps the RTF intact as long as it is plain ASCII, with other
        // characters written as escapes.
        target.ReplaceSelectionRtf(CString(std::wstring(rtf.begin(), rtf.end())));
        // With the content "Eins" CR LF the target must read "AEins", a break, then "B": the break
        // that belongs to the content stays, and no second one follows it.
        EXPECT_EQ(target.GetPlainText(), CString(L"A") + c.content + L"B") << rtf;
    }
}

TEST_F(RichEditTest, ReadOnlyBlocksTypingAndTypingSetsTheModifiedFlag) {
    SetPlain(m_edit, L"abc");
    // Cleared after the text is set, so that only the typing below can raise the flag.
    m_edit.SetModifiedFlag(false);
    CRichEditCtrl& inner = m_edit.GetRichEditCtrl();

    m_edit.SetReadOnly(true);
    EXPECT_TRUE(m_edit.IsReadOnly());
    // The caret goes to the end, where an accepted "x" would give "abcx". The messages go straight
    // to the inner window, so it needs no keyboard focus.
    inner.SetSel(3, 3);
    inner.SendMessage(WM_CHAR, L'x', 1);
    EXPECT_EQ(m_edit.GetPlainText(), L"abc");
    EXPECT_FALSE(m_edit.IsModified());

    m_edit.SetReadOnly(false);
    EXPECT_FALSE(m_edit.IsReadOnly());
    inner.SendMessage(WM_CHAR, L'x', 1);
    EXPECT_EQ(m_edit.GetPlainText(), L"abcx");
    EXPECT_TRUE(m_edit.IsModified());

    m_edit.SetModifiedFlag(false);
    EXPECT_FALSE(m_edit.IsModified());
    // The inner control keeps a modified flag of its own, which must be cleared together with the
    // outer one.
    EXPECT_EQ(inner.SendMessage(EM_GETMODIFY), 0);
}

// Copies the clipboard data of one format, or returns an empty string if the clipboard can't be
// opened or lacks the format. The handle stays the property of the clipboard, so it is locked and
// unlocked but not freed. GlobalSize may be larger than what was stored, so text can be followed
// by a null and further bytes; callers have to stop at the first null.
std::string ClipboardBytes(UINT format) {
    std::string bytes;
    if (!OpenClipboard(nullptr))
        return bytes;
    if (HANDLE data = GetClipboardData(format)) {
        if (const char* p = static_cast<const char*>(GlobalLock(data))) {
            bytes.assign(p, GlobalSize(data));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return bytes;
}

// CF_UNICODETEXT ends with a null character, which ends the string here too, whatever the size of
// the memory block.
CString ClipboardUnicodeText() {
    const std::string bytes = ClipboardBytes(CF_UNICODETEXT);
    return CString(reinterpret_cast<const wchar_t*>(bytes.data()));
}

TEST_F(RichEditTest, CutPutsRtfAndTextOnTheClipboard) {
    m_edit.SetRtfText(CString(kHeader) + L"Vor \\b fett K\\u246?ln\\b0  nach}");
    // In "Vor fett Köln nach" the positions 4 to 13 cover "fett Köln". The spaces on both sides
    // stay, hence the two spaces in the remaining text.
    m_edit.GetRichEditCtrl().SetSel(4, 13);
    m_edit.Cut();
    EXPECT_EQ(m_edit.GetPlainText(), L"Vor  nach");

    const std::string rtf = ClipboardBytes(RegisterClipboardFormatW(L"Rich Text Format"));
    ASSERT_EQ(rtf.compare(0, 5, "{\\rtf"), 0) << rtf;
    EXPECT_NE(rtf.find("\\b"), std::string::npos) << "the formatting goes with the text";
    EXPECT_EQ(ClipboardUnicodeText(), L"fett K\u00f6ln");

    // The clipboard's RTF brings the same text back.
    CRulerRichEditCtrl copy;
    ASSERT_TRUE(MakeControl(copy, 101));
    // Ends the RTF at its first null, because the copied block may be longer than the text in it.
    copy.SetRtfText(CString(std::wstring(rtf.begin(), rtf.begin() + strlen(rtf.c_str()))));
    EXPECT_EQ(copy.GetPlainText(), L"fett K\u00f6ln");
}

TEST_F(RichEditTest, SelectionFontSizeIsSetInPoints) {
    SetPlain(m_edit, L"some text");
    // The range 0 to -1 selects the whole text.
    m_edit.GetRichEditCtrl().SetSel(0, -1);
    m_edit.SetSelectionFontSize(12);
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    m_edit.GetRichEditCtrl().SendMessage(EM_GETCHARFORMAT, SCF_SELECTION,
                                         reinterpret_cast<LPARAM>(&format));
    // The mask bit is set only if the size is the same throughout the selection, so it also shows
    // that no part was left out.
    EXPECT_TRUE(format.dwMask & CFM_SIZE);
    // yHeight counts twips, 20 to a point: 12 points are 240. RTF counts half points, so the same
    // size appears there as \fs24.
    EXPECT_EQ(format.yHeight, 240);
    EXPECT_NE(m_edit.GetRtfText().Find(L"\\fs24"), -1);
}

TEST_F(RichEditTest, ToolbarAndRulerGiveTheirPlaceToTheText) {
    CRichEditCtrl& inner = m_edit.GetRichEditCtrl();
    // The inner window's rectangle in client coordinates of the outer one. It is measured anew on
    // each call, because showing or hiding a bar moves the inner window.
    auto innerRect = [&] {
        RECT rc;
        inner.GetWindowRect(&rc);
        m_edit.ScreenToClient(&rc);
        return rc;
    };
    RECT client;
    m_edit.GetClientRect(&client);
    EXPECT_TRUE(m_edit.IsToolbarVisible());
    EXPECT_TRUE(m_edit.IsRulerVisible());
    EXPECT_GT(innerRect().top, 0);

    m_edit.SetToolbarVisible(false);
    m_edit.SetRulerVisible(false);
    // With both bars hidden the text window must reach the top, bottom and right edges of the
    // client area.
    const RECT full = innerRect();
    EXPECT_EQ(full.top, 0);
    EXPECT_EQ(full.bottom, client.bottom);
    EXPECT_EQ(full.right, client.right);
    // The style bit is read directly. IsWindowVisible would report false in any case, as the
    // top-level parent is not shown.
    EXPECT_EQ(m_edit.GetToolbar().GetStyle() & WS_VISIBLE, 0u);

    // The ruler stays hidden here, so the toolbar alone must push the text down.
    m_edit.SetToolbarVisible(true);
    EXPECT_NE(m_edit.GetToolbar().GetStyle() & WS_VISIBLE, 0u);
    EXPECT_GT(innerRect().top, 0);
}

// Reduces the selection's effects to bold, italic and underline. Other bits, such as the one for
// the automatic color, would otherwise spoil the exact comparisons.
DWORD SelectionEffects(CRulerRichEditCtrl& control) {
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    control.GetRichEditCtrl().SendMessage(EM_GETCHARFORMAT, SCF_SELECTION,
                                          reinterpret_cast<LPARAM>(&format));
    return format.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE);
}

TEST_F(RichEditTest, ToolbarButtonsToggleTheSelectionsFormatUnlessReadOnly) {
    SetPlain(m_edit, L"plain words");
    m_edit.GetRichEditCtrl().SetSel(0, 5);
    // Sends what a toolbar sends to its parent on a click: the button id in the low word, the
    // notification code in the high word and the toolbar's handle in lParam.
    auto click = [&](UINT id) {
        m_edit.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(m_edit.GetToolbar().m_hWnd));
    };
    click(CRulerRichEditCtrl::IDB_BOLD);
    click(CRulerRichEditCtrl::IDB_UNDERLINE);
    EXPECT_EQ(SelectionEffects(m_edit), static_cast<DWORD>(CFE_BOLD | CFE_UNDERLINE));
    // The second click on bold takes away bold only; the underline set in between must survive.
    click(CRulerRichEditCtrl::IDB_BOLD);
    EXPECT_EQ(SelectionEffects(m_edit), static_cast<DWORD>(CFE_UNDERLINE));
    m_edit.SetReadOnly(true);
    click(CRulerRichEditCtrl::IDB_ITALIC);
    EXPECT_EQ(SelectionEffects(m_edit), static_cast<DWORD>(CFE_UNDERLINE));
    EXPECT_EQ(m_edit.GetPlainText(), L"plain words");
}

// Callers may treat the outer window like an edit control. The selection 0 to 5, "Hello", becomes
// "Bye", and the outer window must report the new length of nine characters as its own.
TEST_F(RichEditTest, OuterWindowPassesEditingMessagesToTheInnerWindow) {
    SetPlain(m_edit, L"Hello World");
    m_edit.SendMessage(EM_SETSEL, 0, 5);
    m_edit.SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"Bye"));
    EXPECT_EQ(m_edit.GetPlainText(), L"Bye World");
    EXPECT_EQ(m_edit.GetWindowTextLength(), 9);
}

TEST(HiddenRichEditTest, CreatedDisabledHiddenWithTheRaisedLimit) {
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"seldlg stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                nullptr, nullptr));
    CSelDlg dlg;
    // Borrows the handle of a plain window, so the dialog object works without a dialog template.
    // Two objects now hold the same handle, which is why Detach must run before they are
    // destroyed.
    dlg.Attach(window.m_hWnd);
    // Set before the control is created, since the raised text limit is a multiple worked out from
    // it.
    dlg.m_nRtfLimitCoefficient = 3;
    dlg.CreateHiddenRichEdit();

    CRulerRichEditCtrl& rich = dlg.m_richEdit;
    ASSERT_NE(rich.m_hWnd, nullptr);
    EXPECT_EQ(rich.GetParent(), window.m_hWnd);
    EXPECT_EQ(rich.GetDlgCtrlID(), 32828);
    EXPECT_EQ(::GetDlgItem(window.m_hWnd, 32828), rich.m_hWnd);
    const DWORD style = rich.GetStyle();
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_DISABLED);
    EXPECT_FALSE(style & WS_VISIBLE);
    RECT rc;
    rich.GetClientRect(&rc);
    EXPECT_EQ(rc.right, 1);
    EXPECT_EQ(rc.bottom, 1);
    EXPECT_FALSE(rich.IsToolbarVisible());
    EXPECT_FALSE(rich.IsRulerVisible());

    CRichEditCtrl& inner = rich.GetRichEditCtrl();
    // An untouched control tells the default limit of the system's rich edit library, so the test
    // needs no fixed number for it.
    CRichEditCtrl fresh;
    ASSERT_TRUE(fresh.Create(WS_CHILD | ES_MULTILINE, rc, &window, 5));
    const long defaultLimit = fresh.GetLimitText();
    EXPECT_EQ(inner.GetLimitText(), defaultLimit * 3);

    // A text longer than the default limit comes in and goes out whole.
    std::wstring line(99, L'\u00e4');
    std::wstring text;
    // Each round adds 101 characters, 99 letters and CR LF, until the text is more than 1000
    // characters over the default limit.
    while (static_cast<long>(text.size()) <= defaultLimit + 1000)
        text += line + L"\r\n";
    text += L"end";
    CString rtf = L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0 ";
    // Each CR LF pair becomes a single \par: CR is dropped and LF replaced. Turning both into \par
    // would double the line breaks and the length would not match.
    for (wchar_t ch : text)
        rtf += ch == L'\r' ? CString(L"") : ch == L'\n' ? CString(L"\\par ") : CString(ch);
    rtf += L"}";
    rich.SetRtfText(rtf);
    EXPECT_EQ(rich.GetPlainText().GetLength(), static_cast<int>(text.size()));
    // Compared inside EXPECT_TRUE, so that a failure doesn't print the two very long texts.
    EXPECT_TRUE(rich.GetPlainText() == CString(text));

    // The disabled, hidden control still cuts to the clipboard, as a paste needs it to.
    inner.SetSel(0, 5);
    rich.Cut();
    EXPECT_EQ(ClipboardUnicodeText(), CString(text.substr(0, 5)));
    // The five characters cut lie within the first line, so exactly five are missing and no line
    // break is touched.
    EXPECT_EQ(rich.GetPlainText().GetLength(), static_cast<int>(text.size()) - 5);

    dlg.Detach();
}

} // namespace

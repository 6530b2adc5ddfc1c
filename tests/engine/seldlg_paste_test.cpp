// Copy, drag data and the guards of the paste on a hidden selection dialog, against the real
// clipboard.
#include "engine/cf_html.h"
#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "paste_fixture.h"
#include "settings/globals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using pastetest::ClipboardHolder;
using pastetest::DialogCanceller;
using pastetest::FormatBytes;
using pastetest::UnicodeBytes;

// Exercises copies, drag data and pastes that must not happen, on a hidden selection dialog with
// the real clipboard. A copy is made with CopyItemToClipboard and read back from the clipboard;
// drag data is built by FillDataSource into a list and must leave the clipboard untouched. Several
// tests first put the user's formats there, so that an unwanted write shows as a loss. The
// dialog's busy flag and the globals for capture and restore are set directly by some tests to
// imitate a state, and then checked for changes. Text that is not on the clipboard reads as an
// empty string.
CString ClipboardText() {
    CString text;
    std::string bytes;
    if (cliptest::Read(CF_UNICODETEXT, bytes))
        text = TextOfUnicodeBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    return text;
}

bool HasFormat(UINT format) {
    const std::vector<UINT> formats = cliptest::Formats();
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

class SelDlgPasteTest : public pastetest::PasteDialogTest {
protected:
    void SetUp() override {
        PasteDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        Dlg().UpdateData(FALSE);
        // Windows gives the same number for the same format name throughout a session, so these
        // match the formats that the dialog writes under those names.
        m_ignore = RegisterClipboardFormatW(L"Clipboard Viewer Ignore");
        m_rtf = RegisterClipboardFormatW(L"Rich Text Format");
    }

    void ExpectIdle() {
        EXPECT_FALSE(Dlg().m_bBusy);
        EXPECT_FALSE(Dlg().m_bInPaste);
        EXPECT_TRUE(g_bClipCaptureArmed);
    }

    UINT m_ignore = 0;
    UINT m_rtf = 0;
};

TEST_F(SelDlgPasteTest, CopyOfPlainTextStringPutsTheFlattenedTextThenTheIgnoreFormat) {
    struct Case {
        const wchar_t* data;
        const wchar_t* text;
    } cases[] = {
        {L"plain \x00E4\x20AC", L"plain \x00E4\x20AC"},
        {L"a%Control(TAB)%b%Print(c\\))%%control(enter)%d%Control(F5)%", L"a\tbc)\r\nd"},
        {L"%Remark(gone)%kept", L"kept"},
    };
    // In the second case the keys become text: Tab gives \t, Print gives "c)" from its escaped
    // parenthesis, Enter gives a line break and F5 gives nothing. The result is "a", tab, "bc)",
    // line break, "d".
    for (const Case& c : cases) {
        HTREEITEM item = AddString(ItemType::TextString, c.data);
        for (bool asPlain : {false, true}) {
            // Emptied each time, so that a copy that wrote nothing cannot pass with the text of
            // the one before.
            cliptest::Empty();
            Dlg().CopyItemToClipboard(item, asPlain);
            std::string bytes;
            ASSERT_TRUE(cliptest::Read(CF_UNICODETEXT, bytes)) << c.data;
            EXPECT_EQ(bytes, UnicodeBytes(c.text)) << c.data;
            const std::vector<UINT> formats = cliptest::Formats();
            // front() on an empty vector is undefined, so the test has to stop here if there are
            // no formats.
            ASSERT_FALSE(formats.empty());
            EXPECT_EQ(formats.front(), static_cast<UINT>(CF_UNICODETEXT));
            EXPECT_TRUE(HasFormat(m_ignore));
            ExpectIdle();
        }
    }
    EXPECT_EQ(g_nInsertCount, 0) << "a copy is no insertion";
    EXPECT_EQ(g_hLastPastedItem, nullptr);
}

TEST_F(SelDlgPasteTest, CopyOfHtmlStringPutsOnlyHtmlFormat) {
    const CString html = CString(PasteAsHtmlMarker) + L"\r\n<i>x</i>%Control(TAB)%y";
    Dlg().CopyItemToClipboard(AddString(ItemType::TextString, html), false);
    const std::vector<UINT> expected = {g_cfHtml, m_ignore};
    EXPECT_EQ(cliptest::Formats(), expected);
    std::string bytes;
    ASSERT_TRUE(cliptest::Read(g_cfHtml, bytes));
    // The Tab macro is turned into a character before the fragment is wrapped, so the lengths in
    // the HTML header must fit the expanded text. These bytes end without a terminating zero,
    // unlike the drag data.
    EXPECT_EQ(bytes, WrapFragmentAsCfHtml(L"<i>x</i>\ty"));
}

TEST_F(SelDlgPasteTest, CopyThatGivesNoTextLeavesTheClipboardAlone) {
    PutUserClipboard();
    Dlg().CopyItemToClipboard(AddString(ItemType::TextString, L"%Control(F5)%%Open(x)%"), false);
    Dlg().CopyItemToClipboard(AddString(ItemType::RtfString, L"{\\rtf1\\ansi %Control(F5)%}"),
                              false);
    Dlg().CopyItemToClipboard(AddString(ItemType::RtfString, L""), false);
    // One check is enough for the three copies: had one of them written even an empty text, the
    // user's formats would be gone.
    ExpectUserClipboard("after copies of empty strings");
    ExpectIdle();
}

TEST_F(SelDlgPasteTest, CopyOfRtfStringPutsWhatTheControlCutsWithoutTheFinalMark) {
    const CString rtf = L"{\\rtf1\\ansi one {\\b two}%Control(TAB)%\\par three%Print(!)%}";
    for (bool asPlain : {false, true}) {
        cliptest::Empty();
        Dlg().CopyItemToClipboard(AddString(ItemType::RtfString, rtf), asPlain);
        // The macros and the paragraph are resolved in order: "one two", the tab, the line break
        // of \par, then "three" and the printed "!". No line break follows, since the final
        // paragraph mark is left out.
        EXPECT_EQ(ClipboardText().str(), L"one two\t\r\nthree!");
        // Holds in both passes: for an RTF string asPlain does not remove the rich format.
        EXPECT_TRUE(HasFormat(m_rtf));
        std::string bytes;
        ASSERT_TRUE(cliptest::Read(m_rtf, bytes));
        EXPECT_NE(bytes.find("\\b"), std::string::npos) << bytes;
        EXPECT_FALSE(HasFormat(m_ignore)) << "the control's own write carries no ignore format";
        ExpectIdle();
    }
}

TEST_F(SelDlgPasteTest, CopyOfHistoryEntryPutsItsFormatsOrOnlyItsText) {
    // The length 3 is given because the second byte is zero and would otherwise end the string.
    HTREEITEM item = AddHistoryEntry({{m_cfTest, std::string("\x05\x00\x06", 3)},
                                      {CF_UNICODETEXT, UnicodeBytes(L"history text")}});
    Dlg().CopyItemToClipboard(item, false);
    std::string bytes;
    ASSERT_TRUE(cliptest::Read(m_cfTest, bytes));
    EXPECT_EQ(bytes, std::string("\x05\x00\x06", 3));
    EXPECT_EQ(ClipboardText().str(), L"history text");
    EXPECT_TRUE(HasFormat(m_ignore));

    Dlg().CopyItemToClipboard(item, true);
    // The second copy replaces the first, and as plain text it brings only the text of the entry.
    EXPECT_FALSE(HasFormat(m_cfTest));
    EXPECT_EQ(ClipboardText().str(), L"history text");
    ExpectIdle();
    EXPECT_EQ(g_nClipInsertCount, 0);
}

TEST_F(SelDlgPasteTest, CancelledListPickInACopyLeavesClipboardAndDialogUsable) {
    PutUserClipboard();
    // Must exist before the copy, because the list macro opens a dialog that waits for an answer
    // inside CopyItemToClipboard.
    DialogCanceller canceller;
    Dlg().CopyItemToClipboard(AddString(ItemType::TextString, L"a%List(x\r\ny)%b"), false);
    ExpectUserClipboard("after the cancelled pick");
    ExpectIdle();
}

TEST_F(SelDlgPasteTest, CopyInsideAPasteLeavesThePastesStateAlone) {
    HTREEITEM item = AddString(ItemType::TextString, L"inner");
    // Imitates a running paste by hand. The copy must leave both flags as it found them; setting
    // them to their idle values would end the paste's protection halfway through.
    Dlg().m_bBusy = true;
    g_bClipCaptureArmed = false;
    Dlg().CopyItemToClipboard(item, false);
    EXPECT_EQ(ClipboardText().str(), L"inner");
    EXPECT_TRUE(Dlg().m_bBusy);
    EXPECT_FALSE(g_bClipCaptureArmed);
    // No paste is really running, so nothing else would clear the flag.
    Dlg().m_bBusy = false;
}

TEST_F(SelDlgPasteTest, CopySelectedCopiesOnlyASelectedString) {
    HTREEITEM folder = AddFolder();
    HTREEITEM item = AddString(ItemType::TextString, L"selected");
    cliptest::Empty();
    Dlg().CopySelected(false);
    EXPECT_TRUE(cliptest::Formats().empty()) << "nothing selected";
    Dlg().m_tree.SelectItem(folder);
    Dlg().CopySelected(false);
    EXPECT_TRUE(cliptest::Formats().empty()) << "a folder";
    Dlg().m_tree.SelectItem(item);
    // Goes through the dialog's copy command instead of CopySelected, with a string selected this
    // time.
    Dlg().OnCopy();
    EXPECT_EQ(ClipboardText().str(), L"selected");
}

TEST_F(SelDlgPasteTest, DragDataOfEveryKind) {
    const CString html = CString(PasteAsHtmlMarker) + L"\r\n<u>u</u>";
    struct Case {
        HTREEITEM item;
        std::vector<UINT> formats;
    } cases[] = {
        {AddString(ItemType::TextString, L"drag%Control(TAB)%me"), {CF_UNICODETEXT}},
        {AddString(ItemType::TextString, html), {g_cfHtml}},
        {AddString(ItemType::RtfString, L"{\\rtf1\\ansi r{\\b t}%Print(f)%}"),
         {m_rtf, CF_UNICODETEXT}},
        {AddHistoryEntry({{m_cfTest, "abc"}, {CF_UNICODETEXT, UnicodeBytes(L"h")}}),
         {m_cfTest, CF_UNICODETEXT}},
    };
    PutUserClipboard();
    // Set to the opposite of its idle value, so that code which arms the capture again would be
    // noticed at the end.
    g_bClipCaptureArmed = false;
    // One list serves all the calls. Each call has to replace its contents, or the formats of the
    // earlier items would add up.
    ClipboardEntryList data;
    for (const Case& c : cases) {
        ASSERT_TRUE(Dlg().FillDataSource(c.item, data));
        std::vector<UINT> formats;
        for (const auto& entry : data)
            formats.push_back(entry->format);
        EXPECT_EQ(formats, c.formats);
    }
    // The last one was the history entry: its bytes unchanged.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data[0]->data.get()), data[0]->size),
              "abc");

    ASSERT_TRUE(Dlg().FillDataSource(cases[0].item, data));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data[0]->data.get()), data[0]->size),
              UnicodeBytes(L"drag\tme"));
    ASSERT_TRUE(Dlg().FillDataSource(cases[1].item, data));
    const std::string cfHtml = WrapFragmentAsCfHtml(L"<u>u</u>");
    // One byte longer than the wrapped text, so that the terminating zero is compared too.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data[0]->data.get()), data[0]->size),
              std::string(cfHtml.c_str(), cfHtml.size() + 1))
        << "the drag data carries its zero";
    ASSERT_TRUE(Dlg().FillDataSource(cases[2].item, data));
    const std::string rtf(reinterpret_cast<const char*>(data[0]->data.get()), data[0]->size);
    EXPECT_EQ(rtf.back(), '\0');
    EXPECT_NE(rtf.find("\\b"), std::string::npos);
    // "r", the bold "t" and the printed "f" together give the plain text.
    EXPECT_EQ(TextOfUnicodeBytes(data[1]->data.get(), data[1]->size).str(), L"rtf");

    EXPECT_FALSE(Dlg().FillDataSource(AddFolder(), data));
    EXPECT_FALSE(Dlg().FillDataSource(nullptr, data));
    EXPECT_FALSE(Dlg().FillDataSource(AddString(ItemType::TextString, L"%Control(F1)%"), data));
    // The list still held the RTF item's data before the three refused calls, so a refusal must
    // also empty it.
    EXPECT_TRUE(data.empty());

    ExpectUserClipboard("after the drags");
    EXPECT_FALSE(g_bClipCaptureArmed) << "a drag leaves the capture as it was";
    EXPECT_EQ(g_nInsertCount, 0);
    EXPECT_EQ(g_nClipInsertCount, 0);
}

TEST_F(SelDlgPasteTest, DragOfAListMacroTakesALineWithoutAsking) {
    // No dialog is expected; the canceller counts any that appears and keeps it from blocking the
    // test.
    DialogCanceller canceller;
    ClipboardEntryList data;
    ASSERT_TRUE(
        Dlg().FillDataSource(AddString(ItemType::TextString, L"[%List(one\r\ntwo)%]"), data));
    const CString text = TextOfUnicodeBytes(data[0]->data.get(), data[0]->size);
    // Which line is taken is not fixed, so either one is accepted.
    EXPECT_TRUE(text == L"[one]" || text == L"[two]") << text.GetString();
    EXPECT_EQ(canceller.Cancelled(), 0) << "no dialog";
}

TEST_F(SelDlgPasteTest, FailedSaveAbandonsThePasteAndLeavesTheClipboardAsItWas) {
    PutUserClipboard();
    HTREEITEM item = AddString(ItemType::TextString, L"never pasted");
    {
        // While another thread has the clipboard open this one cannot open it, so the save at the
        // start of the paste fails. The block releases it before the contents are checked.
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holding());
        Dlg().PasteItem(item, false);
    }
    ExpectUserClipboard("after the abandoned paste");
    // An abandoned paste leaves no trace: it is not counted, not remembered as the last item and
    // keeps no snapshot.
    EXPECT_EQ(g_nInsertCount, 0);
    EXPECT_EQ(g_hLastPastedItem, nullptr);
    EXPECT_TRUE(Dlg().m_clipSnapshot.IsEmpty());
    ExpectIdle();
}

TEST_F(SelDlgPasteTest, ItemsWithNothingToPasteLeaveTheClipboardAlone) {
    // An excluded format is never saved, so a paste that rewrote the clipboard would lose it.
    const UINT excluded = RegisterClipboardFormatW(L"Ole Private Data");
    std::vector<FormatBytes> formats = UserClipboard();
    formats.push_back({excluded, "private"});
    ASSERT_TRUE(cliptest::Put(formats));
    Dlg().PasteItem(AddFolder(), false);
    Dlg().PasteItem(nullptr, false);
    std::string bytes;
    EXPECT_TRUE(cliptest::Read(excluded, bytes));
    // The bytes could only survive if the clipboard was never emptied; saving and restoring would
    // have brought back the other formats without this one.
    EXPECT_EQ(bytes, "private");
    ExpectUserClipboard("after pasting a folder");
    EXPECT_EQ(g_hLastPastedItem, nullptr);
}

TEST_F(SelDlgPasteTest, ClipMacroSavesTheClipboardOnlyWhenRestoreIsOffAndTheSaveWorked) {
    PutUserClipboard();
    g_bRestoreClipboard = false;
    // A macro with a number does not use the saved clipboard, so no restore is requested although
    // restoring is off.
    Dlg().PrepareClipMacro(L"x%Clip(2)%y");
    EXPECT_FALSE(Dlg().m_bRestoreAfterPaste);
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holding());
        // The holder makes the save fail. Requesting a restore now would later replace the user's
        // clipboard with nothing.
        Dlg().PrepareClipMacro(L"x%clip()%y");
        EXPECT_FALSE(Dlg().m_bRestoreAfterPaste) << "an empty snapshot must not be put back";
    }
    Dlg().PrepareClipMacro(L"x%clip()%y");
    EXPECT_TRUE(Dlg().m_bRestoreAfterPaste);
    CString saved;
    EXPECT_TRUE(Dlg().m_clipSnapshot.GetText(saved));
    EXPECT_EQ(saved.str(), L"the user's own text \x00E4\x20AC");

    // Undone by hand, since the flag and snapshot of the successful call would otherwise hide what
    // the next one does.
    Dlg().m_bRestoreAfterPaste = false;
    Dlg().m_clipSnapshot.Clear();
    g_bRestoreClipboard = true;
    Dlg().PrepareClipMacro(L"%Clip()%");
    EXPECT_FALSE(Dlg().m_bRestoreAfterPaste) << "the paste has saved it already";
    // PrepareClipMacro took no snapshot of its own here; with restoring on it relies on the one
    // that the paste takes.
    EXPECT_TRUE(Dlg().m_clipSnapshot.IsEmpty());
}

} // namespace

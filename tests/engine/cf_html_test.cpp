// CF_HTML written and read against hand-made data with real offsets, and HTML item texts.
#include "clipboard_test_util.h"

#include "engine/cf_html.h"
#include "engine/clipboard.h"

#include <climits>

using cliptest::ClipboardTest;

namespace {

// Checks the conversion between item text and CF_HTML in both directions, against byte strings
// whose offsets were counted by hand. Item text is wide and holds marker lines that open named
// sections; CF_HTML is UTF-8 with a header of byte offsets into itself. The writing tests compare
// the builders' whole output, and the parsing tests try header numbers and slices alone. The
// clipboard tests put raw bytes, read them as item text and, in the round trips, write that text
// back, for which the test itself opens and empties the clipboard first.
const wchar_t kM[] = L"*******VERBANTINE_START_HTML_SECTION_MARKER:";

// GetHtmlSection counts the leading line break to the section before. A section that another one
// follows therefore reads back two characters longer than its text, and the last section does not.
CString Line(const wchar_t* name) {
    return CString(L"\r\n") + kM + L" " + name + L"\r\n";
}

// Item text in the order the reader writes it.
CString Sectioned(const wchar_t* body, const wchar_t* start, const wchar_t* end,
                  const wchar_t* additional) {
    // HTMLBody stands first and AdditionalHTMLHeader last, so the body picks up the line break of
    // the next marker line and the header picks up none.
    return Line(L"HTMLBody") + body + Line(L"StartHTML") + start + Line(L"EndHTML") + end +
           Line(L"AdditionalHTMLHeader") + additional;
}

// CF_HTML as a browser writes it: eight-digit offsets, no selection lines, an additional header
// line. StartHTML 133, EndHTML 231, StartFragment 169, EndFragment 195.
const std::string kForeign = "Version:0.9\r\n"
                             "StartHTML:00000133\r\n"
                             "EndHTML:00000231\r\n"
                             "StartFragment:00000169\r\n"
                             "EndFragment:00000195\r\n"
                             "SourceURL:https://example.com/page\r\n"
                             "<html>\r\n<body>\r\n<!--StartFragment-->"
                             "<p>Hello <b>\xe4\xb8\x96\xe7\x95\x8c</b></p>"
                             "<!--EndFragment-->\r\n</body>\r\n</html>";
// The two Chinese characters are six bytes in kForeign: 12 + 6 + 8 gives the 26 bytes between
// offsets 169 and 195, while this text has 22 characters.
const wchar_t kForeignFragment[] = L"<p>Hello <b>\x4e16\x754c</b></p>";

// Changes the first occurrence only. A miss is reported and leaves the data as it was. EXPECT is
// used here because ASSERT needs a function that returns void.
std::string Replaced(std::string data, const std::string& what, const std::string& with) {
    const size_t at = data.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos)
        data.replace(at, what.size(), with);
    return data;
}

void PutHtml(const std::string& data) {
    // A failed ASSERT ends only this helper; the calling test runs on with whatever the clipboard
    // holds.
    ASSERT_TRUE(cliptest::Put({{g_cfHtml, data}}));
}

std::string ReadHtml() {
    std::string data;
    EXPECT_TRUE(cliptest::Read(g_cfHtml, data));
    return data;
}

} // namespace

TEST(CfHtmlMarkers, TextsAndLengths) {
    EXPECT_EQ(CString(PasteAsHtmlMarker),
              L"**********VERBANTINE_MARKER_PASTE_THIS_ITEM_AS_HTML**********");
    EXPECT_EQ(CString(PasteAsHtmlMarker).GetLength(), 61);
    // The section marker ends with its colon, so Line has to add the space before the name.
    EXPECT_EQ(CString(HtmlSectionMarker), kM);
    EXPECT_EQ(CString(HtmlSectionMarker).GetLength(), 44);
    EXPECT_TRUE(IsHtmlItemText(CString(PasteAsHtmlMarker) + L"\r\n<b>x</b>"));
    EXPECT_TRUE(IsHtmlItemText(PasteAsHtmlMarker));
    // The match needs all 61 characters at position 0: one asterisk less fails, and so does a
    // single space in front.
    EXPECT_FALSE(IsHtmlItemText(CString(PasteAsHtmlMarker).Left(60)));
    EXPECT_FALSE(IsHtmlItemText(CString(L" ") + PasteAsHtmlMarker));
}

TEST(CfHtmlWrite, SectionedFormHasTheOffsetsOfItsUtf8Bytes) {
    // Sections in another order than the reader writes them; every one but the last ends with
    // the line break that begins the next section line.
    const CString text = Line(L"AdditionalHTMLHeader") + L"SourceURL:http://example.org/" +
                         Line(L"StartHTML") + L"<html><body>" + Line(L"EndHTML") +
                         L"</body></html>" + Line(L"HTMLBody") +
                         L"<b>Gr\x00fc\x00df"
                         L"e</b>";
    const std::string expected = "Version:1.0\r\n"
                                 "StartHTML:0000000188\r\n"
                                 "EndHTML:0000000270\r\n"
                                 "StartFragment:0000000222\r\n"
                                 "EndFragment:0000000236\r\n"
                                 "StartSelection:0000000222\r\n"
                                 "EndSelection:0000000236\r\n"
                                 "SourceURL:http://example.org/\r\n"
                                 "<html><body>\r\n"
                                 "<!--StartFragment--><b>Gr\xc3\xbc\xc3\x9f"
                                 "e</b><!--EndFragment-->"
                                 "</body></html>\r\n";
    const std::string data = BuildCfHtml(text);
    EXPECT_EQ(data, expected);
    EXPECT_EQ(data.size(), 270u);
    // StartFragment is the byte right after the start comment and EndFragment the first byte of
    // the end comment, so both comments lie outside the fragment.
    EXPECT_EQ(data.substr(222 - 20, 20), "<!--StartFragment-->");
    EXPECT_EQ(data.substr(236, 18), "<!--EndFragment-->");
    // The text has an HTMLBody section, so this takes the sectioned way and drops no characters
    // from the front.
    EXPECT_EQ(CfHtmlOfHtmlPart(text), expected);
}

TEST(CfHtmlWrite, MissingSectionsCountAsEmpty) {
    const std::string data = BuildCfHtml(Line(L"HTMLBody") + L"x");
    // With the other sections empty the start comment follows the 157-byte header at once: 157 +
    // 20 = 177, one byte of body makes 178, and the end comment ends at 196.
    EXPECT_EQ(data, "Version:1.0\r\n"
                    "StartHTML:0000000157\r\n"
                    "EndHTML:0000000196\r\n"
                    "StartFragment:0000000177\r\n"
                    "EndFragment:0000000178\r\n"
                    "StartSelection:0000000177\r\n"
                    "EndSelection:0000000178\r\n"
                    "<!--StartFragment-->x<!--EndFragment-->");
}

TEST(CfHtmlWrite, BareFragmentDropsItsFirstTwoCharacters) {
    // The wrapper supplies the tags around the fragment: 157 + 12 + 20 = 189. The euro sign is
    // three bytes, so the fragment has 10 and ends at 199; the end comment and the closing tags,
    // 18 bytes each, lead to 235.
    const std::string expected = "Version:1.0\r\n"
                                 "StartHTML:0000000157\r\n"
                                 "EndHTML:0000000235\r\n"
                                 "StartFragment:0000000189\r\n"
                                 "EndFragment:0000000199\r\n"
                                 "StartSelection:0000000189\r\n"
                                 "EndSelection:0000000199\r\n"
                                 "<html><body><!--StartFragment--><i>\xe2\x82\xac</i>"
                                 "<!--EndFragment-->\r\n</body>\r\n</html>";
    EXPECT_EQ(WrapFragmentAsCfHtml(L"<i>\x20ac</i>"), expected);
    // The two characters dropped are the line break that ends the marker line of an item.
    EXPECT_EQ(CfHtmlOfHtmlPart(L"\r\n<i>\x20ac</i>"), expected);
    // Sections without a body section are a bare fragment too.
    const CString noBody = Line(L"StartHTML") + L"<html>";
    // Mid(2) takes off the line break that Line puts in front. The rest of the marker line stays
    // in the fragment as ordinary text.
    EXPECT_EQ(CfHtmlOfHtmlPart(noBody), WrapFragmentAsCfHtml(noBody.Mid(2)));
    // An empty fragment still gets the whole frame: 32 bytes are the opening tags with the start
    // comment, 36 the end comment with the closing tags.
    EXPECT_EQ(WrapFragmentAsCfHtml(L"").size(), 157u + 32u + 36u);
}

TEST(CfHtmlSections, LookUpByName) {
    // The text before the first marker line belongs to no section and must not turn up in a
    // result.
    const CString text = CString(L"prefix") + Line(L"StartHTML") + L"<s>" + Line(L"HTMLBody") +
                         L"\x00e9\x4e2d" + Line(L"EndHTML") + L"</s>";
    struct Case {
        const wchar_t* name;
        const wchar_t* content;
        int bytes;
    };
    // The count is in UTF-8 bytes, not characters: 2 for the accented letter, 3 for the Chinese
    // one and 2 for the line break make 7. A name that is missing, or that differs only in case,
    // gives empty text and 0.
    const Case cases[] = {
        {L"StartHTML", L"<s>\r\n", 5}, {L"HTMLBody", L"\x00e9\x4e2d\r\n", 7},
        {L"EndHTML", L"</s>", 4},      {L"AdditionalHTMLHeader", L"", 0},
        {L"htmlbody", L"", 0},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a lookup that leaves it unset is noticed.
        int bytes = -1;
        EXPECT_EQ(GetHtmlSection(text, c.name, bytes), c.content) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
    }
}

TEST(CfHtmlRead, ParseHeaderNumber) {
    struct Case {
        const char* data;
        const char* key;
        int number;
        int endPos;
    };
    // The end position is the index behind the last character taken: 13 bytes of version line, 10
    // of key and 10 digits give 33. A missing key gives -1 for both results. A key without digits
    // gives -1 but a position right behind the key, and a blank is not skipped. A minus sign is
    // read with its number, hence 12. Too large a number becomes INT_MAX while its 14 digits are
    // still consumed, hence 24.
    const Case cases[] = {
        {"VERSION:1.0\r\nSTARTHTML:0000000157\r\n", "STARTHTML:", 157, 33},
        {"STARTHTML:42X", "STARTHTML:", 42, 12},
        {"ENDHTML:7", "STARTHTML:", -1, -1},
        {"STARTHTML:-1\r\n", "STARTHTML:", -1, 12},
        {"STARTHTML:\r\n", "STARTHTML:", -1, 10},
        {"STARTHTML: 12\r\n", "STARTHTML:", -1, 10},
        {"STARTHTML:99999999999999", "STARTHTML:", INT_MAX, 24},
        {"STARTFRAGMENT:5 ENDFRAGMENT:9", "ENDFRAGMENT:", 9, 29},
    };
    for (const Case& c : cases) {
        int endPos = -7;
        EXPECT_EQ(ParseHeaderNumber(c.data, c.key, endPos), c.number) << c.data;
        EXPECT_EQ(endPos, c.endPos) << c.data;
    }
}

TEST(CfHtmlRead, Utf8SliceIsClampedToTheData) {
    // The literal is split because a hex escape takes in all hex digits that follow, and "c" is
    // one.
    const std::string bytes = "ab\xc3\xa4"
                              "c";
    EXPECT_EQ(Utf8SliceToString(bytes, 0, 5), L"ab\x00e4"
                                              L"c");
    EXPECT_EQ(Utf8SliceToString(bytes, 2, 4), L"\x00e4");
    // Byte 3 is the second half of a two-byte letter; cut off from the first half it becomes
    // U+FFFD. The end is pulled back from 100 to 5.
    EXPECT_EQ(Utf8SliceToString(bytes, 3, 100), L"\xfffd"
                                                L"c");
    EXPECT_EQ(Utf8SliceToString(bytes, -5, 2), L"ab");
    // A reversed range counts as empty and must not turn into a negative length.
    EXPECT_EQ(Utf8SliceToString(bytes, 4, 2), L"");
    EXPECT_EQ(Utf8SliceToString(bytes, 2, 2), L"");
    EXPECT_EQ(Utf8SliceToString(bytes, 100, 200), L"");
    // The length is passed because the std::string would otherwise end at the zero. The text ends
    // there although the slice goes on to 5.
    EXPECT_EQ(Utf8SliceToString(std::string("ab\0cd", 5), 0, 5), L"ab");
}

TEST_F(ClipboardTest, ReadsForeignHtmlIntoSections) {
    // Guards the hand-counted offsets, so an edit that shifts kForeign fails here and not in the
    // reader's results.
    ASSERT_EQ(kForeign.size(), 231u);
    ASSERT_EQ(kForeign.substr(169 - 20, 20), "<!--StartFragment-->");
    ASSERT_EQ(kForeign.substr(195, 18), "<!--EndFragment-->");
    PutHtml(kForeign);
    // Neither fragment comment appears in a section: the start section ends 20 bytes before
    // StartFragment, at 149, and the end section begins 18 bytes after EndFragment, at 213.
    EXPECT_EQ(ClipboardHtmlToItemText(),
              Sectioned(kForeignFragment, L"<html>\r\n<body>\r\n", L"\r\n</body>\r\n</html>",
                        L"SourceURL:https://example.com/page\r\n"));
    EXPECT_EQ(GetClipboardHtmlFragment(), kForeignFragment);
}

TEST_F(ClipboardTest, ReadsTheAdditionalHeaderAfterTheSelectionLines) {
    // StartHTML 172, EndHTML 244, StartFragment 204, EndFragment 212; the additional header
    // begins with two line breaks, of which one goes.
    const std::string data = "Version:1.0\r\n"
                             "StartHTML:0000000172\r\n"
                             "EndHTML:0000000244\r\n"
                             "StartFragment:0000000204\r\n"
                             "EndFragment:0000000212\r\n"
                             "StartSelection:0000000204\r\n"
                             "EndSelection:0000000212\r\n"
                             "\r\nSourceURL:x\r\n"
                             "<html><body><!--StartFragment--><i>a</i><!--EndFragment-->"
                             "</body></html>";
    ASSERT_EQ(data.size(), 244u);
    // The zero makes the data 245 bytes long. EndHTML is 244, so the zero must not reach the end
    // section.
    PutHtml(data + std::string(1, '\0'));
    EXPECT_EQ(ClipboardHtmlToItemText(),
              Sectioned(L"<i>a</i>", L"<html><body>", L"</body></html>", L"\r\nSourceURL:x\r\n"));
}

TEST_F(ClipboardTest, ForeignOffsetsOutsideTheDataNeverReadBeyondIt) {
    struct Case {
        const char* name;
        std::string data;
        CString expected;
    };
    const CString start = L"<html>\r\n<body>\r\n";
    const CString end = L"\r\n</body>\r\n</html>";
    const CString additional = L"SourceURL:https://example.com/page\r\n";
    // An EndFragment beyond the data lets the fragment run from 169 to the last byte, so it takes
    // in the end comment and the closing tags.
    const CString tail = CString(kForeignFragment) + L"<!--EndFragment-->" + end;
    // Each case changes one header line. Without a usable StartFragment the body and the start
    // section are empty; without EndFragment the body, the end section and the additional header
    // are. The last case shows that the start section is cut by counting, not by searching for the
    // comment: 200 - 20 = 180, so it runs from 133 to 180 and keeps the start comment and 11 bytes
    // of the fragment.
    const Case cases[] = {
        {"end of fragment beyond the data",
         Replaced(kForeign, "EndFragment:00000195", "EndFragment:00099999"),
         Sectioned(tail, start, L"", additional)},
        {"end of HTML beyond the data", Replaced(kForeign, "EndHTML:00000231", "EndHTML:99999999"),
         Sectioned(kForeignFragment, start, end, additional)},
        {"negative start of fragment",
         Replaced(kForeign, "StartFragment:00000169", "StartFragment:-0000001"),
         Sectioned(L"", L"", end, additional)},
        {"no context (start of HTML -1)",
         Replaced(kForeign, "StartHTML:00000133", "StartHTML:-1      "),
         Sectioned(kForeignFragment, L"", end, L"")},
        {"no end of fragment", Replaced(kForeign, "EndFragment:", "EndFragmenX:"),
         Sectioned(L"", start, L"", L"")},
        {"start of fragment without digits",
         Replaced(kForeign, "StartFragment:00000169", "StartFragment:        "),
         Sectioned(L"", L"", end, additional)},
        {"reversed fragment",
         Replaced(kForeign, "StartFragment:00000169", "StartFragment:00000200"),
         Sectioned(L"", start + L"<!--StartFragment--><p>Hello <b", end, additional)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A replacement of another length would move the HTML away from the offsets that were left
        // unchanged.
        ASSERT_EQ(c.data.size(), kForeign.size());
        PutHtml(c.data);
        EXPECT_EQ(ClipboardHtmlToItemText(), c.expected);
        int bytes = 0;
        // HTMLBody is followed by another section in each expected text, so even an empty body
        // reads as two characters here.
        CString body = GetHtmlSection(c.expected, L"HTMLBody", bytes);
        body.Delete(body.GetLength() - 2, 2); // the reader's section line break
        EXPECT_EQ(GetClipboardHtmlFragment(), body);
    }
}

TEST_F(ClipboardTest, NoHtmlOnTheClipboard) {
    // One UTF-16 letter with its zero. The clipboard has content, so it is the missing HTML format
    // that makes both readers return empty text.
    ASSERT_TRUE(cliptest::Put({{CF_UNICODETEXT, std::string("a\0\0\0", 4)}}));
    EXPECT_EQ(ClipboardHtmlToItemText(), L"");
    EXPECT_EQ(GetClipboardHtmlFragment(), L"");
}

TEST_F(ClipboardTest, RoundTripAddsOneLineBreakToEachSectionButTheHeader) {
    PutHtml(kForeign);
    const CString text = ClipboardHtmlToItemText();
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Removes the HTML put above, so that it cannot be what is read back below.
    EmptyClipboard();
    PutHtmlOnClipboard(text);
    CloseClipboard();

    // A 36 bytes, S 16 + 2, B 26 + 2, E 18 + 2; the clipboard data has no terminating zero.
    const std::string expected =
        "Version:1.0\r\n"
        "StartHTML:0000000193\r\n"
        "EndHTML:0000000297\r\n"
        "StartFragment:0000000231\r\n"
        "EndFragment:0000000259\r\n"
        "StartSelection:0000000231\r\n"
        "EndSelection:0000000259\r\n"
        "SourceURL:https://example.com/page\r\n"
        "<html>\r\n<body>\r\n\r\n"
        "<!--StartFragment--><p>Hello <b>\xe4\xb8\x96\xe7\x95\x8c</b></p>\r\n<!--EndFragment-->"
        "\r\n</body>\r\n</html>\r\n";
    // 157 + 36 = 193 for StartHTML; 18 and the start comment's 20 lead to 231, the body's 28 to
    // 259, and the end comment's 18 with the last 20 to 297.
    EXPECT_EQ(ReadHtml(), expected);
    // The added line breaks are now part of the sections, so another pass would add one more to
    // each of the three.
    EXPECT_EQ(ClipboardHtmlToItemText(),
              Sectioned(CString(kForeignFragment) + L"\r\n", L"<html>\r\n<body>\r\n\r\n",
                        L"\r\n</body>\r\n</html>\r\n", L"SourceURL:https://example.com/page\r\n"));
}

TEST_F(ClipboardTest, HtmlItemTextRoundTrip) {
    // A bare item as the configuration window writes it: the marker line, then the fragment.
    const CString item = CString(PasteAsHtmlMarker) + L"\r\n<u>\x00fc</u>";
    ASSERT_TRUE(IsHtmlItemText(item));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Mid leaves the line break behind the marker in place, which the bare form then drops.
    PutHtmlOnClipboard(item.Mid(kPasteAsHtmlMarkerLength));
    CloseClipboard();
    EXPECT_EQ(cliptest::Formats(), std::vector<UINT>{g_cfHtml});
    EXPECT_EQ(ReadHtml(), WrapFragmentAsCfHtml(L"<u>\x00fc</u>"));
    EXPECT_EQ(GetClipboardHtmlFragment(), L"<u>\x00fc</u>");

    // Read back into a sectioned item and written again.
    const CString sectioned = CString(PasteAsHtmlMarker) + ClipboardHtmlToItemText();
    // No separator is needed after the marker, as the sectioned text begins with a line break of
    // its own. The tags the wrapper added come back as the start and end sections.
    EXPECT_EQ(sectioned, CString(PasteAsHtmlMarker) + Sectioned(L"<u>\x00fc</u>", L"<html><body>",
                                                                L"\r\n</body>\r\n</html>", L""));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    PutHtmlOnClipboard(sectioned.Mid(kPasteAsHtmlMarkerLength));
    CloseClipboard();
    EXPECT_EQ(GetClipboardHtmlFragment(), L"<u>\x00fc</u>\r\n");
    const std::string data = ReadHtml();
    EXPECT_EQ(data.substr(0, 35), "Version:1.0\r\nStartHTML:0000000157\r\n");
    // The parts are the header, the opening tags with a line break, the start comment, the
    // fragment (9 bytes and a line break), the end comment and the closing tags with the added
    // line break.
    EXPECT_EQ(data.size(), 157u + 14u + 20u + 11u + 18u + 20u);
    EXPECT_EQ(data.substr(data.size() - 20), "\r\n</body>\r\n</html>\r\n");
}

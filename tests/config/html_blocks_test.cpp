// The page as blocks, as the view without a browser shows it.
#include "config/html_window/html_blocks.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlBlocksTest, TextLinksAndPicturesComeInPageOrderWithWhereTheyStand) {
    // The six expected blocks are the picture, two paragraphs, the Home link, the Close link and
    // the small print. The title and the style rule must add none.
    HtmlPage page =
        ParseHtmlBlocks(L"<html><head><title>T</title><style>td { x: y; }</style></head>"
                        L"<body bgcolor=\"#E7E7E7\" link=\"#3200FC\"><table><tr>"
                        L"<td width=\"240\"><img src=\"C:\\p\\logo.png\" width=\"181\" "
                        L"height=\"125\" alt=\"L\"></td>"
                        L"<td><p><b>Name  1.0</b></p><p>One\r\n   two &amp; three &copy;</p>"
                        L"<p><a href=\"https://a.example/\">Home</a></p></td></tr></table>"
                        L"<center><p><a href=\"app:close\"><b>Close</b></a></p>"
                        L"<p class=\"notice\">Small &#169; print</p></center></body></html>");
    EXPECT_EQ(page.background, RGB(0xE7, 0xE7, 0xE7));
    // RGB is needed because a COLORREF keeps red in its low byte: #3200FC is stored as 0x00FC0032,
    // not in the order the page writes it.
    EXPECT_EQ(page.linkColour, RGB(0x32, 0x00, 0xFC));
    EXPECT_EQ(page.firstColumnWidth, 240);
    ASSERT_EQ(page.blocks.size(), 6u);

    const HtmlBlock& picture = page.blocks[0];
    EXPECT_EQ(picture.kind, HtmlBlock::Kind::Picture);
    EXPECT_STREQ(picture.target, L"C:\\p\\logo.png");
    EXPECT_EQ(picture.column, 0);
    EXPECT_EQ(picture.width, 181);
    EXPECT_EQ(picture.height, 125);

    // Runs of white space shrink to one blank: the two blanks here, and below a line break
    // followed by three blanks.
    EXPECT_STREQ(page.blocks[1].text, L"Name 1.0");
    EXPECT_TRUE(page.blocks[1].bold);
    EXPECT_EQ(page.blocks[1].column, 1);
    EXPECT_STREQ(page.blocks[2].text, L"One two & three \u00A9");
    EXPECT_FALSE(page.blocks[2].bold);

    EXPECT_EQ(page.blocks[3].kind, HtmlBlock::Kind::Link);
    EXPECT_STREQ(page.blocks[3].text, L"Home");
    EXPECT_STREQ(page.blocks[3].target, L"https://a.example/");

    const HtmlBlock& close = page.blocks[4];
    EXPECT_EQ(close.kind, HtmlBlock::Kind::Link);
    EXPECT_STREQ(close.target, L"app:close");
    EXPECT_TRUE(close.bold);
    EXPECT_TRUE(close.centred);
    // Column -1 marks a block outside the table, whereas blocks from its cells count from 0.
    EXPECT_EQ(close.column, -1);

    // The numeric entity 169 is 0xA9, the same character that &copy; gave above.
    EXPECT_STREQ(page.blocks[5].text, L"Small \u00A9 print");
    EXPECT_TRUE(page.blocks[5].small);
    EXPECT_TRUE(page.blocks[5].centred);
}

TEST(HtmlBlocksTest, APageWithoutBodyTagsOrClosingTagsStillGivesItsText) {
    HtmlPage page = ParseHtmlBlocks(L"plain <br/>text<p>unclosed <a href='x'>link");
    // The break, the paragraph and the link each start a new block, and the blanks beside those
    // tags are dropped.
    ASSERT_EQ(page.blocks.size(), 4u);
    EXPECT_STREQ(page.blocks[0].text, L"plain");
    EXPECT_STREQ(page.blocks[1].text, L"text");
    EXPECT_STREQ(page.blocks[2].text, L"unclosed");
    EXPECT_EQ(page.blocks[3].kind, HtmlBlock::Kind::Text) << "an unclosed link is plain text";
    EXPECT_STREQ(page.blocks[3].text, L"link");
}

} // namespace

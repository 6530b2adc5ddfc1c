// The content of a simple HTML page as a list of blocks, for showing the page without a
// browser: runs of text, links and pictures in the order of the page, with where they stand.
#pragma once

#include "framework/cstring.h"

#include <vector>

struct HtmlBlock {
    enum class Kind { Text, Link, Picture };
    Kind kind = Kind::Text;
    CString text;         // the visible text (a picture's alt text)
    CString target;       // a link's href, a picture's src
    bool bold = false;    // inside <b> or <strong>
    bool small = false;   // inside an element of class "notice" (the page's small print)
    bool centred = false; // inside <center> or an element aligned to the centre
    int column = -1;      // the table cell it stands in (0, 1, ...), -1 outside a table
    int width = 0;        // a picture's width and height attributes
    int height = 0;
};

struct HtmlPage {
    std::vector<HtmlBlock> blocks;
    COLORREF background = RGB(255, 255, 255); // <body bgcolor>
    COLORREF linkColour = RGB(0, 0, 255);     // <body link>
    int firstColumnWidth = 0;                 // width attribute of a table's first cell
};

// Reads the body of the page: tags are dropped, blank runs collapse to one blank, the entities
// of our pages (&amp; &lt; &gt; &quot; &nbsp; &copy; and numeric ones) are decoded; block tags
// and links end a block. The head, styles and scripts are skipped.
HtmlPage ParseHtmlBlocks(const CString& html);

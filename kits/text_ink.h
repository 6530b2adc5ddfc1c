// Where a text drawn by DrawTextW really puts its pixels, line by line. Under Wine the glyphs
// of some fonts stand closer than their advance widths say, so a text's extent can reach well
// past its last glyph; what is drawn to match the text (an underline) is measured here.
#pragma once

#include <windows.h>

#include <vector>

// The columns of one line of text that hold ink: left to right - 1, in the coordinates of the
// rectangle's device context; top is the line's top.
struct TextInkLine {
    int top = 0;
    int left = 0;
    int right = 0;
};

// Draws the text in font as DrawTextW would into rect with format, but into a bitmap of its
// own, and returns every line that holds ink, from top to bottom; lines are the font's
// height apart from rect.top. Empty when nothing is drawn or the bitmap cannot be had.
std::vector<TextInkLine> MeasureTextInk(HFONT font, const wchar_t* text, int length,
                                        const RECT& rect, UINT format);

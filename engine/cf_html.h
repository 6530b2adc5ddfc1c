// HTML items: a plain-text item that begins with PasteAsHtmlMarker is put on the clipboard as
// "HTML Format" (CF_HTML). Its HTML part is either a bare fragment or a sectioned text whose
// sections (HTMLBody, StartHTML, EndHTML, AdditionalHTMLHeader) each begin with a line
// "\r\n" + HtmlSectionMarker + " " + name + "\r\n".
#pragma once

#include "framework/cstring.h"

#include <string>

// The first line of an HTML item (61 characters).
extern const wchar_t PasteAsHtmlMarker[];
constexpr int kPasteAsHtmlMarkerLength = 61;
// The start of a section line (44 characters).
extern const wchar_t HtmlSectionMarker[];
constexpr int kHtmlSectionMarkerLength = 44;

// True when the text's first 61 characters are PasteAsHtmlMarker.
bool IsHtmlItemText(const CString& text);

// The clipboard's CF_HTML as sectioned text (without the marker); "" when there is none.
CString ClipboardHtmlToItemText();
// Only the fragment of the clipboard's CF_HTML; "" when there is none.
CString GetClipboardHtmlFragment();

// The content of the named section and its UTF-8 byte count; "" and 0 when the text has no
// such section.
CString GetHtmlSection(const CString& itemText, const wchar_t* name, int& byteLength);

// The decimal number right after the first occurrence of key (with its colon, upper case) in
// the upper-cased data. endPos is the position after the number (right after the key when no
// digit follows, the number then being 0), or -1 when the key is absent. The result is -1 when
// the key is absent or its number is negative; numbers too large for an int give INT_MAX.
int ParseHeaderNumber(const std::string& upperData, const char* key, int& endPos);

// The bytes [from, to) of UTF-8 data, decoded; the range is clamped to the data, an empty or
// reversed range gives "", and the text ends at a zero byte.
CString Utf8SliceToString(const std::string& bytes, int from, int to);

// CF_HTML of a sectioned HTML part / of a bare fragment. The string holds the data without a
// terminating zero (c_str() adds it for a drag).
std::string BuildCfHtml(const CString& sectionedText);
std::string WrapFragmentAsCfHtml(const CString& fragment);
// CF_HTML of an item's HTML part (the text after the marker), in whichever form it has.
std::string CfHtmlOfHtmlPart(const CString& htmlPart);

// On a clipboard that the caller opened and emptied, sets "HTML Format" to the CF_HTML of the
// HTML part (without a terminating zero).
void PutHtmlOnClipboard(const CString& htmlPart);

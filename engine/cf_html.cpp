/*
 * Converts between CF_HTML, whose header gives byte offsets into UTF-8 data, and the text forms of
 * HTML items. Reading goes from the clipboard bytes through the parsed offsets to decoded slices,
 * which come back as a bare fragment or as a text of named sections. Writing cuts the sections out
 * of the text, encodes them and joins them behind a header of fixed length, so the offsets can be
 * computed before the header is written. Nothing is kept between calls.
 */
#include "engine/cf_html.h"

#include "engine/clipboard.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

// The extern declaration in the header gives this const array external linkage; without it a const
// at namespace scope would be visible in this file alone.
const wchar_t PasteAsHtmlMarker[] =
    L"**********VERBANTINE_MARKER_PASTE_THIS_ITEM_AS_HTML**********";
const wchar_t HtmlSectionMarker[] = L"*******VERBANTINE_START_HTML_SECTION_MARKER:";

// sizeof counts the terminating zero, hence the + 1. IsHtmlItemText compares exactly this many
// characters, so the constant must follow a change of the marker.
static_assert(sizeof(PasteAsHtmlMarker) / sizeof(wchar_t) == kPasteAsHtmlMarkerLength + 1,
              "marker length");
static_assert(sizeof(HtmlSectionMarker) / sizeof(wchar_t) == kHtmlSectionMarkerLength + 1,
              "section marker length");

namespace {

const wchar_t kHtmlBody[] = L"HTMLBody";
const wchar_t kStartHtml[] = L"StartHTML";
const wchar_t kEndHtml[] = L"EndHTML";
const wchar_t kAdditionalHeader[] = L"AdditionalHTMLHeader";

const char kStartFragmentComment[] = "<!--StartFragment-->"; // 20 bytes
const char kEndFragmentComment[] = "<!--EndFragment-->";     // 18 bytes
constexpr int kStartCommentLength = sizeof(kStartFragmentComment) - 1;
constexpr int kEndCommentLength = sizeof(kEndFragmentComment) - 1;
const char kBareOpening[] = "<html><body><!--StartFragment-->";
const char kBareClosing[] = "<!--EndFragment-->\r\n</body>\r\n</html>";

// Length of the header that BuildCfHtml and WrapFragmentAsCfHtml write.
constexpr int kHeaderLength = 157;

// Writing and searching both use this exact line, line breaks included. A marker in the middle of
// a line is therefore not taken for the start of a section by GetHtmlSection.
CString SectionLine(const wchar_t* name) {
    return CString(L"\r\n") + HtmlSectionMarker + L" " + name + L"\r\n";
}

// Each offset is padded to ten digits, and the largest 32-bit unsigned value also has ten, so the
// length does not depend on the values. That is what lets callers use kHeaderLength in the offsets
// they pass in. A change to the format string needs a new kHeaderLength.
std::string Header(unsigned startHtml, unsigned endHtml, unsigned startFragment,
                   unsigned endFragment, unsigned startSelection, unsigned endSelection) {
    char header[kHeaderLength + 1];
    const int n =
        snprintf(header, sizeof(header),
                 "Version:1.0\r\nStartHTML:%010u\r\nEndHTML:%010u\r\n"
                 "StartFragment:%010u\r\nEndFragment:%010u\r\n"
                 "StartSelection:%010u\r\nEndSelection:%010u\r\n",
                 startHtml, endHtml, startFragment, endFragment, startSelection, endSelection);
    VB_ASSERT(n == kHeaderLength);
    return std::string(header, static_cast<size_t>(n > 0 ? n : 0));
}

// The offsets of clipboard CF_HTML, each clamped to the data, -1 where absent.
struct HtmlOffsets {
    int startHtml = -1;
    int endHtml = -1;
    int startFragment = -1;
    int endFragment = -1;
    int additionalHeaderStart = -1; // position after the last offset line's number
};

int ClampOffset(int offset, int size) {
    return offset < 0 ? -1 : std::min(offset, size);
}

HtmlOffsets ReadOffsets(const std::string& data) {
    // Keys are matched in any letter case. Changing ASCII letters byte for byte keeps all
    // positions equal to those in data, so the end positions found here can be used to slice the
    // original.
    std::string upper = data;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const int size = static_cast<int>(data.size());
    HtmlOffsets offsets;
    int endPos = -1;
    offsets.startHtml = ClampOffset(ParseHeaderNumber(upper, "STARTHTML:", endPos), size);
    offsets.endHtml = ClampOffset(ParseHeaderNumber(upper, "ENDHTML:", endPos), size);
    offsets.startFragment = ClampOffset(ParseHeaderNumber(upper, "STARTFRAGMENT:", endPos), size);
    offsets.endFragment = ClampOffset(ParseHeaderNumber(upper, "ENDFRAGMENT:", endPos), size);
    const int afterEndFragment = endPos;
    // Only the end position matters here. Without an EndSelection line it is -1, and the position
    // after EndFragment's number takes its place.
    ParseHeaderNumber(upper, "ENDSELECTION:", endPos);
    offsets.additionalHeaderStart = endPos >= 0 ? endPos : afterEndFragment;
    return offsets;
}

// The clipboard's CF_HTML bytes; false when there are none.
bool ReadClipboardHtml(std::string& data) {
    std::unique_ptr<BYTE[]> bytes;
    const int size = ReadClipboardFormat(g_cfHtml, bytes);
    if (size < 1 || !bytes)
        return false;
    data.assign(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(size));
    return true;
}

// The bytes [from, to) where both ends are present.
CString Slice(const std::string& data, int from, int to) {
    // A missing offset has to give "" here: Utf8SliceToString would clamp -1 to 0 and return text
    // from the start of the header.
    if (from < 0 || to < 0)
        return CString();
    return Utf8SliceToString(data, from, to);
}

} // namespace

bool IsHtmlItemText(const CString& text) {
    // The comparison ends at a zero, so a text shorter than the marker simply differs from it.
    return wcsncmp(text, PasteAsHtmlMarker, kPasteAsHtmlMarkerLength) == 0;
}

int ParseHeaderNumber(const std::string& upperData, const char* key, int& endPos) {
    // The first match counts, which is the header's own line as long as the header precedes the
    // HTML and names the key.
    const size_t found = upperData.find(key);
    if (found == std::string::npos || found > static_cast<size_t>(INT_MAX)) {
        endPos = -1;
        return -1;
    }
    size_t pos = found + strlen(key);
    const bool negative = pos < upperData.size() && upperData[pos] == '-';
    const size_t digitsStart = negative ? pos + 1 : pos;
    size_t end = digitsStart;
    long long value = 0;
    while (end < upperData.size() && upperData[end] >= '0' && upperData[end] <= '9') {
        // The value is capped after every digit, so value * 10 + 9 stays well inside a long long
        // however many digits follow. "STARTFRAGMENT:0000000189" gives 189, with endPos just
        // behind the 9.
        value = std::min<long long>(value * 10 + (upperData[end] - '0'), INT_MAX);
        ++end;
    }
    // The result is -1, as for an absent key, but endPos still tells where the key ended. A caller
    // that needs to tell the two cases apart must look at endPos.
    if (end == digitsStart) { // no number: the offset is missing
        endPos = static_cast<int>(std::min<size_t>(pos, INT_MAX));
        return -1;
    }
    endPos = static_cast<int>(std::min<size_t>(end, INT_MAX));
    return negative ? -1 : static_cast<int>(value);
}

CString Utf8SliceToString(const std::string& bytes, int from, int to) {
    const int size = static_cast<int>(std::min<size_t>(bytes.size(), INT_MAX));
    // Both ends are clamped before they are compared, so offsets beyond the data shorten the
    // slice. With 10 bytes, the range 4 to 50 becomes 4 to 10, and 20 to 50 becomes empty.
    from = std::clamp(from, 0, size);
    to = std::clamp(to, 0, size);
    if (from >= to)
        return CString();
    const char* begin = bytes.data() + from;
    const char* zero =
        static_cast<const char*>(memchr(begin, '\0', static_cast<size_t>(to - from)));
    const int length = zero ? static_cast<int>(zero - begin) : to - from;
    return CString::FromUtf8(begin, length);
}

// ReadClipboardFormat opens the clipboard itself and may dispatch window messages while it waits,
// so other handlers can run before this returns.
CString ClipboardHtmlToItemText() {
    std::string data;
    if (!ReadClipboardHtml(data))
        return CString();
    const HtmlOffsets at = ReadOffsets(data);
    const CString body = Slice(data, at.startFragment, at.endFragment);
    // The StartFragment comment is cut off by its 20 bytes, because BuildCfHtml writes it again.
    // This relies on the comment standing directly before the fragment.
    const CString start = at.startFragment < 0
                              ? CString()
                              : Slice(data, at.startHtml, at.startFragment - kStartCommentLength);
    // The check for a missing offset is needed: -1 plus 18 would be 17, which Slice accepts as a
    // valid start.
    const CString end = at.endFragment < 0
                            ? CString()
                            : Slice(data, at.endFragment + kEndCommentLength, at.endHtml);
    CString additional = Slice(data, at.additionalHeaderStart, at.startHtml);
    // The position after the last number still lies before that line's own line break. One break
    // is removed because Header ends its last line with one; otherwise the additional header would
    // gain a break whenever it is read and written again.
    if (additional.Left(2) == L"\r\n")
        additional.Delete(0, 2);
    else if (additional.Left(1) == L"\r" || additional.Left(1) == L"\n")
        additional.Delete(0, 1);
    return SectionLine(kHtmlBody) + body + SectionLine(kStartHtml) + start + SectionLine(kEndHtml) +
           end + SectionLine(kAdditionalHeader) + additional;
}

CString GetClipboardHtmlFragment() {
    std::string data;
    if (!ReadClipboardHtml(data))
        return CString();
    const HtmlOffsets at = ReadOffsets(data);
    return Slice(data, at.startFragment, at.endFragment);
}

CString GetHtmlSection(const CString& itemText, const wchar_t* name, int& byteLength) {
    byteLength = 0;
    const CString line = SectionLine(name);
    const int found = itemText.Find(line);
    if (found < 0)
        return CString();
    const int start = found + line.GetLength();
    // The content runs up to the next marker, whatever section it names, or to the end of the
    // text. The order of the sections is therefore free.
    const int next = itemText.Find(HtmlSectionMarker, start);
    const CString content = next < 0 ? itemText.Mid(start) : itemText.Mid(start, next - start);
    // The count is in bytes, not characters: "é" is one character and two bytes.
    byteLength = static_cast<int>(content.ToUtf8().size());
    return content;
}

std::string BuildCfHtml(const CString& sectionedText) {
    // The lengths returned here go unused; the offsets come from the encoded strings, which have
    // the same byte counts.
    int length = 0;
    const std::string additional =
        GetHtmlSection(sectionedText, kAdditionalHeader, length).ToUtf8();
    const std::string start = GetHtmlSection(sectionedText, kStartHtml, length).ToUtf8();
    const std::string body = GetHtmlSection(sectionedText, kHtmlBody, length).ToUtf8();
    const std::string end = GetHtmlSection(sectionedText, kEndHtml, length).ToUtf8();
    // The offsets follow the order in which the parts are appended below. Without an additional
    // header, with a 12-byte start and a 3-byte body, StartHTML is 157, StartFragment 157 + 12 +
    // 20 = 189 and EndFragment 192. A missing section has length 0, but both fragment comments are
    // still written.
    const auto startHtml = static_cast<unsigned>(kHeaderLength + additional.size());
    const auto startFragment =
        static_cast<unsigned>(startHtml + start.size() + kStartCommentLength);
    const auto endFragment = static_cast<unsigned>(startFragment + body.size());
    const auto endHtml = static_cast<unsigned>(endFragment + kEndCommentLength + end.size());
    std::string data =
        Header(startHtml, endHtml, startFragment, endFragment, startFragment, endFragment);
    data.reserve(endHtml);
    data += additional;
    data += start;
    data += kStartFragmentComment;
    data += body;
    data += kEndFragmentComment;
    data += end;
    VB_ASSERT(data.size() == endHtml);
    return data;
}

std::string WrapFragmentAsCfHtml(const CString& fragment) {
    const std::string utf8 = fragment.ToUtf8();
    // sizeof includes the terminating zero, hence the - 1. The opening has 32 bytes, so the
    // fragment starts at 189; "abc" ends at 192, and the 36 bytes of the closing make EndHTML 228.
    const auto startFragment = static_cast<unsigned>(kHeaderLength + sizeof(kBareOpening) - 1);
    const auto endFragment = static_cast<unsigned>(startFragment + utf8.size());
    const auto endHtml = static_cast<unsigned>(endFragment + sizeof(kBareClosing) - 1);
    std::string data =
        Header(kHeaderLength, endHtml, startFragment, endFragment, startFragment, endFragment);
    data.reserve(endHtml);
    data += kBareOpening;
    data += utf8;
    data += kBareClosing;
    VB_ASSERT(data.size() == endHtml);
    return data;
}

std::string CfHtmlOfHtmlPart(const CString& htmlPart) {
    if (htmlPart.Find(CString(HtmlSectionMarker) + L" " + kHtmlBody) >= 0)
        return BuildCfHtml(htmlPart);
    // The bare form still begins with the two characters of the line break after the marker line,
    // which are not HTML. The sectioned form keeps its break, as GetHtmlSection looks for it
    // before the section name.
    return WrapFragmentAsCfHtml(htmlPart.Mid(2));
}

void PutHtmlOnClipboard(const CString& htmlPart) {
    const std::string data = CfHtmlOfHtmlPart(htmlPart);
    SetClipboardBytes(data.data(), data.size(), g_cfHtml);
}

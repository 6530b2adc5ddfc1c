/*
 * Turns a page's markup into a flat list of blocks in one pass from left to right. Run sends tags
 * to OnTag, and characters and decoded entities to AddText, which gathers them in m_text until a
 * block tag, a link or a picture makes FlushAs turn them into a block. The bold depth, the table
 * position and the two element stacks are the state that Current stamps on a block, so block tags
 * flush the text before they change it. Markup left open is tolerated: an unfinished tag, comment
 * or skipped element runs to the end of the page.
 */
#include "config/html_window/html_blocks.h"

#include <cwctype>

namespace {

bool EqualsNoCase(const std::wstring& a, const wchar_t* b) {
    return _wcsicmp(a.c_str(), b) == 0;
}

// A parsed tag: its lower-case name ("/p" for a closing tag) and its raw attribute text.
struct Tag {
    std::wstring name;
    std::wstring attributes;
};

// For "<IMG src=a>" the name is "img" and the attributes are " src=a". A slash in front stays in
// the name, while a later one ends it, so "<br/>" gives "br". The first '>' closes the tag, even
// inside a quoted value.
Tag ReadTag(const std::wstring& s, size_t& pos) {
    // pos is at '<'; leaves pos behind the '>'.
    size_t end = s.find(L'>', pos);
    if (end == std::wstring::npos)
        end = s.size();
    std::wstring inner = s.substr(pos + 1, end - pos - 1);
    pos = end < s.size() ? end + 1 : end;
    Tag tag;
    size_t i = !inner.empty() && inner[0] == L'/' ? 1 : 0;
    while (i < inner.size() && !iswspace(inner[i]) && inner[i] != L'/')
        ++i;
    tag.name = inner.substr(0, i);
    for (auto& c : tag.name)
        c = static_cast<wchar_t>(towlower(c));
    tag.attributes = inner.substr(i);
    return tag;
}

// The value of an attribute (quoted or not), empty when absent.
std::wstring Attribute(const std::wstring& attributes, const wchar_t* name) {
    // The name is searched in a lower-case copy but the value is cut from the original, so its
    // case survives. Both have the same length, so positions fit either.
    std::wstring lower = attributes;
    for (auto& c : lower)
        c = static_cast<wchar_t>(towlower(c));
    std::wstring key = name;
    size_t at = 0;
    while ((at = lower.find(key, at)) != std::wstring::npos) {
        // A match counts only at the start or after a blank, and with '=' behind it; "width" is
        // thus not found inside "data-width".
        bool startOk = at == 0 || iswspace(lower[at - 1]);
        size_t p = at + key.size();
        while (p < lower.size() && iswspace(lower[p]))
            ++p;
        if (startOk && p < lower.size() && lower[p] == L'=') {
            ++p;
            while (p < lower.size() && iswspace(lower[p]))
                ++p;
            if (p < lower.size() && (lower[p] == L'"' || lower[p] == L'\'')) {
                wchar_t quote = lower[p];
                size_t close = attributes.find(quote, p + 1);
                if (close == std::wstring::npos)
                    close = attributes.size();
                return attributes.substr(p + 1, close - p - 1);
            }
            size_t stop = p;
            while (stop < attributes.size() && !iswspace(attributes[stop]))
                ++stop;
            return attributes.substr(p, stop - p);
        }
        at = p;
    }
    return std::wstring();
}

bool ParseColour(const std::wstring& value, COLORREF& colour) {
    // Only the form "#RRGGBB" is read: "#FF8000" gives RGB(255, 128, 0). Anything else leaves
    // colour untouched, so the page keeps its default.
    if (value.size() != 7 || value[0] != L'#')
        return false;
    wchar_t* end = nullptr;
    unsigned long rgb = wcstoul(value.c_str() + 1, &end, 16);
    if (!end || *end)
        return false;
    colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return true;
}

std::wstring DecodeEntity(const std::wstring& s, size_t& pos) {
    // pos is at '&'.
    size_t semi = s.find(L';', pos);
    // With no ';' within 10 characters the '&' is taken as plain text, and only that one character
    // is consumed.
    if (semi == std::wstring::npos || semi - pos > 10) {
        ++pos;
        return L"&";
    }
    std::wstring name = s.substr(pos + 1, semi - pos - 1);
    pos = semi + 1;
    if (!name.empty() && name[0] == L'#') {
        bool hex = name.size() > 1 && (name[1] == L'x' || name[1] == L'X');
        unsigned long code = wcstoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
        // Codes from 0xD800 up, where the surrogates begin, yield nothing, as does 0; "&#169;"
        // gives the character U+00A9.
        if (code > 0 && code < 0xD800)
            return std::wstring(1, static_cast<wchar_t>(code));
        return L"";
    }
    if (name == L"amp")
        return L"&";
    if (name == L"lt")
        return L"<";
    if (name == L"gt")
        return L">";
    if (name == L"quot")
        return L"\"";
    if (name == L"nbsp")
        return L" ";
    if (name == L"copy")
        return L"\u00A9";
    // An unknown name is put back as it was written.
    return L"&" + name + L";";
}

bool IsBlockTag(const std::wstring& name) {
    static const wchar_t* const kBlocks[] = {L"p",  L"br", L"div", L"h1",  L"h2",    L"h3",
                                             L"h4", L"tr", L"td",  L"th",  L"table", L"center",
                                             L"li", L"ul", L"ol",  L"pre", L"hr"};
    // A closing tag counts like its opening one, so both ends of an element separate blocks.
    std::wstring bare = !name.empty() && name[0] == L'/' ? name.substr(1) : name;
    for (const wchar_t* b : kBlocks) {
        if (bare == b)
            return true;
    }
    return false;
}

class Parser {
public:
    explicit Parser(const std::wstring& html) : m_s(html) {}

    HtmlPage Run() {
        size_t pos = 0;
        // Reading starts at the body tag itself, not behind it, so that OnTag sees its colours.
        // Without one the whole text is read.
        size_t body = Find(L"<body");
        if (body != std::wstring::npos)
            pos = body;
        while (pos < m_s.size()) {
            wchar_t c = m_s[pos];
            if (c == L'<') {
                if (m_s.compare(pos, 4, L"<!--") == 0) {
                    size_t end = m_s.find(L"-->", pos);
                    pos = end == std::wstring::npos ? m_s.size() : end + 3;
                    continue;
                }
                Tag tag = ReadTag(m_s, pos);
                OnTag(tag, pos);
            } else if (c == L'&') {
                AddText(DecodeEntity(m_s, pos));
            } else {
                AddText(std::wstring(1, c));
                ++pos;
            }
        }
        m_inLink = false; // an unclosed link ends as plain text
        Flush();
        return m_page;
    }

private:
    size_t Find(const wchar_t* what) const {
        std::wstring lower = m_s;
        for (auto& c : lower)
            c = static_cast<wchar_t>(towlower(c));
        return lower.find(what);
    }

    void SkipTo(const wchar_t* closing, size_t& pos) {
        std::wstring lower = m_s.substr(pos);
        for (auto& c : lower)
            c = static_cast<wchar_t>(towlower(c));
        size_t at = lower.find(closing);
        // Stops at the closing tag, which Run then reads like any other tag.
        pos = at == std::wstring::npos ? m_s.size() : pos + at;
    }

    void OnTag(const Tag& tag, size_t& pos) {
        const std::wstring& n = tag.name;
        if (n == L"head" || n == L"style" || n == L"script" || n == L"title") {
            SkipTo((L"</" + n).c_str(), pos);
            return;
        }
        // The text gathered so far stood before this tag, so it must become a block before the
        // column or centring changes.
        if (IsBlockTag(n))
            Flush();
        if (n == L"body") {
            ParseColour(Attribute(tag.attributes, L"bgcolor"), m_page.background);
            ParseColour(Attribute(tag.attributes, L"link"), m_page.linkColour);
        } else if (n == L"b" || n == L"strong") {
            ++m_bold;
        } else if ((n == L"/b" || n == L"/strong") && m_bold > 0) {
            --m_bold;
        } else if (n == L"table") {
            ++m_tableDepth;
        } else if (n == L"/table") {
            if (m_tableDepth > 0)
                --m_tableDepth;
            m_column = -1;
        } else if (n == L"tr") {
            // -1 means that the row has no cell yet; the first td or th raises it to 0.
            m_column = -1;
        } else if (n == L"td" || n == L"th") {
            ++m_column;
            // Keeps the first non-zero width found on a row's first cell; later rows and tables
            // don't replace it.
            if (m_column == 0 && m_page.firstColumnWidth == 0)
                m_page.firstColumnWidth = _wtoi(Attribute(tag.attributes, L"width").c_str());
        } else if (n == L"a") {
            // Must come before m_inLink is set. Flush does nothing inside a link, so the text in
            // front would otherwise become part of the link.
            Flush();
            m_inLink = true;
            m_href = Attribute(tag.attributes, L"href");
        } else if (n == L"/a") {
            if (m_inLink) {
                // Calls FlushAs directly, since Flush holds back until m_inLink is cleared. A link
                // without text leaves no block.
                FlushAs(HtmlBlock::Kind::Link, m_href);
                m_inLink = false;
            }
        } else if (n == L"img") {
            Flush();
            HtmlBlock block = Current(HtmlBlock::Kind::Picture);
            block.target = Attribute(tag.attributes, L"src").c_str();
            block.text = Attribute(tag.attributes, L"alt").c_str();
            block.width = _wtoi(Attribute(tag.attributes, L"width").c_str());
            block.height = _wtoi(Attribute(tag.attributes, L"height").c_str());
            m_page.blocks.push_back(block);
        }
        TrackCentre(tag);
        TrackNotice(tag);
    }

    // Centring and the small print last to the element's closing tag; a stack per kind.
    void TrackCentre(const Tag& tag) {
        const std::wstring& n = tag.name;
        // br is left out because it has no closing tag to take it off the stack again.
        if (n == L"center" || (IsBlockTag(n) && n[0] != L'/' && n != L"br" &&
                               EqualsNoCase(Attribute(tag.attributes, L"align"), L"center"))) {
            // Only the closing tag of the element on top pops the stack: after "<p align=center>"
            // a "</b>" changes nothing and "</p>" ends the centring.
            m_centreStack.push_back(n);
        } else if (!m_centreStack.empty() && n == L"/" + m_centreStack.back()) {
            m_centreStack.pop_back();
        }
    }

    void TrackNotice(const Tag& tag) {
        const std::wstring& n = tag.name;
        if (!n.empty() && n[0] != L'/' &&
            Attribute(tag.attributes, L"class").find(L"notice") != std::wstring::npos) {
            m_noticeStack.push_back(n);
        } else if (!m_noticeStack.empty() && n == L"/" + m_noticeStack.back()) {
            m_noticeStack.pop_back();
        }
    }

    void AddText(const std::wstring& text) {
        for (wchar_t c : text) {
            // A no-break space (0xA0) counts as a character, so it is not collapsed, though it is
            // stored as a plain blank and FlushAs trims it at a block's ends. Other blanks
            // collapse: "a", two blanks and "b" become "a b".
            bool blank = iswspace(c) && c != 0xA0;
            if (blank) {
                if (!m_text.empty() && m_text.back() != L' ')
                    m_text += L' ';
            } else {
                if (m_text.empty())
                    m_textBold = m_bold > 0;
                m_text += c == 0xA0 ? L' ' : c;
            }
        }
    }

    HtmlBlock Current(HtmlBlock::Kind kind) const {
        HtmlBlock block;
        block.kind = kind;
        block.bold = m_bold > 0;
        block.small = !m_noticeStack.empty();
        block.centred = !m_centreStack.empty();
        // Text inside a table but before a row's first cell is given column 0, as -1 is kept for
        // text outside tables.
        block.column = m_tableDepth > 0 ? (m_column < 0 ? 0 : m_column) : -1;
        return block;
    }

    void FlushAs(HtmlBlock::Kind kind, const std::wstring& target) {
        size_t first = m_text.find_first_not_of(L' ');
        size_t last = m_text.find_last_not_of(L' ');
        std::wstring text =
            first == std::wstring::npos ? std::wstring() : m_text.substr(first, last - first + 1);
        // The whole block is bold if its text began in bold or bold is still on now: "<b>Name</b>:
        // x" is one bold block, "x <b>y</b>" is not bold.
        bool bold = m_textBold || m_bold > 0;
        // Cleared before the check for empty text, so that blanks alone don't carry over into the
        // next block.
        m_text.clear();
        m_textBold = false;
        if (text.empty())
            return;
        HtmlBlock block = Current(kind);
        block.bold = bold;
        block.text = text.c_str();
        block.target = target.c_str();
        m_page.blocks.push_back(block);
    }

    void Flush() {
        if (m_inLink)
            return; // a link's text ends at its </a>
        FlushAs(HtmlBlock::Kind::Text, std::wstring());
    }

    // Only a reference, so the string must outlive the parser; ParseHtmlBlocks keeps it in a local
    // for that.
    const std::wstring& m_s;
    HtmlPage m_page;
    std::wstring m_text;
    bool m_textBold = false;
    int m_bold = 0;
    int m_tableDepth = 0;
    int m_column = -1;
    bool m_inLink = false;
    std::wstring m_href;
    std::vector<std::wstring> m_centreStack;
    std::vector<std::wstring> m_noticeStack;
};

} // namespace

HtmlPage ParseHtmlBlocks(const CString& html) {
    std::wstring text = html.GetString();
    return Parser(text).Run();
}

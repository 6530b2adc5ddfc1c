/*
 * Carries out the text operations of CString on m_s, the one std::wstring that holds its state.
 * Positions and lengths are ints counted in UTF-16 units, and a search that finds nothing gives
 * -1. Bad positions and null text are mostly clamped, ignored or read as empty before the standard
 * library sees them. Editing methods change m_s in place, while Left, Mid and Right return new
 * strings. Formatting runs through FormatV; outside code writes through GetBuffer, and
 * ReleaseBuffer then settles the length. The helpers at the end turn Windows error codes into
 * text.
 */
#include "framework/cstring.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

wchar_t CString::GetAt(int index) const {
    VB_ASSERT(index >= 0 && index < GetLength());
    // The range is tested again after the assertion, so a bad index reads as L'\0'. The index
    // equal to the length counts as bad too.
    return (index >= 0 && index < GetLength()) ? m_s[static_cast<size_t>(index)] : L'\0';
}

void CString::SetAt(int index, wchar_t ch) {
    VB_ASSERT(index >= 0 && index < GetLength());
    if (index >= 0 && index < GetLength())
        m_s[static_cast<size_t>(index)] = ch;
}

// Compares up to the first zero unit on either side, so text behind an embedded zero does not
// count; null compares as an empty string.
int CString::Compare(const wchar_t* other) const {
    return wcscmp(m_s.c_str(), other ? other : L"");
}

int CString::CompareNoCase(const wchar_t* other) const {
    // Case is folded by the C library's locale here, unlike MakeLower and MakeUpper, which ask the
    // system.
    return _wcsicmp(m_s.c_str(), other ? other : L"");
}

CString CString::Left(int count) const {
    if (count <= 0)
        return CString();
    // substr stops at the end of the string, so a count beyond the length gives the whole text.
    return CString(m_s.substr(0, static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    // A negative start moves to 0 without shortening count: Mid(-2, 3) of "abcdef" is "abc".
    if (first < 0)
        first = 0;
    // substr throws when the start lies beyond the end, so that case has to leave here.
    if (first >= GetLength() || count <= 0)
        return CString();
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0)
        return CString();
    // Without this test the subtraction below would wrap around for a count above the length. For
    // "abcd" and count 2 it gives start 2, hence "cd".
    if (count >= GetLength())
        return *this;
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(count)));
}

int CString::Find(wchar_t ch, int start) const {
    if (start < 0 || start >= GetLength())
        return -1;
    size_t pos = m_s.find(ch, static_cast<size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const wchar_t* sub, int start) const {
    // Unlike the search for a single character, a start equal to the length is allowed: an empty
    // sub is found there.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t pos = m_s.find(sub, static_cast<size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t ch) const {
    size_t pos = m_s.rfind(ch);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const wchar_t* chars) const {
    if (!chars)
        return -1;
    size_t pos = m_s.find_first_of(chars);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
    // An empty search text would match at each position without moving on, and the loop below
    // would not end.
    if (!oldText || !*oldText)
        return 0;
    // Both arguments are copied first, so they may point into this string. A null newText deletes
    // the matches.
    const std::wstring from(oldText);
    const std::wstring to(newText ? newText : L"");
    size_t pos = m_s.find(from);
    if (pos == std::wstring::npos)
        return 0;
    std::wstring out;
    out.reserve(m_s.size());
    size_t last = 0;
    int count = 0;
    // Each round copies the text between two matches, then the replacement. The search goes on in
    // the old text behind the match, so inserted text is not searched again: "aa" to "a" turns
    // "aaaa" into "aa" and returns 2.
    while (pos != std::wstring::npos) {
        out.append(m_s, last, pos - last);
        out += to;
        last = pos + from.size();
        ++count;
        pos = m_s.find(from, last);
    }
    out.append(m_s, last, std::wstring::npos);
    m_s.swap(out);
    return count;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
    int count = 0;
    for (auto& c : m_s) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Remove(wchar_t ch) {
    size_t before = m_s.size();
    // std::remove only moves the kept units forward; erase then cuts off the leftover tail.
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, const wchar_t* text) {
    // An index outside the string inserts at the nearer end. The result is the new length, also
    // when null text leaves the string as it was.
    index = std::clamp(index, 0, GetLength());
    if (text)
        m_s.insert(static_cast<size_t>(index), text);
    return GetLength();
}

int CString::Insert(int index, wchar_t ch) {
    index = std::clamp(index, 0, GetLength());
    m_s.insert(m_s.begin() + index, ch);
    return GetLength();
}

int CString::Delete(int index, int count) {
    // As in Mid, count is not reduced for a negative index: Delete(-1, 2) removes the first two
    // units. A count past the end stops at the end.
    if (index < 0)
        index = 0;
    if (count > 0 && index < GetLength())
        m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

static const wchar_t kWhitespace[] = L" \t\r\n\v\f";

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::TrimLeft() { return TrimLeft(kWhitespace); }
CString& CString::TrimRight() { return TrimRight(kWhitespace); }
CString& CString::Trim(const wchar_t* chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::TrimLeft(const wchar_t* chars) {
    // A null or empty set trims nothing. When the whole string consists of units from the set, the
    // search gives npos and all of it is erased.
    size_t pos = m_s.find_first_not_of(chars ? chars : L"");
    m_s.erase(0, pos == std::wstring::npos ? m_s.size() : pos);
    return *this;
}

CString& CString::TrimRight(const wchar_t* chars) {
    size_t pos = m_s.find_last_not_of(chars ? chars : L"");
    // pos is the last unit to keep: for "ab" followed by two blanks it is 1, and the erase starts
    // at 2.
    m_s.erase(pos == std::wstring::npos ? 0 : pos + 1);
    return *this;
}

CString& CString::MakeLower() {
    if (!m_s.empty())
        CharLowerBuffW(&m_s[0], static_cast<DWORD>(m_s.size()));
    return *this;
}

CString& CString::MakeUpper() {
    if (!m_s.empty())
        CharUpperBuffW(&m_s[0], static_cast<DWORD>(m_s.size()));
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

// Measures the result, then prints into a buffer of that size. The string is cleared before the
// arguments are read, so none of them may point into this string.
void CString::FormatV(const wchar_t* format, va_list args) {
    m_s.clear();
    if (!format)
        return;
    va_list count;
    // Measuring uses up a va_list, so it works on a copy and leaves args for the real output.
    va_copy(count, args);
    int needed = _vscwprintf(format, count);
    va_end(count);
    // Negative is a formatting error, zero an empty result; both leave the string empty.
    if (needed <= 0)
        return;
    // The measured length excludes the terminator, hence one more: "12345" needs 5 and gets a
    // buffer of 6.
    std::vector<wchar_t> buffer(static_cast<size_t>(needed) + 1);
    int written = _vsnwprintf(buffer.data(), buffer.size(), format, args);
    if (written > 0)
        m_s.assign(buffer.data(), static_cast<size_t>(std::min(written, needed)));
}

void CString::Format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...) {
    // The new text is built in a separate string, so the arguments may point into this one, which
    // Format does not allow.
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    m_s += tail.m_s;
}

// The string grows to minLength at least and keeps its contents. Until ReleaseBuffer is called,
// GetLength reports this enlarged size; the pointer holds only until the string is next changed.
wchar_t* CString::GetBuffer(int minLength) {
    if (minLength > GetLength())
        m_s.resize(static_cast<size_t>(minLength));
    // One spare element keeps the terminator of a full buffer inside the string.
    m_s.reserve(m_s.size() + 1);
    return &m_s[0];
}

wchar_t* CString::GetBufferSetLength(int length) {
    m_s.resize(Clamp(length));
    return &m_s[0];
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        size_t len = 0;
        // The scan is bounded by the size, so a buffer filled without a zero keeps its full
        // length.
        while (len < m_s.size() && m_s[len] != L'\0')
            ++len;
        m_s.resize(len);
    } else {
        // Capped at the present size: a release can shorten the string but not lengthen it.
        m_s.resize(std::min(static_cast<size_t>(newLength), m_s.size()));
    }
}

std::string CString::ToUtf8() const {
    if (m_s.empty())
        return std::string();
    // The first call only measures. With the length passed explicitly, embedded zeros are
    // converted as well and no terminator is counted.
    int n = WideCharToMultiByte(CP_UTF8, 0, m_s.data(), GetLength(), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, m_s.data(), GetLength(), &out[0], n, nullptr, nullptr);
    return out;
}

CString CString::FromUtf8(const char* text, int length) {
    if (!text)
        return CString();
    if (length < 0)
        length = static_cast<int>(strlen(text));
    // MultiByteToWideChar reports an error for a length of 0, so empty input is answered here.
    if (length == 0)
        return CString();
    int n = MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text, length, &out[0], n);
    return CString(std::move(out));
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, const wchar_t* b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const wchar_t* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, wchar_t b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(wchar_t a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString GetLastErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer to its own memory in buffer, which
    // explains the cast and the LocalFree below. IGNORE_INSERTS is needed because no arguments are
    // supplied for placeholders in system messages.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    CString text;
    if (n && buffer)
        text = CString(buffer, static_cast<int>(n)).TrimRight();
    if (buffer)
        LocalFree(buffer);
    // A code without a system message still gives readable text, such as "error 12345".
    if (text.IsEmpty())
        text.Format(L"error %lu", static_cast<unsigned long>(error));
    return text;
}

void TraceLastError(const wchar_t* what) {
    // Read before anything else, since later calls may overwrite the thread's last error.
    DWORD error = GetLastError();
    CString line;
    line.Format(L"Verbantine: %s: %s\n", what ? what : L"", GetLastErrorText(error).GetString());
    OutputDebugStringW(line);
}

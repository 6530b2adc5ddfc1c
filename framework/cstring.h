// CString: an owned UTF-16 string with the subset of the MFC interface the program uses.
#pragma once

#include "framework/base.h"

#include <cstdarg>
#include <functional>
#include <string>

// Wraps a std::wstring so that null pointers and signed int lengths can be used without harm to
// it. Copies are independent and moves are cheap, as the defaulted members leave both to
// std::wstring. Lengths and indexes count UTF-16 units, so a character outside the basic plane
// takes two. Zeros may be embedded: members that work on a length keep them, while those that take
// a bare pointer stop at the first one.
class CString {
public:
    CString() = default;
    CString(const wchar_t* text) : m_s(text ? text : L"") {}
    // Copies exactly length units without stopping at a zero, so text must have that many
    // readable. A negative length or null text gives an empty string.
    CString(const wchar_t* text, int length) : m_s(text ? text : L"", text ? Clamp(length) : 0) {}
    // Explicit, so a single character does not turn into a string unasked; a repeat of 0 or less
    // gives an empty string.
    explicit CString(wchar_t ch, int repeat = 1) : m_s(Clamp(repeat), ch) {}
    CString(const std::wstring& text) : m_s(text) {}
    CString(std::wstring&& text) : m_s(std::move(text)) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    ~CString() = default;

    // Numbers never become strings by accident.
    CString(int) = delete;
    CString(unsigned) = delete;
    CString(long) = delete;
    // Narrow text has to come in through FromUtf8, where its encoding is stated.
    CString(const char*) = delete;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const wchar_t* text) {
        m_s = text ? text : L"";
        return *this;
    }
    CString& operator=(wchar_t ch) {
        m_s.assign(1, ch);
        return *this;
    }
    CString& operator=(int) = delete;

    CString& operator+=(const CString& other) {
        m_s += other.m_s;
        return *this;
    }
    // Null appends nothing; std::wstring itself must not be given a null pointer.
    CString& operator+=(const wchar_t* text) {
        if (text)
            m_s += text;
        return *this;
    }
    CString& operator+=(wchar_t ch) {
        m_s += ch;
        return *this;
    }
    // Without the deleted overloads a number would convert to wchar_t: += 65 would append "A", not
    // "65".
    CString& operator+=(int) = delete;
    CString& operator+=(unsigned) = delete;
    CString& operator+=(long) = delete;

    // The pointer belongs to this string and holds until it is changed or destroyed. Variadic
    // calls such as Format do not apply this conversion; pass GetString() there.
    operator const wchar_t*() const { return m_s.c_str(); }
    const wchar_t* GetString() const { return m_s.c_str(); }
    const std::wstring& str() const { return m_s; }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    wchar_t GetAt(int index) const;
    void SetAt(int index, wchar_t ch);
    // Returns a copy of the unit, so writing goes through SetAt.
    wchar_t operator[](int index) const { return GetAt(index); }

    int Compare(const wchar_t* other) const;
    int CompareNoCase(const wchar_t* other) const;

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* chars) const;

    // Replaces every occurrence, returns how many were replaced.
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Replace(wchar_t oldCh, wchar_t newCh);
    int Remove(wchar_t ch);
    int Insert(int index, const wchar_t* text);
    int Insert(int index, wchar_t ch);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(const wchar_t* chars);
    CString& TrimLeft(const wchar_t* chars);
    CString& TrimRight(const wchar_t* chars);

    // Case conversion by the system's Unicode tables, not the C library's locale.
    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();

    // printf-style formatting with the Windows C library's wide rules (%s is a wide string).
    void Format(const wchar_t* format, ...);
    void AppendFormat(const wchar_t* format, ...);
    // The caller starts and ends args, and must not read from it again after this call.
    void FormatV(const wchar_t* format, va_list args);

    // Direct access for APIs that fill a buffer; ReleaseBuffer(-1) takes the length up to
    // the first zero.
    wchar_t* GetBuffer(int minLength);
    // Sets the length exactly, cutting longer text, whereas GetBuffer only ever enlarges.
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    std::string ToUtf8() const;
    static CString FromUtf8(const char* text, int length = -1);

private:
    // Cast directly, a negative int would become a huge size_t; here -1 becomes 0.
    static size_t Clamp(int n) { return n > 0 ? static_cast<size_t>(n) : 0; }
    std::wstring m_s;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const wchar_t* b);
CString operator+(const wchar_t* a, const CString& b);
CString operator+(const CString& a, wchar_t b);
CString operator+(wchar_t a, const CString& b);

// Compares the full contents, embedded zeros included. The overloads with a pointer go through
// Compare, which ends at the first zero and takes null as empty.
inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
inline bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
inline bool operator!=(const wchar_t* a, const CString& b) { return !(a == b); }
// Orders by unit value, case-sensitive and independent of locale, over the same contents as ==, so
// ordered containers stay consistent.
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }

// Lets CString be a key in unordered containers. It hashes the same contents that == compares, so
// equal strings have equal hashes.
template <> struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::wstring>()(s.str()); }
};

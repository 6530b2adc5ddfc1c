// The text that macros are searched and replaced in: a plain string, or the content of a
// rich-edit control. Both offer the same few operations, so the macro scanners run the same
// steps on either.
#pragma once

#include "framework/cstring.h"

#include <string>
#include <string_view>

class CRulerRichEditCtrl;

// What replaces a macro: plain text, or (in a rich-edit control) an RTF text. A literal is
// plain text in which no macro is found afterwards.
struct MacroValue {
    CString text;
    bool rtf = false;
    bool literal = false;
};

class MacroText {
public:
    virtual ~MacroText() = default;

    virtual long Length() = 0;
    // The first occurrence of what at or behind from, -1 when there is none. A plain text
    // matches exactly; a rich-edit control in any letter case.
    virtual long Find(std::wstring_view what, long from) = 0;
    virtual wchar_t CharAt(long pos) = 0;
    // The characters first .. last (exclusive).
    virtual CString Range(long first, long last) = 0;
    // Puts the value in place of first .. last; returns the position behind the inserted text.
    virtual long Replace(long first, long last, const MacroValue& value) = 0;
    // A promise that the text before pos is neither read nor changed any more; a plain text
    // keeps that part aside so that later replacements do not move it. Breaking the promise
    // costs time only.
    virtual void Commit(long /*pos*/) {}
};

// A plain string held as a committed front part and a pending rest with free room before it,
// so a replacement at the front of the pending part costs the length of the value only.
class PlainMacroText : public MacroText {
public:
    explicit PlainMacroText(const CString& text);

    // The whole text.
    CString Take() const;

    long Length() override;
    long Find(std::wstring_view what, long from) override;
    wchar_t CharAt(long pos) override;
    CString Range(long first, long last) override;
    long Replace(long first, long last, const MacroValue& value) override;
    void Commit(long pos) override;

private:
    size_t PendingSize() const { return m_buffer.size() - m_gap; }
    const wchar_t* Pending() const { return m_buffer.data() + m_gap; }
    // Moves the committed text from pos on back to the front of the pending part.
    void Uncommit(size_t pos);
    void Prepend(const wchar_t* text, size_t count);

    std::wstring m_committed;
    std::wstring m_buffer; // [0, m_gap) free room, [m_gap, size) the pending text
    size_t m_gap = 0;
};

// The text of a rich-edit control, searched with EM_FINDTEXTEX (FR_DOWN: any letter case) and
// read with EM_GETTEXTRANGE; positions are the control's character positions. The object
// keeps the text's length between its own changes, so nothing else may change the control
// while it is in use.
class RichMacroText : public MacroText {
public:
    explicit RichMacroText(CRulerRichEditCtrl& control) : m_control(control) {}

    long Length() override;
    long Find(std::wstring_view what, long from) override;
    // The same, ending the search at to (-1: the end of the text).
    long Find(std::wstring_view what, long from, long to);
    wchar_t CharAt(long pos) override;
    CString Range(long first, long last) override;
    // Plain text goes in with EM_REPLACESEL and takes the formatting of the replaced text; RTF
    // is streamed into the selection.
    long Replace(long first, long last, const MacroValue& value) override;
    // The same for plain text, with or without undo.
    long ReplacePlain(long first, long last, const CString& text, bool canUndo);
    // Deletes first .. last (WM_CLEAR).
    void Delete(long first, long last);

private:
    long FindIn(const std::wstring& what, long from, long to);
    long CaretEnd();

    CRulerRichEditCtrl& m_control;
    long m_length = -1; // -1: not known
};

/*
 * Implements search, reading and replacement on two kinds of macro text. The plain one keeps
 * finished text in m_committed and the rest in m_buffer behind m_gap free places; positions count
 * through both parts, and moving the border between them leaves the text itself unchanged. The
 * rich one edits the control through its selection and caches the length, which its own edits
 * adjust or drop. Replace returns the position behind the new text, from which a front-to-back
 * walk can go on.
 */
#include "engine/macro_text.h"

#include "kits/rulerrichedit.h"

#include <algorithm>
#include <richedit.h>

// ---- PlainMacroText ----

PlainMacroText::PlainMacroText(const CString& text) : m_buffer(text.str()) {}

CString PlainMacroText::Take() const {
    std::wstring whole;
    whole.reserve(m_committed.size() + PendingSize());
    whole.append(m_committed);
    whole.append(Pending(), PendingSize());
    return CString(std::move(whole));
}

long PlainMacroText::Length() {
    return static_cast<long>(m_committed.size() + PendingSize());
}

long PlainMacroText::Find(std::wstring_view what, long from) {
    if (from < 0)
        from = 0;
    // A start inside the committed part moves the border back, so that the search sees one
    // unbroken piece. The pending view must be taken after this, since Uncommit may exchange
    // m_buffer.
    if (static_cast<size_t>(from) < m_committed.size())
        Uncommit(static_cast<size_t>(from));
    const std::wstring_view pending(Pending(), PendingSize());
    const size_t offset = static_cast<size_t>(from) - m_committed.size();
    if (offset > pending.size())
        return -1;
    const size_t found = pending.find(what, offset);
    if (found == std::wstring_view::npos)
        return -1;
    return static_cast<long>(m_committed.size() + found);
}

wchar_t PlainMacroText::CharAt(long pos) {
    if (pos < 0 || pos >= Length())
        return 0;
    const auto index = static_cast<size_t>(pos);
    if (index < m_committed.size())
        return m_committed[index];
    return Pending()[index - m_committed.size()];
}

CString PlainMacroText::Range(long first, long last) {
    first = std::clamp(first, 0L, Length());
    last = std::clamp(last, first, Length());
    std::wstring range;
    range.reserve(static_cast<size_t>(last - first));
    const size_t committed = m_committed.size();
    for (size_t i = static_cast<size_t>(first); i < static_cast<size_t>(last) && i < committed; ++i)
        range += m_committed[i];
    const size_t from = std::max(static_cast<size_t>(first), committed);
    if (from < static_cast<size_t>(last))
        range.append(Pending() + (from - committed), static_cast<size_t>(last) - from);
    return CString(std::move(range));
}

// After Commit(first) the replaced characters lead the pending part; widening the gap drops them,
// and the value is written into that room. Putting 12 for 2 .. 5 in ab%X%cd commits ab, takes
// m_gap from 2 to 5 and back to 3, and returns 4.
long PlainMacroText::Replace(long first, long last, const MacroValue& value) {
    Commit(first);
    const size_t removed = std::min(static_cast<size_t>(std::max(last - first, 0L)), PendingSize());
    m_gap += removed;
    Prepend(value.text.GetString(), static_cast<size_t>(value.text.GetLength()));
    return first + value.text.GetLength();
}

void PlainMacroText::Commit(long pos) {
    if (pos < 0)
        pos = 0;
    const auto target = static_cast<size_t>(pos);
    if (target < m_committed.size()) {
        Uncommit(target);
        return;
    }
    const size_t count = std::min(target - m_committed.size(), PendingSize());
    m_committed.append(Pending(), count);
    m_gap += count;
}

void PlainMacroText::Uncommit(size_t pos) {
    const size_t count = m_committed.size() - pos;
    // The characters are read from m_committed, so it may shrink only afterwards.
    Prepend(m_committed.data() + pos, count);
    m_committed.resize(pos);
}

// Writes text directly before the pending part. It must not point into m_buffer, which may be
// exchanged here. With no gap, 100 characters pending and 10 to insert, the new room is 110 and a
// gap of 100 remains.
void PlainMacroText::Prepend(const wchar_t* text, size_t count) {
    if (count == 0)
        return;
    if (m_gap < count) {
        // New room in front: at least as much again as the pending text, so a run of
        // replacements moves each character a bounded number of times.
        const size_t pending = PendingSize();
        const size_t room = count + std::max(pending, count);
        std::wstring grown(room + pending, L'\0');
        std::copy_n(Pending(), pending, grown.begin() + static_cast<std::ptrdiff_t>(room));
        m_buffer.swap(grown);
        m_gap = room;
    }
    m_gap -= count;
    std::copy_n(text, count, m_buffer.begin() + static_cast<std::ptrdiff_t>(m_gap));
}

// ---- RichMacroText ----

long RichMacroText::Length() {
    if (m_length < 0)
        m_length = m_control.GetRichEditCtrl().GetTextLengthEx(GTL_NUMCHARS | GTL_PRECISE);
    return m_length;
}

long RichMacroText::Find(std::wstring_view what, long from) {
    return Find(what, from, -1);
}

long RichMacroText::Find(std::wstring_view what, long from, long to) {
    // A search to the end of the text costs the control time in proportion to the whole text,
    // so it looks in growing windows, each overlapping the last by the length of what less
    // one: the first match is the same.
    const std::wstring needle(what);
    const long size = static_cast<long>(needle.size());
    const long length = Length();
    const long end = to < 0 || to > length ? length : to;
    long start = std::max(from, 0L);
    for (long window = 256; size > 0 && start + size <= end; window *= 2) {
        // For 6 characters sought in 1000 without a match, the windows are 0 to 256, 251 to 763
        // and 758 to 1000. A window is never shorter than the needle, so start moves forward each
        // time.
        const long stop = std::min(end, start + std::max(window, size));
        const long found = FindIn(needle, start, stop);
        if (found >= 0 || stop >= end)
            return found;
        start = stop - (size - 1);
    }
    return -1;
}

long RichMacroText::FindIn(const std::wstring& what, long from, long to) {
    FINDTEXTEXW find = {};
    find.chrg.cpMin = from;
    find.chrg.cpMax = to;
    find.lpstrText = what.c_str();
    return static_cast<long>(m_control.GetRichEditCtrl().SendMessage(
        EM_FINDTEXTEXW, FR_DOWN, reinterpret_cast<LPARAM>(&find)));
}

wchar_t RichMacroText::CharAt(long pos) {
    if (pos < 0)
        return 0;
    const CString one = Range(pos, pos + 1);
    return one.IsEmpty() ? L'\0' : one[0];
}

CString RichMacroText::Range(long first, long last) {
    if (first < 0)
        first = 0;
    // This also keeps the range 0 .. -1 from the control, which would take it as the whole text.
    if (last <= first)
        return CString();
    CString text;
    wchar_t* buffer = text.GetBuffer(static_cast<int>(last - first) + 1);
    TEXTRANGEW range = {{first, last}, buffer};
    const auto count = static_cast<int>(m_control.GetRichEditCtrl().SendMessage(
        EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    text.ReleaseBuffer(std::max(count, 0));
    return text;
}

long RichMacroText::Replace(long first, long last, const MacroValue& value) {
    if (!value.rtf)
        return ReplacePlain(first, last, value.text, false);
    m_control.GetRichEditCtrl().SetSel(first, last);
    m_control.ReplaceSelectionRtf(value.text);
    // The length of the RTF source does not tell how many characters it adds, so Length has to ask
    // the control again.
    m_length = -1;
    return CaretEnd();
}

long RichMacroText::ReplacePlain(long first, long last, const CString& text, bool canUndo) {
    CRichEditCtrl& edit = m_control.GetRichEditCtrl();
    edit.SetSel(first, last);
    edit.ReplaceSel(text, canUndo ? TRUE : FALSE);
    // The end is read from the control, since RichEdit may store a CR LF pair as one character.
    // Replacing 10 .. 15 with 8 characters gives 18 and adds 8 - 5 = 3 to a known length; last
    // must therefore be a real position, not -1.
    const long behind = CaretEnd();
    if (m_length >= 0)
        m_length += (behind - first) - (last - first);
    return behind;
}

void RichMacroText::Delete(long first, long last) {
    CRichEditCtrl& edit = m_control.GetRichEditCtrl();
    edit.SetSel(first, last);
    edit.SendMessage(WM_CLEAR);
    m_length = -1;
}

long RichMacroText::CaretEnd() {
    long start = 0, end = 0;
    m_control.GetRichEditCtrl().GetSel(start, end);
    return end;
}

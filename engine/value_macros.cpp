#include "engine/value_macros.h"

#include "engine/macro_evaluators.h"

#include <algorithm>
#include <vector>

CString ClipHistoryToken(int n) {
    CString token;
    token.Format(L"%%ClipAsPlainText(%d)%%", n);
    return token;
}

bool FindMacro(MacroText& text, std::wstring_view prefix, long from, long& start, long& end,
               CString& argument) {
    start = text.Find(prefix, from);
    if (start < 0) {
        start = -1;
        return false;
    }
    const long argumentStart = start + static_cast<long>(prefix.size());
    // The character before a ")%" is the argument's last one (or the prefix's "(").
    for (long from = argumentStart;;) {
        const long close = text.Find(kMacroTerminator, from);
        if (close < 0)
            return false;
        argument = text.Range(argumentStart, close);
        if (argument.IsEmpty() || argument[argument.GetLength() - 1] != L'\\') {
            end = close + 2;
            return true;
        }
        from = close + 1;
    }
}

namespace {

// A value inserted by a replacement, with the depth of the macros inside it. A layer reaches
// from its start (or from the last characters before it, see below) up to the point where
// endRemaining characters of the text are left; the positions are kept as the count of
// characters behind them, which later replacements further on do not change.
struct Layer {
    long endRemaining;
    int depth;
};

} // namespace

bool ExpandMacroKind(MacroText& text, std::wstring_view prefix, const MacroEvaluator& evaluate,
                     MacroBudget& budget) {
    const long backOff = static_cast<long>(prefix.size()) - 1;
    std::vector<Layer> layers = {{0, 0}};
    long from = 0;
    for (;;) {
        long start = 0, end = 0;
        CString argument;
        if (!FindMacro(text, prefix, from, start, end, argument))
            return true;
        text.Commit(start);
        const long length = text.Length();
        // The layers that end before the macro are behind us; the macro belongs to the
        // innermost layer left.
        while (layers.size() > 1 && layers.back().endRemaining >= length - start)
            layers.pop_back();
        const int depth = layers.back().depth;
        const long remainingAfter = length - end;
        while (layers.size() > 1 && layers.back().endRemaining >= remainingAfter)
            layers.pop_back();

        MacroValue value;
        if (depth >= kMaxMacroDepth || (depth > 0 && budget.nested >= kMaxNestedExpansions)) {
            value.text = kMacroRecursionError;
        } else {
            if (depth > 0)
                ++budget.nested;
            if (!evaluate(DecodeLiterals(argument), value))
                return false;
            if (value.literal)
                value.text = EncodeLiteral(value.text);
            else if (!value.rtf)
                EscapeLiteralMarks(value.text);
        }
        text.Replace(start, end, value);
        layers.push_back({remainingAfter, depth + 1});
        // No occurrence of the prefix starts before this macro, so the next one starts at the
        // earliest where its first characters could still be the last ones before the value.
        // Those characters count as part of the value's layer.
        from = std::max(start - backOff, 0L);
    }
}

bool ListMacroValue(const CString& argument, bool noInteraction,
                    const std::function<int(CString& text)>& runDialog, CString& value) {
    if (noInteraction) {
        value = PickRandomLine(argument);
    } else {
        value = argument;
        if (runDialog(value) != IDOK)
            return false;
    }
    value.Replace(L"\\)%", L")%");
    return true;
}

CString RandomFromListValue(const CString& argument) {
    CString value = PickRandomLine(argument);
    value.Replace(L"\\)%", L")%");
    return value;
}

// ---- Literals ----

CString EncodeLiteral(const CString& text) {
    if (text.IsEmpty())
        return CString();
    std::wstring encoded;
    encoded.reserve(static_cast<size_t>(text.GetLength()) + 2);
    encoded += kLiteralOpen;
    for (wchar_t ch : text.str()) {
        if (ch == L'%')
            encoded += kLiteralPercent;
        else if (ch == L')')
            encoded += kLiteralParen;
        else if (ch >= kLiteralOpen && ch <= kLiteralEscape) {
            encoded += kLiteralEscape;
            encoded += static_cast<wchar_t>(L'A' + (ch - kLiteralOpen));
        } else
            encoded += ch;
    }
    encoded += kLiteralClose;
    return CString(std::move(encoded));
}

void EscapeLiteralMarks(CString& text) {
    if (!HasLiteralMarks(text))
        return;
    const wchar_t escaped[] = {kLiteralOpen, kLiteralEscape, L'A', kLiteralClose, 0};
    std::wstring out;
    out.reserve(static_cast<size_t>(text.GetLength()) + 8);
    for (wchar_t ch : text.str()) {
        if (ch == kLiteralOpen)
            out += escaped;
        else
            out += ch;
    }
    text = CString(std::move(out));
}

CString DecodeLiterals(const CString& text) {
    if (!HasLiteralMarks(text))
        return text;
    const std::wstring& in = text.str();
    std::wstring out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const size_t close =
            in[i] == kLiteralOpen ? in.find(kLiteralClose, i + 1) : std::wstring::npos;
        if (close == std::wstring::npos) {
            out += in[i];
            continue;
        }
        for (size_t k = i + 1; k < close; ++k) {
            const wchar_t ch = in[k];
            if (ch == kLiteralPercent)
                out += L'%';
            else if (ch == kLiteralParen)
                out += L')';
            else if (ch == kLiteralEscape && k + 1 < close && in[k + 1] >= L'A' &&
                     in[k + 1] <= L'E') {
                out += static_cast<wchar_t>(kLiteralOpen + (in[k + 1] - L'A'));
                ++k;
            } else
                out += ch;
        }
        i = close;
    }
    return CString(std::move(out));
}

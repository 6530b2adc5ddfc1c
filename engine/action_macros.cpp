/*
 * Finds action macros in a text and turns them into paste steps, flattened copy text or a shell
 * call. FindActionMacro searches through the MacroText interface, so plain strings and rich-edit
 * content share one search, and the splitting and flattening functions are built around it. Each
 * of them searches the raw text first and decodes literals afterwards, because the positions found
 * count undecoded characters.
 */
#include "engine/action_macros.h"

#include "engine/macro_evaluators.h"
#include "engine/value_macros.h"
#include "kits/rulerrichedit.h"

#include <algorithm>
#include <shellapi.h>

namespace {

struct ActionPrefix {
    const wchar_t* upper;
    int length;
    ActionMacroKind kind;
};

constexpr ActionPrefix kActionPrefixes[] = {
    {L"CONTROL(", 8, ActionMacroKind::Control},
    {L"PRINT(", 6, ActionMacroKind::Print},
    {L"OPEN(", 5, ActionMacroKind::Open},
    {L"CLIP(", 5, ActionMacroKind::Clip},
};
// Must equal the longest length in the table: PrefixOf cuts the name to this many characters, so a
// longer beginning could not match.
constexpr int kLongestActionPrefix = 8;

const ActionPrefix* PrefixOf(const CString& name) {
    CString head = name.Left(kLongestActionPrefix);
    head.MakeUpper();
    for (const ActionPrefix& prefix : kActionPrefixes) {
        if (head.Left(prefix.length) == prefix.upper)
            return &prefix;
    }
    return nullptr;
}

// Decodes the literals of the control's text before limit (-1: all of it); returns the
// limit moved by what the decoding changed before it.
long DecodeLiteralsInRichEdit(RichMacroText& text, long limit) {
    const wchar_t open[] = {kLiteralOpen, 0};
    const wchar_t close[] = {kLiteralClose, 0};
    long pos = 0;
    for (;;) {
        const long first = text.Find(open, pos, limit);
        if (first < 0)
            return limit;
        const long last = text.Find(close, first + 1, limit);
        if (last < 0)
            return limit;
        const CString decoded = DecodeLiterals(text.Range(first, last + 1));
        const long behind = text.ReplacePlain(first, last + 1, decoded, false);
        // Keeps limit on the same character after a change of length. With limit 20, a literal
        // from 5 up to 12 that decodes to 4 characters ends at 9, so limit becomes 17.
        if (limit >= 0)
            limit += behind - (last + 1);
        // Goes on behind the decoded text, so that its content is not decoded a second time.
        pos = behind;
    }
}

} // namespace

ActionMacroKind ClassifyActionMacro(const CString& name) {
    const ActionPrefix* prefix = PrefixOf(name);
    return prefix ? prefix->kind : ActionMacroKind::None;
}

CString ActionMacroArgument(const CString& name) {
    const ActionPrefix* prefix = PrefixOf(name);
    return prefix ? name.Mid(prefix->length) : CString();
}

CString FlattenActionMacro(const CString& name) {
    switch (ClassifyActionMacro(name)) {
    case ActionMacroKind::Print:
        return ActionMacroArgument(name);
    case ActionMacroKind::Control: {
        CString upper = name;
        upper.MakeUpper();
        if (upper == L"CONTROL(TAB")
            return CString(L"\t");
        if (upper == L"CONTROL(ENTER")
            return CString(L"\r\n");
        if (upper == L"CONTROL(SPACE")
            return CString(L" ");
        return CString();
    }
    default:
        return CString();
    }
}

bool FindActionMacro(MacroText& text, long from, ActionMacroMatch& match) {
    // The first ")%" without a backslash before it at or behind a position; once found it is
    // also the first one for every later "%" that lies at least two characters before it.
    long close = -1;
    bool searched = false;
    for (;;) {
        const long pos = text.Find(L"%", from);
        if (pos < 0)
            return false;
        // The end found earlier is kept while it still fits, which saves a search per percent
        // sign. In "a% b %Print(x)%" the stray sign at 1 finds the end at 13, and the sign at 5
        // uses it again because 13 is not below 7.
        if (!searched || close < pos + 2) {
            close = text.Find(kMacroTerminator, pos + 2);
            while (close > 0 && text.CharAt(close - 1) == L'\\')
                close = text.Find(kMacroTerminator, close + 1);
            searched = true;
        }
        if (close < 0)
            return false;
        // Stops at the terminator, so a short name is not judged with characters that follow it.
        const long headEnd = std::min(pos + 1 + kLongestActionPrefix, close);
        // None of the beginnings holds ")" or "\", so the raw head decides as the name would.
        if (PrefixOf(text.Range(pos + 1, headEnd))) {
            match.start = pos;
            match.end = close + 2;
            match.name = text.Range(pos + 1, close);
            match.name.Replace(L"\\)", L")");
            return true;
        }
        from = pos + 1;
    }
}

void FlattenActionMacros(MacroText& text) {
    long from = 0;
    ActionMacroMatch match;
    while (FindActionMacro(text, from, match)) {
        MacroValue flat;
        flat.text = FlattenActionMacro(match.name);
        text.Replace(match.start, match.end, flat);
        // Searching again from the start of the inserted text still comes to an end, because the
        // flattened text is shorter than its macro: the 16 characters of "%Control(Enter)%" become
        // two.
        from = match.start;
    }
}

CString SplitActionMacroString(CString& text, CString& segment, bool copyMode) {
    PlainMacroText store(text);
    if (copyMode) {
        FlattenActionMacros(store);
        segment = DecodeLiterals(store.Take());
        text.Empty();
        return CString();
    }
    ActionMacroMatch match;
    if (!FindActionMacro(store, 0, match)) {
        segment = DecodeLiterals(text);
        text.Empty();
        return CString();
    }
    segment = DecodeLiterals(text.Left(match.start));
    // The rest stays undecoded for the next call. From "a%Clip(1)%b" the segment is "a", the
    // returned name "Clip(1" and the text left "b".
    text = text.Mid(match.end);
    return DecodeLiterals(match.name);
}

std::vector<PasteStep> SplitPasteSteps(const CString& text) {
    std::vector<PasteStep> steps;
    PlainMacroText store(text);
    const long length = store.Length();
    long from = 0;
    ActionMacroMatch match;
    // A text that ends with a macro gets no empty last step, while two macros side by side give a
    // second step with an empty segment.
    while (from < length) {
        if (!FindActionMacro(store, from, match)) {
            steps.push_back({DecodeLiterals(store.Range(from, length)), CString()});
            break;
        }
        steps.push_back(
            {DecodeLiterals(store.Range(from, match.start)), DecodeLiterals(match.name)});
        from = match.end;
    }
    return steps;
}

CString SplitActionMacroRichEdit(CRulerRichEditCtrl& control, long& position, bool copyMode) {
    RichMacroText text(control);
    position = -1;
    if (copyMode) {
        FlattenActionMacros(text);
        DecodeLiteralsInRichEdit(text, -1);
        return CString();
    }
    ActionMacroMatch match;
    if (!FindActionMacro(text, 0, match)) {
        DecodeLiteralsInRichEdit(text, -1);
        return CString();
    }
    // Deleted before any decoding, which would shift the positions in match. Literals behind the
    // macro stay as they are for a later call.
    text.Delete(match.start, match.end);
    position = DecodeLiteralsInRichEdit(text, match.start);
    return DecodeLiterals(match.name);
}

// ---- %Open()% ----

void TrimBlanks(CString& text) {
    text.Trim(L" ");
}

OpenMacroCall ParseOpenMacro(const CString& argument) {
    constexpr int kFieldCount = 5;
    CString fields[kFieldCount];
    int start = 0;
    // A missing bar sets start past the length and ends the loop. "a.txt||/p" gives "a.txt", an
    // empty field and "/p", then start is 10 against a length of 9.
    for (int i = 0; i < kFieldCount && start <= argument.GetLength(); ++i) {
        int bar = argument.Find(L'|', start);
        if (bar < 0)
            bar = argument.GetLength();
        fields[i] = argument.Mid(start, bar - start);
        TrimBlanks(fields[i]);
        start = bar + 1;
    }
    OpenMacroCall call;
    call.file = fields[0];
    call.operation = fields[1];
    call.parameters = fields[2];
    call.directory = fields[4];
    if (!fields[3].IsEmpty()) {
        call.show = ReadCInteger(fields[3]);
        // Text that is no number also reads as 0, which is SW_HIDE, and would hide the window;
        // only a plain "0" may ask for that.
        if (call.show == 0 && fields[3] != L"0")
            call.show = SW_SHOWNORMAL;
    }
    return call;
}

HINSTANCE ExecuteOpenMacro(const CString& argument) {
    const OpenMacroCall call = ParseOpenMacro(argument);
    HINSTANCE result = ShellExecuteW(nullptr, call.operation, call.file, call.parameters,
                                     call.directory, call.show);
    Sleep(10);
    // Failure shows as a value of 32 or less, so a test for null is not enough.
    return result;
}

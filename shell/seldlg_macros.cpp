// The macro language on the String Selection dialog box: value macros expanded in a plain
// string or in the hidden rich edit, and the action macros that split a paste.
#include "engine/action_macros.h"
#include "engine/clipboard.h"
#include "engine/delayed_clipboard.h"
#include "engine/engine_globals.h"
#include "engine/key_sequence_player.h"
#include "engine/list_dialog.h"
#include "engine/macro_evaluators.h"
#include "engine/paste_sequence.h"
#include "engine/value_macros.h"
#include "settings/globals.h"
#include "shell/seldlg.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

void WaitCompatibilityDelay() {
    PasteWait(g_nSleep);
}

CString MacroHistoryText(CSelDlg& dlg, int n) {
    CString text;
    if (const ClipboardEntryList* entry = dlg.GetClipHistoryEntry(n))
        ClipboardSnapshot::GetText(text, *entry);
    return text;
}

// The clipboard as it was before the paste: the snapshot when one was taken, else the
// clipboard itself.
CString MacroClipboardText(const CSelDlg& dlg) {
    CString text;
    if (!dlg.m_clipSnapshot.IsEmpty())
        dlg.m_clipSnapshot.GetText(text);
    else
        GetClipboardText(text);
    return text;
}

struct MacroKindPass {
    const wchar_t* prefix;
    MacroEvaluator evaluate;
};

// Kinds 1 to 6 in their order; rich selects the values of the rich-edit variant.
std::vector<MacroKindPass> ArgumentKinds(CSelDlg& dlg, bool rich, bool noInteraction) {
    std::vector<MacroKindPass> kinds;
    kinds.push_back({kDictionaryPrefix, [&dlg, rich](const CString& key, MacroValue& value) {
                         const auto found = dlg.m_dictionary.find(key);
                         if (found == dlg.m_dictionary.end()) {
                             value.text = kDictionaryKeyError;
                             return true;
                         }
                         const DictionaryEntry& entry = found->second;
                         if (rich) {
                             value.text = entry.data;
                             value.rtf = entry.type != static_cast<int>(ItemType::TextString);
                         } else if (entry.type == static_cast<int>(ItemType::RtfString)) {
                             dlg.m_richEdit.SetRtfText(entry.data);
                             value.text = dlg.m_richEdit.GetPlainText();
                         } else {
                             value.text = entry.data;
                         }
                         return true;
                     }});
    kinds.push_back({kEnvPrefix, [](const CString& name, MacroValue& value) {
                         const wchar_t* found = _wgetenv(name);
                         value.text = found ? found : kEnvironmentVariableError;
                         return true;
                     }});
    kinds.push_back({kExTimePrefix, [&dlg](const CString& parameter, MacroValue& value) {
                         value.text = parameter;
                         FormatExTime(value.text, dlg.m_strLocateForExTime);
                         return true;
                     }});
    kinds.push_back({kRemarkPrefix, [](const CString&, MacroValue& value) {
                         value.text.Empty();
                         return true;
                     }});
    kinds.push_back({kListPrefix, [&dlg, noInteraction](const CString& lines, MacroValue& value) {
                         return ListMacroValue(
                             lines, noInteraction,
                             [&dlg](CString& text) {
                                 dlg.BringToFront();
                                 return RunListDialog(text, &dlg);
                             },
                             value.text);
                     }});
    kinds.push_back({kRandomFromListPrefix, [](const CString& lines, MacroValue& value) {
                         value.text = RandomFromListValue(lines);
                         return true;
                     }});
    return kinds;
}

bool RandomNumberValue(const CString& bounds, MacroValue& value) {
    value.text = EvaluateRandomNumber(bounds);
    // The error text names the macro itself; searched again it would turn into a number.
    value.literal = value.text == kInvalidRandomNumber;
    return true;
}

// Escapes every kLiteralOpen already in the control, as EscapeLiteralMarks does in a string.
void EscapeLiteralMarksInRichEdit(RichMacroText& text) {
    const wchar_t open[] = {kLiteralOpen, 0};
    CString escaped(kLiteralOpen);
    EscapeLiteralMarks(escaped);
    long pos = 0;
    for (long found = text.Find(open, pos); found >= 0; found = text.Find(open, pos))
        pos = text.ReplacePlain(found, found + 1, escaped, false);
}

} // namespace

bool CSelDlg::FindMacroText(const CString& text, const wchar_t* prefix, int& start, int& end,
                            CString& argument) const {
    PlainMacroText store(text);
    long first = -1, behind = -1;
    const bool found = FindMacro(store, prefix, 0, first, behind, argument);
    start = static_cast<int>(first);
    end = static_cast<int>(behind);
    return found;
}

bool CSelDlg::FindMacroRtf(const wchar_t* prefix, long& start, long& end, CString& argument) {
    RichMacroText text(m_richEdit);
    return FindMacro(text, prefix, 0, start, end, argument);
}

bool CSelDlg::ExpandValueMacrosText(CString& text, bool noInteraction) {
    EscapeLiteralMarks(text);
    if (text.Find(L'%') < 0)
        return true;
    MacroBudget budget;
    for (const MacroKindPass& kind : ArgumentKinds(*this, false, noInteraction)) {
        if (text.Find(kind.prefix) < 0)
            continue;
        PlainMacroText store(text);
        const bool expanded = ExpandMacroKind(store, kind.prefix, kind.evaluate, budget);
        text = store.Take();
        if (!expanded)
            return false;
    }
    // The clipboard tokens: whole tokens, each replaced everywhere at once; their text is a
    // literal from here on.
    if (text.Find(kClipTextToken) >= 0)
        text.Replace(kClipTextToken, EncodeLiteral(MacroClipboardText(*this)));
    for (int n = 1; n <= kClipHistoryTokenCount; ++n) {
        const CString token = ClipHistoryToken(n);
        if (text.Find(token) >= 0)
            text.Replace(token, EncodeLiteral(MacroHistoryText(*this, n)));
    }
    if (text.Find(kRandomNumberPrefix) >= 0) {
        PlainMacroText store(text);
        ExpandMacroKind(store, kRandomNumberPrefix, RandomNumberValue, budget);
        text = store.Take();
    }
    return true;
}

bool CSelDlg::ExpandValueMacrosRtf(bool noInteraction) {
    if (!m_richEdit.GetRichEditCtrl().m_hWnd)
        return true;
    RichMacroText text(m_richEdit);
    CString plain = m_richEdit.GetPlainText();
    if (HasLiteralMarks(plain))
        EscapeLiteralMarksInRichEdit(text);
    if (plain.Find(L'%') < 0)
        return true;
    MacroBudget budget;
    for (const MacroKindPass& kind : ArgumentKinds(*this, true, noInteraction)) {
        if (!ExpandMacroKind(text, kind.prefix, kind.evaluate, budget))
            return false;
    }
    // The six clipboard tokens are looked for once, in the text as it is before the first of
    // them is replaced.
    plain = m_richEdit.GetPlainText();
    if (plain.Find(kClipTextToken) >= 0)
        ReplaceAllInRichEdit(kClipTextToken, EncodeLiteral(MacroClipboardText(*this)));
    for (int n = 1; n <= kClipHistoryTokenCount; ++n) {
        const CString token = ClipHistoryToken(n);
        if (plain.Find(token) >= 0)
            ReplaceAllInRichEdit(token, EncodeLiteral(MacroHistoryText(*this, n)));
    }
    RichMacroText changed(m_richEdit);
    ExpandMacroKind(changed, kRandomNumberPrefix, RandomNumberValue, budget);
    return true;
}

void CSelDlg::ReplaceAllInRichEdit(const CString& find, const CString& replacement) {
    if (find.IsEmpty())
        return;
    RichMacroText text(m_richEdit);
    long pos = 0;
    for (long found = text.Find(find.str(), pos); found >= 0; found = text.Find(find.str(), pos))
        pos = text.ReplacePlain(found, found + find.GetLength(), replacement, true);
}

CString CSelDlg::SplitActionMacroText(CString& text, CString& segment, bool copyMode) {
    return SplitActionMacroString(text, segment, copyMode);
}

CString CSelDlg::SplitActionMacroRtf(long& position, bool copyMode) {
    return SplitActionMacroRichEdit(m_richEdit, position, copyMode);
}

void CSelDlg::RunActionMacro(const CString& name) {
    const CString argument = ActionMacroArgument(name);
    switch (ClassifyActionMacro(name)) {
    case ActionMacroKind::Control: {
        CString sequence = argument;
        sequence.MakeUpper();
        m_keyPlayer.Play(sequence);
        break;
    }
    case ActionMacroKind::Print:
        TypeText(argument);
        break;
    case ActionMacroKind::Open:
        ExecuteOpenMacro(argument);
        break;
    case ActionMacroKind::Clip: {
        WaitCompatibilityDelay();
        const ClipboardEntryList* entry = nullptr;
        if (!argument.IsEmpty()) {
            entry = GetClipHistoryEntry(ReadCInteger(argument));
            if (!entry)
                break;
        } else if (!g_bRestoreClipboard && !m_bRestoreAfterPaste) {
            // No saved clipboard to give back: restoring would empty the user's clipboard.
            break;
        }
        // The paste stays busy and the capture disarmed until the paste itself ends.
        m_bBusy = true;
        g_bClipCaptureArmed = false;
        // Offered, so that what comes next waits for the target's read of it.
        WaitForOfferRead();
        const bool restored = OfferCopyOnClipboard(entry ? *entry : m_clipSnapshot.Entries(), false,
                                                   IgnoreMarker::Last);
        // A clipboard that could not be written still holds the last segment; pasting it
        // again would repeat that text.
        if (restored) {
            WaitCompatibilityDelay();
            SendPasteKeys();
        }
        break;
    }
    case ActionMacroKind::None:
        break;
    }
    WaitCompatibilityDelay();
}

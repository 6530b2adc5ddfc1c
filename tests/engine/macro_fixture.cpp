/*
 * Builds the surroundings that macro expansion needs: a dialog object reachable through g_pSelDlg,
 * with its rich edit and tree created as children of a frame that is never shown here. Tests first
 * add dictionary entries, variables or history, then expand text or load RTF and look at the
 * result. The destructor puts the changed globals and variables back.
 */
#include "macro_fixture.h"

#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "settings/globals.h"
#include "store/item_record.h"

#include <cstdlib>
#include <richedit.h>

// The opening brace stays unclosed here; LoadRtf adds the closing one after the body. The space at
// the end finishes \fs20, so that the body's first letters are not read as part of it.
const wchar_t kRtfHeader[] =
    L"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}\\f0\\fs20 ";

// Google Test finds this overload by its name and argument types. The stream takes narrow
// characters, hence UTF-8.
void PrintTo(const CString& text, std::ostream* out) {
    *out << '"' << text.ToUtf8() << '"';
}

void PrintTo(const PasteStep& step, std::ostream* out) {
    *out << "{\"" << step.segment.ToUtf8() << "\", \"" << step.macro.ToUtf8() << "\"}";
}

bool operator==(const PasteStep& a, const PasteStep& b) {
    return a.segment == b.segment && a.macro == b.macro;
}

CString Repeat(const CString& text, int count) {
    CString result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// The frame must exist before the two controls, which are its children. The checks are EXPECT
// because the ASSERT macros return from the function, which a constructor does not allow.
MacroTest::MacroTest() {
    m_savedSleep = g_nSleep;
    g_nSleep = 1;
    m_dlg = std::make_unique<CSelDlg>();
    g_pSelDlg = m_dlg.get();
    EXPECT_TRUE(m_frame.CreateEx(0, nullptr, L"Macro test", WS_OVERLAPPEDWINDOW, 40, 40, 420, 300,
                                 nullptr, nullptr));
    const RECT pixel = {0, 0, 1, 1};
    EXPECT_TRUE(m_dlg->m_richEdit.Create(WS_CHILD | WS_DISABLED, pixel, &m_frame, 32828));
    m_dlg->m_richEdit.GetRichEditCtrl().LimitText(16 * 1024 * 1024);
    // Without word wrap a 1 x 1 pixel control does not lay out one line per character.
    m_dlg->m_richEdit.GetRichEditCtrl().SendMessage(EM_SETTARGETDEVICE, 0, 1);
    const DWORD style = WS_CHILD | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT;
    EXPECT_TRUE(m_dlg->m_tree.CreateEx(0, WC_TREEVIEWW, L"", style, 0, 0, 200, 200, m_frame.m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1006))));
    m_dlg->m_hHistoryFolder = m_dlg->m_tree.AddItem(L"Clipboard history", -1,
                                                    ItemType::HistoryFolder, false, false, nullptr);
}

MacroTest::~MacroTest() {
    // Newest first, so that a variable set twice ends with its oldest value. An empty value makes
    // _wputenv remove the variable, which restores one that was not set before.
    for (auto it = m_savedEnv.rbegin(); it != m_savedEnv.rend(); ++it)
        _wputenv((it->first + L"=" + it->second).c_str());
    // The windows go before the members are destroyed, and the tree before its parent frame, which
    // takes the rich edit with it.
    m_dlg->m_tree.DestroyWindow();
    m_frame.DestroyWindow();
    g_pSelDlg = nullptr;
    g_nSleep = m_savedSleep;
}

void MacroTest::AddText(const wchar_t* key, const wchar_t* value) {
    m_dlg->m_dictionary[key] = {value, static_cast<int>(ItemType::TextString), false};
}

void MacroTest::AddRtf(const wchar_t* key, const wchar_t* rtf) {
    m_dlg->m_dictionary[key] = {rtf, static_cast<int>(ItemType::RtfString), false};
}

void MacroTest::SetEnv(const wchar_t* name, const wchar_t* value) {
    const wchar_t* old = _wgetenv(name);
    // Copied before _wputenv runs, which may invalidate the pointer from _wgetenv.
    m_savedEnv.emplace_back(name, old ? old : L"");
    ASSERT_EQ(_wputenv((std::wstring(name) + L"=" + value).c_str()), 0) << CString(name).ToUtf8();
}

void MacroTest::AddHistoryEntry(const CString& text) {
    ClipboardEntryList formats;
    // The size is in bytes and includes the terminator: "abc" gives (3 + 1) * 2 = 8.
    formats.push_back(MakeClipboardFormatEntry(CF_UNICODETEXT, text.GetString(),
                                               (text.GetLength() + 1) * sizeof(wchar_t)));
    ASSERT_NE(m_dlg->m_tree.AddHistoryItem(text, formats), nullptr);
}

// A caller that passes result judges success itself; without it a failed expansion fails the test.
CString MacroTest::Expand(const CString& text, bool noInteraction, bool* result) {
    CString work = text;
    const bool expanded = m_dlg->ExpandValueMacrosText(work, noInteraction);
    if (result)
        *result = expanded;
    else
        EXPECT_TRUE(expanded) << text.ToUtf8();
    return work;
}

CString MacroTest::ExpandAndFlatten(const CString& text) {
    CString work = Expand(text);
    CString segment;
    // No macro may be returned and no text may remain, otherwise segment would hold only the part
    // before the first action macro.
    EXPECT_EQ(m_dlg->SplitActionMacroText(work, segment, true), L"");
    EXPECT_EQ(work, L"");
    return segment;
}

void MacroTest::LoadRtf(const CString& body) {
    m_dlg->m_richEdit.SetRtfText(CString(kRtfHeader) + body + L"}");
}

// Although const, this moves the selection to the character and leaves it there.
DWORD MacroTest::EffectsAt(long pos) const {
    CRichEditCtrl& edit = m_dlg->m_richEdit.GetRichEditCtrl();
    edit.SetSel(pos, pos + 1);
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    edit.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format.dwEffects;
}

// Helpers of the macro tests: the selection dialog object with its hidden rich edit and a
// selection tree with a clipboard-history folder, dictionary entries, environment variables
// that are put back afterwards, and RTF loaded into the rich edit.
#pragma once

#include "engine/action_macros.h"
#include "shell/seldlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Failure messages show the text, not its address.
void PrintTo(const CString& text, std::ostream* out);

void PrintTo(const PasteStep& step, std::ostream* out);
bool operator==(const PasteStep& a, const PasteStep& b);

// A string of count copies of text.
CString Repeat(const CString& text, int count);

class MacroTest : public testing::Test {
protected:
    MacroTest();
    ~MacroTest() override;

    void AddText(const wchar_t* key, const wchar_t* value);
    void AddRtf(const wchar_t* key, const wchar_t* rtf);
    // Sets a variable of the C runtime's environment for this test.
    void SetEnv(const wchar_t* name, const wchar_t* value);

    // Appends a clipboard-history entry holding text as CF_UNICODETEXT (the newest last).
    void AddHistoryEntry(const CString& text);

    // Expands a plain string; the result is the expanded text (literals still encoded).
    CString Expand(const CString& text, bool noInteraction = true, bool* result = nullptr);
    // Expands and then flattens as a copy does: the text that leaves the program.
    CString ExpandAndFlatten(const CString& text);

    // Loads RTF (a body inside a fixed header) into the hidden rich edit.
    void LoadRtf(const CString& body);
    CString RichText() const { return m_dlg->m_richEdit.GetPlainText(); }
    // Character effects (CFE_BOLD ...) of the character at pos in the rich edit.
    DWORD EffectsAt(long pos) const;

    std::unique_ptr<CSelDlg> m_dlg;
    CWnd m_frame;

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_savedEnv;
    int m_savedSleep = 0;
};

// The RTF header that LoadRtf puts before a body.
extern const wchar_t kRtfHeader[];

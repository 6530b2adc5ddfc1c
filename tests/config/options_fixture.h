// An options dialog over a running selection dialog, created modeless so that a test can set
// its controls, press OK or Cancel and read the settings file afterwards. The system dialogs
// are answered by the test.
#pragma once

#include "framework/commondlg.h"
#include "config/options/options3.h"
#include "shell/seldlg_fixture.h"

#include <map>
#include <string>

using SettingsMap = std::map<std::wstring, std::wstring>;

class OptionsFixture : public SelDlgFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the selection dialog on a settings file of [Main] lines, then the options dialog.
    void Open(const CString& mainLines = CString());
    // Presses OK or Cancel and destroys the dialog (which writes OptionsIndex).
    void PressOk();
    void PressCancel();

    HWND PageWnd(int index) { return m_options->Page(index).m_hWnd; }
    // Sets a check box and tells its page, as a click does.
    void SetCheck(int page, int id, bool checked);
    // Checks one radio button of a group and tells its page.
    void ClickRadio(int page, int id);
    void ClickButton(int page, int id);
    void SetText(int page, int id, const wchar_t* text);
    bool IsEnabled(int page, int id) { return ::IsWindowEnabled(::GetDlgItem(PageWnd(page), id)); }

    // The keys of [Main] of the settings file.
    SettingsMap MainKeys() const;
    // The keys that differ from before (added or changed; a removed key maps to "<removed>").
    SettingsMap ChangedKeys() const;

    std::unique_ptr<COptions3> m_options;
    SettingsMap m_before;
    std::string m_bytesBefore;
    // What the colour dialog answers (false: cancelled) and the colour it was started from.
    bool m_colorAnswer = false;
    COLORREF m_colorChosen = 0;
    COLORREF m_colorInitial = 0;
    int m_colorCalls = 0;
    // What the file dialog answers.
    bool m_fileAnswer = false;
    CString m_fileChosen;
    CString m_fileInitial;
    CString m_runKey;
};

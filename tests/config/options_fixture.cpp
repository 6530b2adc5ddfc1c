/*
 * Runs the options dialog modeless over a live selection dialog, so that a test can work its
 * controls and compare the settings file before and after. SetUp redirects the startup registry
 * key and answers the colour and file dialogs from member fields. Open writes the settings and
 * takes its snapshot before the options dialog is created, and ChangedKeys compares the file with
 * that snapshot. The check box, radio and button helpers send BN_CLICKED themselves, because
 * setting a control from code does not notify its page.
 */
#include "options_fixture.h"

#include "config/options/op_general.h"

void OptionsFixture::SetUp() {
    SelDlgFixture::SetUp();
    // The process id keeps test programs that run at the same time apart.
    m_runKey.Format(L"Software\\Harrowind\\VerbantineRunTest-%lu", GetCurrentProcessId());
    COPGeneral::SetRunKeyPath(m_runKey);
    SetColorDialogHandler([this](ColorDialogRequest& request) {
        ++m_colorCalls;
        m_colorInitial = request.color;
        if (m_colorAnswer)
            request.color = m_colorChosen;
        return m_colorAnswer;
    });
    SetFileDialogHandler([this](FileDialogRequest& request) {
        m_fileInitial = request.fileName;
        if (m_fileAnswer)
            request.fileName = m_fileChosen;
        return m_fileAnswer;
    });
}

void OptionsFixture::TearDown() {
    // The options dialog has the selection dialog as its parent, so it goes first, before
    // StopDialog.
    if (m_options && m_options->m_hWnd)
        m_options->DestroyWindow();
    m_options.reset();
    StopDialog();
    SetColorDialogHandler(nullptr);
    SetFileDialogHandler(nullptr);
    COPGeneral::SetRunKeyPath(nullptr);
    RegDeleteKeyW(HKEY_CURRENT_USER, m_runKey);
    SelDlgFixture::TearDown();
}

void OptionsFixture::Open(const CString& mainLines) {
    WriteSettings(L"[Main]\r\n" + mainLines);
    StartDialog();
    m_before = MainKeys();
    m_bytesBefore = ReadFileBytes(Settings());
    m_options = std::make_unique<COptions3>(m_dlg.get());
    ASSERT_TRUE(m_options->Create(IDD_OPTIONS, m_dlg.get()));
}

void OptionsFixture::PressOk() {
    m_options->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    m_options->DestroyWindow();
}

void OptionsFixture::PressCancel() {
    m_options->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    m_options->DestroyWindow();
}

void OptionsFixture::SetCheck(int page, int id, bool checked) {
    HWND wnd = PageWnd(page);
    CheckDlgButton(wnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
    SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(wnd, id)));
}

void OptionsFixture::ClickRadio(int page, int id) {
    HWND wnd = PageWnd(page);
    // Clears the other buttons of the group, as a click does.
    HWND button = GetDlgItem(wnd, id);
    HWND first = button;
    // Goes back to the button with WS_GROUP, where the group starts; the next loop runs forward
    // until another WS_GROUP.
    while (first && !(GetWindowLongW(first, GWL_STYLE) & WS_GROUP))
        first = GetWindow(first, GW_HWNDPREV);
    for (HWND b = first; b; b = GetWindow(b, GW_HWNDNEXT)) {
        if (b != first && (GetWindowLongW(b, GWL_STYLE) & WS_GROUP))
            break;
        SendMessageW(b, BM_SETCHECK, b == button ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void OptionsFixture::ClickButton(int page, int id) {
    HWND wnd = PageWnd(page);
    SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(wnd, id)));
}

void OptionsFixture::SetText(int page, int id, const wchar_t* text) {
    SetDlgItemTextW(PageWnd(page), id, text);
}

SettingsMap OptionsFixture::MainKeys() const {
    std::vector<wchar_t> buffer(65536, L'\0');
    const DWORD n = GetPrivateProfileSectionW(L"Main", buffer.data(),
                                              static_cast<DWORD>(buffer.size()), Settings());
    SettingsMap keys;
    // The section arrives as strings ended by a null each, with an empty one last: after "A=1" the
    // next line starts 4 characters further on.
    for (const wchar_t* line = buffer.data(); line < buffer.data() + n && *line;
         line += wcslen(line) + 1) {
        std::wstring text = line;
        const size_t eq = text.find(L'=');
        if (eq != std::wstring::npos)
            keys[text.substr(0, eq)] = text.substr(eq + 1);
    }
    return keys;
}

SettingsMap OptionsFixture::ChangedKeys() const {
    SettingsMap now = MainKeys();
    SettingsMap changed;
    for (const auto& [key, value] : now) {
        auto it = m_before.find(key);
        if (it == m_before.end() || it->second != value)
            changed[key] = value;
    }
    // Removed keys are missing from the current map, so they need a pass over the old one.
    for (const auto& [key, value] : m_before)
        if (!now.count(key))
            changed[key] = L"<removed>";
    return changed;
}

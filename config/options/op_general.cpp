/*
 * Moves a few program settings between their globals and the controls of one options page, and
 * keeps the registry value that starts the program at logon. OnInitDialog copies the globals and
 * the registry state into the page's fields and fills the language list from the files on disk.
 * SaveOptions compares the fields with those same sources and writes the differences, so a second
 * save without a change writes nothing. The language takes another path: choosing one updates its
 * globals and its setting without waiting for SaveOptions.
 */
#include "config/options/op_general.h"

#include "res/options_ids.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"
#include "shell/seldlg.h"

#include <vector>

namespace {
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunValueName[] = L"Verbantine";
CString g_runKeyPath = kRunKey;

// Tells just whether the value is there: its text is not compared with RunValue(), so an entry
// naming another path also counts as on.
bool RunValueExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, g_runKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    wchar_t buffer[1000] = {};
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    const bool found = RegQueryValueExW(key, kRunValueName, nullptr, &type,
                                        reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

void SetRunValue(bool on) {
    HKEY key = nullptr;
    if (on) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, g_runKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        const CString value = COPGeneral::RunValue();
        // REG_SZ data is sized in bytes with its terminating null: a quoted path of 10 characters
        // takes (10 + 1) * 2 = 22 bytes.
        RegSetValueExW(key, kRunValueName, 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(value.GetString()),
                       static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t)));
    } else {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, g_runKeyPath, 0, KEY_READ | KEY_WRITE, &key) !=
            ERROR_SUCCESS)
            return;
        RegDeleteValueW(key, kRunValueName);
    }
    RegCloseKey(key);
}

// Writes a flag when the box differs from its global, which takes the new value.
bool SaveFlag(BOOL box, bool& global, SettingId key) {
    // The BOOL is reduced to true or false before the comparison. The result tells the caller
    // whether the flag has just changed.
    if ((box != FALSE) == global)
        return false;
    global = box != FALSE;
    WriteSetting(key, global);
    return true;
}
} // namespace

BEGIN_MESSAGE_MAP(COPGeneral, CDialog)
ON_CBN_SELCHANGE(IDC_GEN_LANGUAGE, OnSelChangeLanguage)
END_MESSAGE_MAP()

COPGeneral::COPGeneral() : COptionsPage(IDD_OP_GENERAL) {}

void COPGeneral::SetRunKeyPath(const wchar_t* path) {
    g_runKeyPath = path ? path : kRunKey;
}

const wchar_t* COPGeneral::RunKeyPath() {
    return g_runKeyPath;
}

CString COPGeneral::RunValue() {
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // n counts the characters without the terminator; the quotes keep a path with spaces together
    // as one program name.
    return L"\"" + CString(path.data(), static_cast<int>(n)) + L"\"";
}

void COPGeneral::ExchangeValues(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_GEN_LANGUAGE, m_comboLanguage);
    DDX_Check(pDX, IDC_GEN_TOOLTIP, m_bShowToolTip);
    DDX_Check(pDX, IDC_GEN_REMEMBER_LAST, m_bRememberLastItem);
    DDX_Radio(pDX, IDC_GEN_PLACE_CENTER, m_nSelDlgPlace);
    DDX_Check(pDX, IDC_GEN_HIDE_ON_FOCUS_LOST, m_bHideOnFocusLost);
    DDX_Check(pDX, IDC_GEN_RUN_AT_STARTUP, m_bRunAtStartup);
}

BOOL COPGeneral::OnInitDialog() {
    // Goes first, since the exchange it runs attaches m_comboLanguage, which the code below fills.
    CDialog::OnInitDialog();
    SetLangItemText(IDC_GEN_GROUP, L"Options", L"13", L"General Options");
    SetLangItemText(IDC_GEN_TOOLTIP, L"Options", L"14", L"Show the full text in a &tooltip");
    SetLangItemText(IDC_GEN_REMEMBER_LAST, L"Options", L"141", L"&Remember latest pasted string");
    SetLangItemText(IDC_GEN_HIDE_ON_FOCUS_LOST, L"Options", L"56",
                    L"Automatically hide String Selection Dialog Box when leaving its window");
    SetLangItemText(IDC_GEN_RUN_AT_STARTUP, L"Options", L"15", L"Run on Windows startup");
    SetLangItemText(IDC_GEN_PLACE_GROUP, L"Options", L"31",
                    L"The String Selection dialog box should appear:");
    SetLangItemText(IDC_GEN_PLACE_CENTER, L"Options", L"32", L"In the center of the screen");
    SetLangItemText(IDC_GEN_PLACE_CARET, L"Options", L"33", L"Near the Caret");
    SetLangItemText(IDC_GEN_PLACE_PREVIOUS, L"Options", L"34", L"In the previous position");
    SetLangItemText(IDC_GEN_LANGUAGE_GROUP, L"Options", L"17", L"Language:");

    m_bRunAtStartupFound = RunValueExists();
    m_bRunAtStartup = m_bRunAtStartupFound;
    m_bShowToolTip = g_bShowToolTip;
    m_bRememberLastItem = g_bRememberLastItem;
    m_nSelDlgPlace = g_nSelDlgPlace;
    m_bHideOnFocusLost = g_bHideOnFocusLost;

    // The language files' names without ".lng"; the list sorts itself.
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(g_strProgramFolder + L"Language\\*.lng", &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // In a do-while, continue jumps to the condition, so a skipped folder or hidden file
            // still moves the search on to the next entry.
            if (found.dwFileAttributes &
                (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
                continue;
            const CString name = found.cFileName;
            // Dropping the last 4 characters turns "English.lng" into "English".
            m_comboLanguage.AddString(name.Left(name.GetLength() - 4));
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }
    const CString current = g_strLanguageFileName.Left(g_strLanguageFileName.GetLength() - 4);
    int index = m_comboLanguage.FindStringExact(-1, current);
    // A configured language whose file is gone falls back to English; without that file too,
    // nothing is selected.
    if (index < 0)
        index = m_comboLanguage.FindStringExact(-1, L"English");
    if (index >= 0)
        m_comboLanguage.SetCurSel(index);

    // The fields were set after the first exchange, so a second one has to show them.
    UpdateData(FALSE);
    return TRUE;
}

void COPGeneral::OnSelChangeLanguage() {
    const int index = m_comboLanguage.GetCurSel();
    if (index < 0)
        return;
    CString name;
    m_comboLanguage.GetLBText(index, name);
    g_strLanguageFileName = name + L".lng";
    g_strLanguageFile = g_strProgramFolder + L"Language\\" + g_strLanguageFileName;
    MessageBox(GetLangText(L"Options", L"30", L"You need to restart Verbantine...."), nullptr,
               MB_OK);
    WriteSetting(SettingId::Lang, g_strLanguageFileName.GetString());
}

void COPGeneral::SaveOptions() {
    // SaveFlag stands first so that the flag is stored even without a selection dialog; the
    // tooltip is created only when the flag has just been switched on.
    if (SaveFlag(m_bShowToolTip, g_bShowToolTip, SettingId::ShowToolTip) && g_bShowToolTip &&
        g_pSelDlg)
        g_pSelDlg->CreateToolTip();
    SaveFlag(m_bRememberLastItem, g_bRememberLastItem, SettingId::RememberLastItem);
    SaveFlag(m_bHideOnFocusLost, g_bHideOnFocusLost, SettingId::HideOnFocusLost);
    // -1 means that no radio button is chosen, and such a value must not reach the global.
    if (m_nSelDlgPlace >= 0 && m_nSelDlgPlace != g_nSelDlgPlace) {
        g_nSelDlgPlace = m_nSelDlgPlace;
        WriteSetting(SettingId::SelDlgPlace, g_nSelDlgPlace);
    }
    // The box is compared with the state found in the registry, since this option has no global of
    // its own.
    if ((m_bRunAtStartup != FALSE) != m_bRunAtStartupFound) {
        SetRunValue(m_bRunAtStartup != FALSE);
        m_bRunAtStartupFound = m_bRunAtStartup != FALSE;
    }
}

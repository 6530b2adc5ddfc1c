/*
 * Edits the clipboard history settings, which live in globals that the running program reads and
 * in the settings store. OnInitDialog copies the globals into the members, fills the sound list
 * and lets the base class show it all; the click handlers merely read the page and enable
 * dependent controls or play a sound. SaveOptions compares the members with the globals and, for
 * what differs, updates the global and writes the setting. A change to the history switch or the
 * folder's place also marks the selection tree stale, and the switch joins or leaves the clipboard
 * chain.
 */
#include "config/options/op_cliphistory.h"

#include "framework/app.h"
#include "res/options_ids.h"
#include "settings/globals.h"
#include "settings/settings_table.h"
#include "shell/seldlg.h"

#include <mmsystem.h>
#include <vector>

// A const array is local to its source file by default; the extern declaration in the header makes
// it visible to others.
const wchar_t kClipboardManagerUrl[] = L"https://www.harrowind.com/clipboard-manager/";

namespace {
// Lower case, since entries of the list are compared with these names exactly.
const wchar_t kExcel[] = L"excel.exe";
const wchar_t kWord[] = L"winword.exe";
} // namespace

BEGIN_MESSAGE_MAP(COPClipboardHistory, CDialog)
ON_BN_CLICKED(IDC_CH_ENABLE, OnEnableHistoryCheck)
ON_BN_CLICKED(IDC_CH_SOUND_TEST, OnPlaySoundTest)
ON_BN_CLICKED(IDC_CH_PLAY_SOUND, OnPlaySoundCheck)
END_MESSAGE_MAP()

COPClipboardHistory::COPClipboardHistory() : COptionsPage(IDD_OP_CLIPHISTORY) {}

void COPClipboardHistory::ExchangeValues(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_CH_MANAGER_LINK, m_linkClipboardManager);
    DDX_Check(pDX, IDC_CH_ENABLE, m_bNeedClipHistory);
    DDX_Check(pDX, IDC_CH_ON_TOP, m_bClipHistoryOnTop);
    DDX_Check(pDX, IDC_CH_EXCEPT_EXCEL, m_bExceptExcel);
    DDX_Check(pDX, IDC_CH_EXCEPT_WORD, m_bExceptWord);
    DDX_Check(pDX, IDC_CH_PLAY_SOUND, m_bPlaySound);
    DDX_CBString(pDX, IDC_CH_SOUND_FILE, m_strSoundFile);
    DDX_Control(pDX, IDC_CH_SOUND_FILE, m_comboSound);
}

BOOL COPClipboardHistory::OnInitDialog() {
    SetLangItemText(IDC_CH_GROUP, L"Options", L"18", L"Clipboard History");
    SetLangItemText(IDC_CH_ENABLE, L"Options", L"19", L"&Enable Clipboard History");
    SetLangItemText(IDC_CH_DISABLE_IN, L"Options", L"191", L"Disable in:");
    SetLangItemText(IDC_CH_ON_TOP, L"Options", L"20",
                    L"&Clipboard History Folder on top (otherwise in bottom)");
    SetLangItemText(IDC_CH_PLAY_SOUND, L"Menu", L"38", L"&Play sound when clip is captured");
    SetLangItemText(IDC_CH_MANAGER_NOTE, L"Wizard", L"28",
                    L"If you want to have the entire history of the clipboard, take a look at "
                    L"our Clipboard Manager for keeping the Clipboard History:");

    m_bNeedClipHistory = g_bNeedClipHistory;
    m_bClipHistoryOnTop = g_bClipHistoryOnTop;
    // The semicolons on both sides make it a whole-entry match: ";myexcel.exe;" does not count.
    // The list therefore has to begin and end with a semicolon, the form RebuildExceptApps
    // produces.
    m_bExceptExcel = g_strExceptApps.Find(L";excel.exe;") >= 0;
    m_bExceptWord = g_strExceptApps.Find(L";winword.exe;") >= 0;
    // Remembers the state as loaded, so that SaveOptions can tell whether the list needs
    // rewriting.
    m_bExceptExcelFound = m_bExceptExcel != FALSE;
    m_bExceptWordFound = m_bExceptWord != FALSE;
    for (int id : {IDC_CH_EXCEPT_WORD, IDC_CH_EXCEPT_EXCEL, IDC_CH_ON_TOP})
        EnableItem(id, m_bNeedClipHistory != FALSE);
    m_bPlaySound = g_bPlaySound;
    EnableItem(IDC_CH_SOUND_FILE, m_bPlaySound != FALSE);
    EnableItem(IDC_CH_SOUND_TEST, m_bPlaySound != FALSE);

    // LR_SHARED leaves the icon with the system, so the page must not destroy it.
    m_hTestIcon = static_cast<HICON>(::LoadImageW(
        AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDI_PLAY_SOUND), IMAGE_ICON, 16, 16, LR_SHARED));
    SendDlgItemMessage(IDC_CH_SOUND_TEST, BM_SETIMAGE, IMAGE_ICON,
                       reinterpret_cast<LPARAM>(m_hTestIcon));

    // The list is filled before the exchange selects the stored name in it.
    WIN32_FIND_DATAW found;
    // The pattern is appended directly, so the folder has to end with a backslash. With no match
    // the handle is invalid and the list stays empty.
    HANDLE find = ::FindFirstFileW(g_strSoundsFolder + L"*.wav", &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // A file is listed only if none of the three attributes is set.
            if (!(found.dwFileAttributes &
                  (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
                SendDlgItemMessage(IDC_CH_SOUND_FILE, CB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(found.cFileName));
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }

    // Has to be set before the base call, whose exchange looks the name up in the list filled
    // above.
    m_strSoundFile = g_strSoundFileName;
    CDialog::OnInitDialog();
    m_linkClipboardManager.SetURL(kClipboardManagerUrl);
    return TRUE;
}

void COPClipboardHistory::OnEnableHistoryCheck() {
    // Brings the members up to date with the click; the history itself starts or stops in
    // SaveOptions.
    ReadValues();
    for (int id : {IDC_CH_EXCEPT_WORD, IDC_CH_EXCEPT_EXCEL, IDC_CH_ON_TOP})
        EnableItem(id, m_bNeedClipHistory != FALSE);
}

void COPClipboardHistory::OnPlaySoundCheck() {
    ReadValues();
    EnableItem(IDC_CH_SOUND_FILE, m_bPlaySound != FALSE);
    EnableItem(IDC_CH_SOUND_TEST, m_bPlaySound != FALSE);
}

void COPClipboardHistory::OnPlaySoundTest() {
    // Plays the name now chosen, saved or not. The call returns while the sound is playing, and a
    // file that is not found gives silence instead of the system's default sound.
    ReadValues();
    ::PlaySoundW(g_strSoundsFolder + m_strSoundFile, nullptr,
                 SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

// Drops both office entries wherever they stand and appends the wanted ones at the end, so neither
// can occur twice. With exceptExcel false and exceptWord true, ";excel.exe;abc.exe;" becomes
// ";abc.exe;winword.exe;". An empty list with both false becomes ";".
CString COPClipboardHistory::RebuildExceptApps(const CString& list, bool exceptExcel,
                                               bool exceptWord) {
    CString result = L";";
    int start = 0;
    while (start < list.GetLength()) {
        int end = list.Find(L';', start);
        // The last entry may lack its closing semicolon; it then runs to the end of the text.
        if (end < 0)
            end = list.GetLength();
        const CString name = list.Mid(start, end - start);
        // Empty pieces, such as the one before the leading semicolon, are skipped, so no double
        // semicolons arise.
        if (!name.IsEmpty() && name != kExcel && name != kWord)
            result += name + L";";
        start = end + 1;
    }
    if (exceptExcel)
        result += CString(kExcel) + L";";
    if (exceptWord)
        result += CString(kWord) + L";";
    return result;
}

void COPClipboardHistory::SaveOptions() {
    // The BOOL is turned into a bool first, so any nonzero value equals true in the comparison.
    if ((m_bNeedClipHistory != FALSE) != g_bNeedClipHistory) {
        g_bNeedClipHistory = m_bNeedClipHistory != FALSE;
        // The selection dialog may not exist; the setting is saved all the same.
        if (g_pSelDlg)
            g_pSelDlg->m_bTreeStale = true;
        WriteSetting(SettingId::NeedClipHistory, g_bNeedClipHistory);
        if (g_pSelDlg) {
            if (g_bNeedClipHistory)
                g_pSelDlg->JoinClipboardChain();
            else
                g_pSelDlg->LeaveClipboardChain();
        }
    }
    if ((m_bClipHistoryOnTop != FALSE) != g_bClipHistoryOnTop) {
        g_bClipHistoryOnTop = m_bClipHistoryOnTop != FALSE;
        if (g_pSelDlg)
            g_pSelDlg->m_bTreeStale = true;
        WriteSetting(SettingId::ClipHistoryOnTop, g_bClipHistoryOnTop);
    }
    const bool excel = m_bExceptExcel != FALSE, word = m_bExceptWord != FALSE;
    // Compared with the remembered state rather than the list, so an unchanged pair of boxes
    // leaves the order of the entries alone.
    if (excel != m_bExceptExcelFound || word != m_bExceptWordFound) {
        g_strExceptApps = RebuildExceptApps(g_strExceptApps, excel, word);
        WriteSetting(SettingId::ExceptApp, g_strExceptApps.GetString());
        // A second save without further clicks then finds nothing to rewrite.
        m_bExceptExcelFound = excel;
        m_bExceptWordFound = word;
    }
    if ((m_bPlaySound != FALSE) != g_bPlaySound) {
        g_bPlaySound = m_bPlaySound != FALSE;
        WriteSetting(SettingId::PlaySound, g_bPlaySound);
    }
    if (m_strSoundFile != g_strSoundFileName) {
        g_strSoundFileName = m_strSoundFile;
        WriteSetting(SettingId::SoundFileName, g_strSoundFileName.GetString());
    }
}

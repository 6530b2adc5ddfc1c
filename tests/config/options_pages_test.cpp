// Each page: controls set, OK, then the settings file holds the expected keys and values, the
// program's state changed, and no other key changed.
#include "options_fixture.h"

#include "config/options/conf_window_services.h"
#include "config/options/op_cliphistory.h"
#include "config/options/op_general.h"
#include "engine/engine_globals.h"
#include "res/options_ids.h"
#include "settings/globals.h"

#include <commctrl.h>
#include <functional>

namespace {
// The keys that every OK writes (the backup and interface pages), as they are by default.
SettingsMap EveryOkKeys(const CString& backupPath) {
    // The index is 0 because the cases set controls on pages without selecting them, so General
    // stays the shown page.
    return {{L"BackupPath", std::wstring(backupPath)},
            {L"AutomaticBackupXDays", L"3"},
            {L"MakeAutomaticBackup", L"1"},
            {L"FontName", L""},
            {L"FontSize", L"11"},
            {L"FontColor", L""},
            {L"FontBGColor", L""},
            {L"CustomFontInMainWnd", L"0"},
            {L"OptionsIndex", L"0"}};
}

// RegisterHotKey fails for a combination that is already registered, so a success means it was
// free. The probe gives it back at once; otherwise the next probe, or the dialog itself, would
// find it taken.
bool HotKeyIsTaken(UINT mods, UINT vk) {
    if (RegisterHotKey(nullptr, 0x7000, mods, vk)) {
        UnregisterHotKey(nullptr, 0x7000);
        return false;
    }
    return true;
}
} // namespace

class OptionsPagesTest : public OptionsFixture {
protected:
    // One round of Run. The lines become the [Main] section, act works the controls while the
    // dialog is open, and check runs after OK, when the options dialog is destroyed but the
    // selection dialog still lives. A null check is skipped.
    struct Case {
        const char* name;
        const wchar_t* lines;
        std::function<void()> act;
        SettingsMap expected; // over EveryOkKeys
        std::function<void()> check;
    };

    // Opens the dialogs afresh for each case, acts, presses OK and compares the whole set of
    // changed keys. A key that is written but not expected fails just like a missing one.
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Open(c.lines);
            c.act();
            PressOk();
            SettingsMap expected = EveryOkKeys(m_root.File(L"Roaming\\Backup\\"));
            // The case's keys replace the defaults: "45 days stores 30" turns the default 3 of
            // AutomaticBackupXDays into 30.
            for (const auto& [key, value] : c.expected)
                expected[key] = value;
            // A key the settings held already with the same value is no change.
            for (auto it = expected.begin(); it != expected.end();) {
                // ChangedKeys does not report such a key, so it must leave the expectation too.
                // With AutomaticBackupXDays=7 in the file and 7 expected, the entry is dropped.
                // erase returns the next position, so the loop steps on by exactly one of the two
                // branches.
                auto before = m_before.find(it->first);
                it = before != m_before.end() && before->second == it->second ? expected.erase(it)
                                                                              : std::next(it);
            }
            EXPECT_EQ(expected, ChangedKeys());
            if (c.check)
                c.check();
            // Message boxes collected in this case would otherwise be counted in the next one.
            m_boxes.clear();
            StopDialog();
        }
    }

    // The hot-key control takes the key in the low byte and HOTKEYF_ flags in the high byte. These
    // are not the MOD_ flags of RegisterHotKey: Shift is 1 here and 4 there, Alt 4 here and 1
    // there, and Ctrl is 2 in both.
    void SetHotKey(int id, WORD vk, WORD mods) {
        SendDlgItemMessageW(PageWnd(HotKeys), id, HKM_SETHOTKEY, MAKEWORD(vk, mods), 0);
    }
};

// Where a case gives no starting line for a key, the file does not hold it, and the value written
// by OK counts as added.
TEST_F(OptionsPagesTest, GeneralAndOther) {
    Run({
        {"tooltip on creates the tooltip",
         L"ShowToolTip=0\r\n",
         [this] { SetCheck(General, IDC_GEN_TOOLTIP, true); },
         {{L"ShowToolTip", L"1"}},
         [this] {
             EXPECT_TRUE(g_bShowToolTip);
             EXPECT_NE(nullptr, m_dlg->m_hToolTip);
         }},
        {"tooltip off only clears the flag",
         L"ShowToolTip=1\r\n",
         [this] { SetCheck(General, IDC_GEN_TOOLTIP, false); },
         {{L"ShowToolTip", L"0"}},
         [] { EXPECT_FALSE(g_bShowToolTip); }},
        {"remember and hide",
         L"",
         [this] {
             SetCheck(General, IDC_GEN_REMEMBER_LAST, true);
             SetCheck(General, IDC_GEN_HIDE_ON_FOCUS_LOST, true);
         },
         {{L"RememberLastItem", L"1"}, {L"HideOnFocusLost", L"1"}},
         [] {
             EXPECT_TRUE(g_bRememberLastItem);
             EXPECT_TRUE(g_bHideOnFocusLost);
         }},
        {"near the caret",
         L"",
         [this] { ClickRadio(General, IDC_GEN_PLACE_CARET); },
         {{L"SelDlgPlace", L"1"}},
         [] { EXPECT_EQ(1, g_nSelDlgPlace); }},
        {"other page",
         L"",
         [this] {
             SetCheck(Other, IDC_OT_COPY_BY_DBLCLK, true);
             SetCheck(Other, IDC_OT_CONFIRM_EXIT, false);
         },
         {{L"CopyItemByDoubleClick", L"1"}, {L"ConfirmationAtExit", L"0"}},
         [] {
             EXPECT_TRUE(g_bCopyItemByDoubleClick);
             EXPECT_FALSE(g_bConfirmationAtExit);
         }},
    });
}

// The startup choice lives in the registry and not in the settings file. The first round writes
// the value, and the second reads it back into the check box and deletes it.
TEST_F(OptionsPagesTest, RunAtStartupIsWrittenInQuotesAndDeleted) {
    Open();
    EXPECT_FALSE(IsDlgButtonChecked(PageWnd(General), IDC_GEN_RUN_AT_STARTUP));
    SetCheck(General, IDC_GEN_RUN_AT_STARTUP, true);
    PressOk();
    wchar_t value[1000] = {};
    DWORD size = sizeof(value);
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, m_runKey, L"Verbantine", RRF_RT_REG_SZ,
                                          nullptr, value, &size));
    EXPECT_EQ(COPGeneral::RunValue(), CString(value));
    EXPECT_EQ(L'"', value[0]);
    EXPECT_EQ(0u, ChangedKeys().count(L"RunAtStartup"));

    // The second dialog is created directly over the same selection dialog. Open would write a new
    // settings file and start the selection dialog again.
    m_options = std::make_unique<COptions3>(m_dlg.get());
    ASSERT_TRUE(m_options->Create(IDD_OPTIONS, m_dlg.get()));
    EXPECT_TRUE(IsDlgButtonChecked(PageWnd(General), IDC_GEN_RUN_AT_STARTUP));
    SetCheck(General, IDC_GEN_RUN_AT_STARTUP, false);
    PressOk();
    // The call above replaced size with the length of the stored value. The full size is set
    // again, so that the failure expected next cannot come from a buffer given as too small.
    size = sizeof(value);
    EXPECT_NE(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, m_runKey, L"Verbantine", RRF_RT_REG_SZ,
                                          nullptr, value, &size));
}

// In the file, HotKeyVK holds the modifiers as MOD_ flags and HotKey holds the key code.
// Ctrl+Alt+K is stored as 2 + 1 = 3 and 75. For Ctrl+Right the control also reports HOTKEYF_EXT,
// whose value 8 equals MOD_WIN; copied over unchanged it would add the Windows key, so a plain 2
// is expected. The checks also probe the system, as the registrations have to follow the stored
// values.
TEST_F(OptionsPagesTest, HotKeys) {
    Run({
        {"Ctrl+Alt+K registers with MOD_CONTROL|MOD_ALT",
         L"",
         [this] { SetHotKey(IDC_HK_MAIN, 'K', HOTKEYF_CONTROL | HOTKEYF_ALT); },
         {{L"HotKeyVK", L"3"}, {L"HotKey", L"75"}},
         [this] {
             EXPECT_EQ(3, m_dlg->m_wHotKeyMods);
             EXPECT_EQ('K', m_dlg->m_wHotKeyVk);
             EXPECT_TRUE(HotKeyIsTaken(MOD_CONTROL | MOD_ALT, 'K'));
             EXPECT_FALSE(HotKeyIsTaken(MOD_CONTROL, 'U')); // the old one is free
         }},
        {"Ctrl+Right: the extended flag is not the Windows key",
         L"",
         [this] { SetHotKey(IDC_HK_MAIN, VK_RIGHT, HOTKEYF_CONTROL | HOTKEYF_EXT); },
         {{L"HotKeyVK", L"2"}, {L"HotKey", L"39"}},
         [] { EXPECT_TRUE(HotKeyIsTaken(MOD_CONTROL, VK_RIGHT)); }},
        {"Shift+K on the quick key",
         L"",
         [this] { SetHotKey(IDC_HK_QUICK, 'K', HOTKEYF_SHIFT); },
         {{L"QLHotKeyVK", L"4"}, {L"QLHotKey", L"75"}},
         [this] {
             // The control's Shift flag is 1 and has to arrive as MOD_SHIFT, which is 4.
             EXPECT_EQ(4, m_dlg->m_wQuickHotKeyMods);
             EXPECT_TRUE(HotKeyIsTaken(MOD_SHIFT, 'K'));
             EXPECT_FALSE(HotKeyIsTaken(MOD_CONTROL, 'O'));
         }},
        {"a cleared main key unregisters it",
         L"",
         [this] { SetHotKey(IDC_HK_MAIN, 0, 0); },
         {{L"HotKeyVK", L"0"}, {L"HotKey", L"0"}},
         [this] {
             EXPECT_EQ(0, m_dlg->m_wHotKeyVk);
             EXPECT_FALSE(HotKeyIsTaken(MOD_CONTROL, 'U'));
         }},
        {"unchanged keys write nothing",
         L"",
         [] {},
         {},
         [] { EXPECT_TRUE(HotKeyIsTaken(MOD_CONTROL, 'U')); }},
        {"tray icon and open-main-window flag",
         L"",
         [this] {
             SetCheck(HotKeys, IDC_HK_TRAY_ICON, false);
             SetCheck(HotKeys, IDC_HK_OPEN_CONF, false);
         },
         {{L"IconInTray", L"0"}, {L"OpenConfDialogFromSelDlg", L"0"}},
         [] {
             EXPECT_FALSE(g_bIconInTray);
             EXPECT_FALSE(g_bOpenConfDialogFromSelDlg);
         }},
    });
}

// The test itself holds Ctrl+Alt+J, as another program might, so the registration made by OK has
// to fail. The user gets one message, and the choice is stored all the same: 3 for the modifiers
// and 74 for J.
TEST_F(OptionsPagesTest, AHotKeyTakenElsewhereIsReportedAndStored) {
    ASSERT_TRUE(RegisterHotKey(nullptr, 0x7001, MOD_CONTROL | MOD_ALT, 'J'));
    Open();
    SetHotKey(IDC_HK_MAIN, 'J', HOTKEYF_CONTROL | HOTKEYF_ALT);
    PressOk();
    // The key is released before the first ASSERT that could end the test early and leave it
    // registered.
    UnregisterHotKey(nullptr, 0x7001);
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_NE(-1, m_boxes[0].Find(L"Error registering hotkey combination for Verbantine."));
    EXPECT_EQ(L"3", ChangedKeys().at(L"HotKeyVK"));
    EXPECT_EQ(L"74", ChangedKeys().at(L"HotKey"));
}

TEST_F(OptionsPagesTest, HotKeyLabels) {
    Run({
        {"Don't use disables the labels",
         L"HotKeyMode=1\r\n",
         [this] {
             ClickRadio(HotKeyLabels, IDC_HKL_KEYS_OFF);
             // The disabled controls are checked inside act, because PressOk destroys the pages
             // before check runs.
             EXPECT_FALSE(IsEnabled(HotKeyLabels, IDC_HKL_LABELS_ICONS));
             EXPECT_FALSE(IsEnabled(HotKeyLabels, IDC_HKL_COLOR));
         },
         {{L"HotKeyMode", L"0"}},
         [] { EXPECT_EQ(0, g_nHotKeyMode); }},
        {"label mode 2 to 1",
         L"LabelMode=2\r\n",
         [this] { ClickRadio(HotKeyLabels, IDC_HKL_LABELS_ICONS); },
         {{L"LabelMode", L"1"}},
         [] { EXPECT_EQ(1, g_nLabelMode); }},
    });
}

// The colour is stored as soon as the colour dialog is confirmed, so the later Cancel writes the
// page index and does not take the colour back.
TEST_F(OptionsPagesTest, LabelColourActsAtOnceAndStaysAfterCancel) {
    Open(L"LabelColor=16711680\r\n");
    m_colorAnswer = true;
    m_colorChosen = RGB(0, 128, 0);
    ClickButton(HotKeyLabels, IDC_HKL_COLOR);
    // A COLORREF keeps blue in its highest byte: the stored 16711680 is 0xFF0000 and means pure
    // blue. In the same way RGB(0, 128, 0) is 0x008000 and is written as 32768.
    EXPECT_EQ(RGB(0, 0, 255), m_colorInitial);
    PressCancel();
    EXPECT_EQ((SettingsMap{{L"LabelColor", L"32768"}, {L"OptionsIndex", L"0"}}), ChangedKeys());
    EXPECT_EQ(RGB(0, 128, 0), g_clrLabel);
}

TEST_F(OptionsPagesTest, ClipboardHistoryAndPaste) {
    Run({
        {"history off leaves the capture",
         L"NeedClipHistory=1\r\n",
         [this] {
             // The flag is cleared by hand, so that finding it set after OK shows that switching
             // the history off marked the tree as stale.
             m_dlg->m_bTreeStale = false;
             SetCheck(ClipboardHistory, IDC_CH_ENABLE, false);
             EXPECT_FALSE(IsEnabled(ClipboardHistory, IDC_CH_EXCEPT_WORD));
         },
         {{L"NeedClipHistory", L"0"}},
         [this] {
             EXPECT_FALSE(g_bNeedClipHistory);
             EXPECT_FALSE(g_bClipCaptureArmed);
             EXPECT_TRUE(m_dlg->m_bTreeStale);
         }},
        {"history on joins the capture",
         L"NeedClipHistory=0\r\n",
         [this] { SetCheck(ClipboardHistory, IDC_CH_ENABLE, true); },
         {{L"NeedClipHistory", L"1"}},
         [] { EXPECT_TRUE(g_bClipCaptureArmed); }},
        {"other excluded programs are kept",
         L"ExceptApp=;notepad.exe;winword.exe;\r\n",
         [this] {
             // The boxes are first checked against the stored list, which names winword.exe but
             // not excel.exe. Swapping them has to leave notepad.exe alone and put the new entry
             // at the end.
             EXPECT_TRUE(IsDlgButtonChecked(PageWnd(ClipboardHistory), IDC_CH_EXCEPT_WORD));
             EXPECT_FALSE(IsDlgButtonChecked(PageWnd(ClipboardHistory), IDC_CH_EXCEPT_EXCEL));
             SetCheck(ClipboardHistory, IDC_CH_EXCEPT_WORD, false);
             SetCheck(ClipboardHistory, IDC_CH_EXCEPT_EXCEL, true);
         },
         {{L"ExceptApp", L";notepad.exe;excel.exe;"}},
         [] { EXPECT_EQ(CString(L";notepad.exe;excel.exe;"), g_strExceptApps); }},
        {"folder on top and sound",
         L"",
         [this] {
             SetCheck(ClipboardHistory, IDC_CH_ON_TOP, true);
             SetCheck(ClipboardHistory, IDC_CH_PLAY_SOUND, true);
             SetText(ClipboardHistory, IDC_CH_SOUND_FILE, L"clip.wav");
         },
         {{L"ClipHistoryOnTop", L"1"}, {L"PlaySound", L"1"}, {L"SoundFileName", L"clip.wav"}},
         [] {
             EXPECT_TRUE(g_bClipHistoryOnTop);
             EXPECT_EQ(CString(L"clip.wav"), g_strSoundFileName);
         }},
        {"delay above 5000 and the paste flags",
         L"Sleep=100\r\n",
         [this] {
             // A delay above the maximum is not refused but cut to it: 6000 is stored as 5000.
             SetText(PasteOptions, IDC_PO_DELAY, L"6000");
             SetCheck(PasteOptions, IDC_PO_RESTORE, false);
             SetCheck(PasteOptions, IDC_PO_VIEWER_IGNORE, false);
             SetCheck(PasteOptions, IDC_PO_SHIFT_INSERT, true);
         },
         {{L"Sleep", L"5000"},
          {L"RestoreClipboard", L"0"},
          {L"AddClipboardViewerIgnoreFormat", L"0"},
          {L"UseShiftInsert", L"1"}},
         [this] {
             EXPECT_EQ(5000, g_nSleep);
             EXPECT_FALSE(g_bRestoreClipboard);
             EXPECT_FALSE(g_bAddClipboardViewerIgnoreFormat);
             EXPECT_TRUE(m_dlg->m_bUseShiftInsert);
         }},
        {"delay 0",
         L"Sleep=100\r\n",
         [this] { SetText(PasteOptions, IDC_PO_DELAY, L"0"); },
         {{L"Sleep", L"0"}},
         [] { EXPECT_EQ(0, g_nSleep); }},
    });
}

// Checks the list function alone, without a dialog. The two Office names are taken out and added
// again at the end, Excel before Word, as the boxes say. So ";winword.exe;notepad.exe;" with Word
// checked becomes ";notepad.exe;winword.exe;". Empty entries between two semicolons disappear, and
// an empty list gives a single semicolon.
TEST(ExceptApps, OfficeEntriesFollowTheBoxesAndOthersStay) {
    const struct {
        const wchar_t* list;
        bool excel, word;
        const wchar_t* result;
    } cases[] = {
        {L"", false, false, L";"},
        {L";excel.exe;winword.exe;", false, false, L";"},
        {L";", true, true, L";excel.exe;winword.exe;"},
        {L";winword.exe;notepad.exe;", false, true, L";notepad.exe;winword.exe;"},
        {L";notepad.exe;;calc.exe;", true, false, L";notepad.exe;calc.exe;excel.exe;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.result),
                  COPClipboardHistory::RebuildExceptApps(c.list, c.excel, c.word))
            << CString(c.list).ToUtf8();
}

// Two ways of handling a number out of range are covered. The backup days are moved to the nearest
// limit, 0 to 1 and 45 to 30. The folder position is not: 150 is dropped and the earlier 1 stays,
// so no key changes.
TEST_F(OptionsPagesTest, BackupAndDatabases) {
    Run({
        {"0 days stores 1",
         L"",
         [this] { SetText(Backup, IDC_BK_DAYS, L"0"); },
         {{L"AutomaticBackupXDays", L"1"}},
         nullptr},
        {"45 days stores 30",
         L"",
         [this] { SetText(Backup, IDC_BK_DAYS, L"45"); },
         {{L"AutomaticBackupXDays", L"30"}},
         nullptr},
        {"automatic backup off keeps the days",
         L"AutomaticBackupXDays=7\r\n",
         [this] {
             // Switching the backup off disables the days field but must not lose its value. The 7
             // expected here equals the one in the file, so Run removes it from the expected
             // changes.
             SetCheck(Backup, IDC_BK_AUTO, false);
             EXPECT_FALSE(IsEnabled(Backup, IDC_BK_DAYS));
         },
         {{L"MakeAutomaticBackup", L"0"}, {L"AutomaticBackupXDays", L"7"}},
         nullptr},
        {"local folder position 3",
         L"LocalFolderNumber=1\r\n",
         [this] {
             m_dlg->m_bTreeStale = false;
             SetText(Databases, IDC_DB_LOCAL_POSITION, L"3");
         },
         {{L"LocalFolderNumber", L"3"}},
         [this] {
             EXPECT_EQ(3, g_nLocalFolderNumber);
             EXPECT_TRUE(m_dlg->m_bTreeStale);
         }},
        {"position 150 keeps the last valid one",
         L"LocalFolderNumber=1\r\n",
         [this] { SetText(Databases, IDC_DB_LOCAL_POSITION, L"150"); },
         {},
         [] { EXPECT_EQ(1, g_nLocalFolderNumber); }},
        {"caching on",
         L"UseCachingDB=0\r\n",
         [this] { SetCheck(Databases, IDC_DB_CACHING, true); },
         {{L"UseCachingDB", L"1"}},
         [] {
             EXPECT_TRUE(g_bUseCachingDB);
             // With caching on, the program works on another path than the configured database.
             // With it off, the two paths are equal.
             EXPECT_NE(g_strCommonDbPath, g_strCommonDbWorkPath);
         }},
    });
}

// Checking the box switches the local database on and stores the key at once, before OK. Cancel
// therefore does not undo it, and the work path is already filled.
TEST_F(OptionsPagesTest, UseLocalDatabaseActsAtOnce) {
    Open(L"UseLocalDB=0\r\n");
    SetCheck(Databases, IDC_DB_USE_LOCAL, true);
    EXPECT_TRUE(IsEnabled(Databases, IDC_DB_SWITCH_LOCAL));
    PressCancel();
    EXPECT_EQ((SettingsMap{{L"UseLocalDB", L"1"}, {L"OptionsIndex", L"0"}}), ChangedKeys());
    EXPECT_TRUE(g_bUseLocalDB);
    EXPECT_FALSE(g_strLocalDbWorkPath.IsEmpty());
}

// The chosen target is the configured database itself, spelled in capitals. The comparison has to
// ignore letter case, or the copy would write over the file it reads from. The refusal shows no
// message and writes no DBPath.
TEST_F(OptionsPagesTest, CopyAndSwitchRefusesTheConfiguredDatabase) {
    Open(L"UseCachingDB=0\r\n");
    const int rows = RowCount(g_strCommonDbPath);
    // The database has to hold rows, or an emptied file would pass the comparison below.
    ASSERT_GT(rows, 0);
    m_fileAnswer = true;
    CString upper = g_strCommonDbPath;
    // MakeUpper changes the string in place, so it works on a copy and the global path keeps its
    // spelling.
    m_fileChosen = upper.MakeUpper();
    ClickButton(Databases, IDC_DB_COPY_COMMON);
    EXPECT_EQ(rows, RowCount(g_strCommonDbPath));
    EXPECT_TRUE(m_boxes.empty());
    PressCancel();
    EXPECT_EQ((SettingsMap{{L"OptionsIndex", L"0"}}), ChangedKeys());
}

// The new file receives the same number of rows and becomes the configured database with the
// click, so DBPath stays written after Cancel.
TEST_F(OptionsPagesTest, CopyAndSwitchCopiesIntoANewFileAndSwitches) {
    Open(L"UseCachingDB=0\r\n");
    const int rows = RowCount(g_strCommonDbPath);
    m_fileAnswer = true;
    m_fileChosen = m_root.File(L"Roaming\\Copy.db");
    ClickButton(Databases, IDC_DB_COPY_COMMON);
    EXPECT_EQ(rows, RowCount(m_fileChosen));
    EXPECT_EQ(m_fileChosen, g_strCommonDbPath);
    PressCancel();
    EXPECT_EQ((SettingsMap{{L"DBPath", std::wstring(m_fileChosen)}, {L"OptionsIndex", L"0"}}),
              ChangedKeys());
}

// A text file cannot be the database itself. Its contents go into a .db file of the same name
// beside it, and the stored path names that new file.
TEST_F(OptionsPagesTest, SwitchToATextFileConvertsIt) {
    Open(L"UseCachingDB=0\r\n");
    const CString txt = m_root.File(L"Roaming\\Notes.txt");
    WriteUtf16File(txt, L"VNTreeItem VNFolder 1\r\nGreetings\r\nVNTreeItem 2\r\nMorning\r\n"
                        L"Good morning\r\n");
    m_fileAnswer = true;
    m_fileChosen = txt;
    ClickButton(Databases, IDC_DB_SWITCH_COMMON);
    const CString db = m_root.File(L"Roaming\\Notes.db");
    EXPECT_EQ(db, g_strCommonDbPath);
    EXPECT_EQ(2, RowCount(db)); // the folder and its string
    EXPECT_EQ(std::wstring(db), ChangedKeys().at(L"DBPath"));
}

TEST_F(OptionsPagesTest, Interface) {
    Run({
        {"classic view off hides the caption",
         L"",
         [this] { SetCheck(Interface, IDC_IF_CLASSIC_VIEW, false); },
         {{L"ShowCaption", L"0"}},
         [this] { EXPECT_FALSE(m_dlg->GetStyle() & WS_CAPTION); }},
        {"font size",
         L"",
         [this] { SetText(Interface, IDC_IF_FONT_SIZE, L"14"); },
         {{L"FontSize", L"14"}},
         nullptr},
        {"red text from the tree's real colour",
         L"",
         [this] {
             // No text colour is stored, and CLR_DEFAULT is only a marker that a colour dialog
             // could not show. The dialog therefore has to start from the system's window text
             // colour. The chosen red is stored as 255, since red is the lowest byte.
             m_colorAnswer = true;
             m_colorChosen = RGB(255, 0, 0);
             ClickButton(Interface, IDC_IF_TEXT_COLOR);
             EXPECT_NE(CLR_DEFAULT, m_colorInitial);
             EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), m_colorInitial);
         },
         {{L"FontColor", L"255"}},
         [this] { EXPECT_EQ(RGB(255, 0, 0), m_dlg->m_tree.GetTextColor()); }},
    });
}

// Reset writes its keys with the click, and Cancel leaves them. The size becomes empty here,
// unlike after an OK with default settings, which writes 11.
TEST_F(OptionsPagesTest, InterfaceResetActsAtOnce) {
    Open(L"FontName=Tahoma\r\nFontSize=14\r\nFontColor=255\r\nCustomFontInMainWnd=1\r\n");
    ClickButton(Interface, IDC_IF_RESET);
    PressCancel();
    EXPECT_EQ((SettingsMap{{L"FontName", L""},
                           {L"FontSize", L""},
                           {L"FontColor", L""},
                           {L"FontBGColor", L""},
                           {L"CustomFontInMainWnd", L"0"},
                           {L"OptionsIndex", L"0"}}),
              ChangedKeys());
}

TEST_F(OptionsPagesTest, LanguageChoiceActsAtOnce) {
    const CString folder = m_root.Folder(L"Program\\Language");
    WriteUtf16File(folder + L"English.lng", L"[Options]\r\n30=Restart please\r\n");
    WriteUtf16File(folder + L"Deutsch.lng", L"[Options]\r\n30=Bitte neu starten\r\n");
    Open(L"Lang=english.lng\r\n");
    HWND combo = GetDlgItem(PageWnd(General), IDC_GEN_LANGUAGE);
    ASSERT_EQ(2, SendMessageW(combo, CB_GETCOUNT, 0, 0));
    wchar_t text[64] = {};
    SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(L"Deutsch", text);
    EXPECT_EQ(1, SendMessageW(combo, CB_GETCURSEL, 0, 0)); // English, in any letter case
    // The combo box is sorted, so Deutsch comes first although it was created second. CB_SETCURSEL
    // sends no CBN_SELCHANGE, hence the message sent by hand below.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    SendMessageW(PageWnd(General), WM_COMMAND, MAKEWPARAM(IDC_GEN_LANGUAGE, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    ASSERT_EQ(1u, m_boxes.size());
    // The message is text 30 of the newly chosen file, so the language has to be loaded before the
    // message is shown.
    EXPECT_EQ(CString(L"Bitte neu starten"), m_boxes[0]);
    PressCancel();
    EXPECT_EQ((SettingsMap{{L"Lang", L"Deutsch.lng"}, {L"OptionsIndex", L"0"}}), ChangedKeys());
    EXPECT_EQ(folder + L"Deutsch.lng", g_strLanguageFile);
}

TEST_F(OptionsPagesTest, BackupNowUsesTheChosenFolderAndKeepsItAfterCancel) {
    Open();
    const CString folder = m_root.Folder(L"Elsewhere");
    SetFolderDialogHandler([&](FolderDialogRequest& request) {
        EXPECT_EQ(CString(L"Select Backup Folder"), request.title);
        // The folder is answered without its final backslash. The page has to add it, as the text
        // shown below is compared with the full form.
        request.path = folder.Left(folder.GetLength() - 1);
        return true;
    });
    ClickButton(Backup, IDC_BK_BROWSE);
    SetFolderDialogHandler(nullptr);
    wchar_t shown[MAX_PATH] = {};
    GetDlgItemTextW(PageWnd(Backup), IDC_BK_PATH, shown, MAX_PATH);
    EXPECT_EQ(folder, CString(shown));
    EXPECT_EQ(0u, ChangedKeys().count(L"BackupPath")); // nothing written by the browser
    // Browsing changed only the field. Backing up now uses the folder in that field and also
    // stores it, which is why BackupPath remains after Cancel.
    ClickButton(Backup, IDC_BK_BACKUP_NOW);
    PressCancel();
    EXPECT_EQ((SettingsMap{{L"BackupPath", std::wstring(folder)}, {L"OptionsIndex", L"0"}}),
              ChangedKeys());
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(folder + L"*.zip", &found);
    EXPECT_NE(INVALID_HANDLE_VALUE, find);
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
}

namespace {
// A configuration window that shows the common database and records what the pages ask.
class FakeConfWindow : public ConfWindowServices {
public:
    bool IsCommonView() const override { return true; }
    // Records whether the caller wants the user to be asked and returns the prepared answer. A
    // false answer means that the changes were not saved and the caller must not go on.
    bool SaveIfModified(bool ask) override {
        saves.push_back(ask);
        return saveAnswer;
    }
    void UpdateSaveMenuItem() override { ++menuUpdates; }
    void ReopenDatabase() override { ++reopens; }
    void ApplyFont(bool reset) override { fonts.push_back(reset); }

    bool saveAnswer = true;
    std::vector<bool> saves;
    std::vector<bool> fonts;
    int menuUpdates = 0;
    int reopens = 0;
};

// Installs a window for the length of a scope and then puts the previous one back, also after an
// early return. In the tests it is declared after the fake window, so it is destroyed first and no
// pointer to a dead object stays installed.
class ConfWindowInstalled {
public:
    explicit ConfWindowInstalled(ConfWindowServices* window)
        : m_previous(SetConfWindowServices(window)) {}
    ~ConfWindowInstalled() { SetConfWindowServices(m_previous); }

private:
    ConfWindowServices* m_previous;
};
} // namespace

// Switching the cache off needs the window's changes saved first. When that fails, OK reports it
// once, and the flag, the key and the open view all stay as they were.
TEST_F(OptionsPagesTest, CachingStaysOnWhenTheWindowCannotSave) {
    FakeConfWindow window;
    window.saveAnswer = false;
    ConfWindowInstalled installed(&window);
    Open(L"UseCachingDB=1\r\n");
    SetCheck(Databases, IDC_DB_CACHING, false);
    PressOk();
    EXPECT_EQ(std::vector<bool>{false}, window.saves); // saved without asking
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ(CString(L"Error: Can't turn off cache!"), m_boxes[0]);
    EXPECT_TRUE(g_bUseCachingDB);
    EXPECT_EQ(0, window.reopens);
    // The value is read from all keys, because an unchanged key does not appear in ChangedKeys.
    EXPECT_EQ(L"1", MainKeys().at(L"UseCachingDB"));
}

// Here the save succeeds. The work path returns to the configured database, and the window updates
// its menu and reopens its view once.
TEST_F(OptionsPagesTest, CachingOffCopiesBackFirstAndReopensTheView) {
    FakeConfWindow window;
    ConfWindowInstalled installed(&window);
    Open(L"UseCachingDB=1\r\n");
    SetCheck(Databases, IDC_DB_CACHING, false);
    PressOk();
    EXPECT_EQ(std::vector<bool>{false}, window.saves);
    EXPECT_FALSE(g_bUseCachingDB);
    EXPECT_EQ(g_strCommonDbPath, g_strCommonDbWorkPath);
    EXPECT_EQ(1, window.menuUpdates);
    EXPECT_EQ(1, window.reopens);
    EXPECT_EQ(L"0", ChangedKeys().at(L"UseCachingDB"));
}

// A switch asks the user about unsaved changes, so it passes true, where turning the cache off
// passes false. The first click is refused and changes nothing; the second goes through. That
// gives two recorded questions but a single reopening.
TEST_F(OptionsPagesTest, SwitchInACommonViewAsksTheWindowFirstAndReopensIt) {
    FakeConfWindow window;
    ConfWindowInstalled installed(&window);
    Open(L"UseCachingDB=0\r\n");
    const CString other = m_root.File(L"Roaming\\Other.db");
    PutCommonRows(other, {L"NULL,0,1,2,'Other','Other text'"});
    m_fileAnswer = true;
    m_fileChosen = other;

    window.saveAnswer = false; // the user returns to editing: nothing happens
    ClickButton(Databases, IDC_DB_SWITCH_COMMON);
    EXPECT_NE(other, g_strCommonDbPath);

    window.saveAnswer = true;
    ClickButton(Databases, IDC_DB_SWITCH_COMMON);
    EXPECT_EQ((std::vector<bool>{true, true}), window.saves);
    EXPECT_EQ(other, g_strCommonDbPath);
    EXPECT_EQ(1, window.reopens);
    PressCancel();
    EXPECT_EQ(std::wstring(other), ChangedKeys().at(L"DBPath"));
}

// The same fake window collects the calls of both rounds. Their settings are identical, so the
// check box alone makes the difference: the first OK asks for a reset, the second for the tree's
// font.
TEST_F(OptionsPagesTest, TheWindowTakesTheCustomFontOnlyWhenAsked) {
    FakeConfWindow window;
    ConfWindowInstalled installed(&window);
    Open(L"FontName=Tahoma\r\nCustomFontInMainWnd=0\r\n");
    PressOk();
    StopDialog();
    Open(L"FontName=Tahoma\r\nCustomFontInMainWnd=0\r\n");
    SetCheck(Interface, IDC_IF_MAIN_WINDOW, true);
    PressOk();
    EXPECT_EQ((std::vector<bool>{true, false}), window.fonts); // reset, then the tree's font
    EXPECT_EQ(L"1", ChangedKeys().at(L"CustomFontInMainWnd"));
}

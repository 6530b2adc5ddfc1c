// Every key of the settings file g_strSettingsFile, in one table: its section, key, kind,
// default, limits and, for the keys the program keeps in a global, that global. The start-up
// reads the table (ReadSettingsTable), the option pages write it (WriteSettingsTable or one
// key's Write); a key and its default are spelled only here.
//
// To add a key: add its id to SettingId (in the group of its window) and its row to kSettings
// in settings/settings_table.cpp, in the same place; then read and write it through the id.
#pragma once

#include "framework/cstring.h"

#include <variant>

enum class SettingId : int {
    // Start-up: databases, hot keys, backup, wizard.
    DBPath,
    AsReadOnly,
    LocalDBPath,
    UseCachingDB,
    HotKeyVK,
    HotKey,
    QLHotKeyVK,
    QLHotKey,
    UseLocalDB,
    LocalFolderNumber,
    MakeAutomaticBackup,
    LastBackupDate,
    AutomaticBackupXDays,
    Wizard,
    // Start-up: behaviour.
    ShowToolTip,
    ToolTipParseLinks,
    RememberLastItem,
    IconInTray,
    HideOnFocusLost,
    NeedClipHistory,
    ClipHistoryOnTop,
    CHItemCount,
    ExceptApp,
    HideWindowAfter,
    SelDlgPlace,
    Sleep,
    RestoreClipboard,
    LabelMode,
    LabelColor,
    RecycleTree,
    HotKeyMode,
    FixNotUnicodeTextInClipboard,
    UseCaretWindowOldMode,
    OpenConfDialogFromSelDlg,
    DontShowDBCachingErrorMessage,
    UseShiftInsert,
    LocateForExTime,
    CopyItemByDoubleClick,
    ConfirmationAtExit,
    AddClipboardViewerIgnoreFormat,
    UseOldFocusBehaviour,
    UseVistaClipboardAPI,
    RtfLimitTextCoefficient,
    PlaySound,
    SoundFileName,
    // Language, caption, font, placement and backup folder.
    Lang,
    ShowCaption,
    FontName,
    FontSize,
    FontColor,
    FontBGColor,
    CustomFontInMainWnd,
    SelDlgX,
    SelDlgY,
    SelDlgWidth,
    SelDlgHeight,
    SelDlgMaximized,
    BackupPath,
    // Statistics, added to at exit.
    StatRun,
    StatInsert,
    StatClipInsert,
    // The configuration window and the options dialog.
    ConfDlgX,
    ConfDlgY,
    ConfDlgWidth,
    ConfDlgHeight,
    ConfDlgMaximized,
    SplitterPos,
    ViewLocalBD,
    OptionsIndex,
    // The %List()% pick.
    ListSeparatorMode,
    ListSeparatorValue,
    // The template viewer.
    TemplateViewerX,
    TemplateViewerY,
    TemplateViewerWidth,
    TemplateViewerHeight,
    TemplateViewerMaximized,

    Count
};

enum class SettingKind { Number, Flag, Text };

// Where the program keeps a key's value: nowhere (read where it is used), or a global.
using SettingTarget = std::variant<std::monostate, int*, bool*, COLORREF*, CString*>;

struct SettingDef {
    SettingId id;
    const wchar_t* section;
    const wchar_t* key;
    SettingKind kind;
    int number;          // default of a number or flag
    const wchar_t* text; // default of a text
    int minimum;         // limits of a number, for the option pages; reads are not clamped
    int maximum;         // unless clampedOnRead is set
    SettingTarget target;
    // Set when the default is not a constant: the text default then follows
    // g_strAppDataFolder, the number default is computed.
    bool textInAppDataFolder = false;
    int (*numberDefault)() = nullptr;
    // Set for a number that the program must never take beyond its limits, whatever the file
    // holds: every read is brought into them.
    bool clampedOnRead = false;
    // Texts are read into a buffer of this many characters.
    int bufferChars = 512;
};

// The row of a key; every SettingId has one.
const SettingDef& GetSettingDef(SettingId id);
// All rows, in the order of SettingId.
const SettingDef* SettingsTableBegin();
const SettingDef* SettingsTableEnd();

// A key's default as the settings file would hold it.
int SettingDefaultNumber(SettingId id);
CString SettingDefaultText(SettingId id);

// One key from the file, its default when missing (a clamped number within its limits).
int ReadSettingNumber(SettingId id);
bool ReadSettingFlag(SettingId id);
CString ReadSettingText(SettingId id);
// One key to the file (numbers as decimal text, flags "1" or "0"); false when the write failed.
bool WriteSetting(SettingId id, int value);
bool WriteSetting(SettingId id, bool value);
bool WriteSetting(SettingId id, const wchar_t* value);

// Every key that the program keeps in a global is read into it (start-up).
void ReadSettingsTable();
// Every key that the program keeps in a global is written from it (the option pages); false
// when a write failed.
bool WriteSettingsTable();

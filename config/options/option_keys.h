// The settings that the option pages read and write: one table of section, key, default and
// limits. The pages name an entry, never a key.
#pragma once

#include "framework/cstring.h"

struct OptionKey {
    const wchar_t* section;
    const wchar_t* key;
    int defaultInt;             // numbers and flags
    const wchar_t* defaultText; // texts (null for numbers and flags)
    int minValue;               // limits of numbers (equal: none)
    int maxValue;
};

namespace optkeys {
// Options dialog.
extern const OptionKey OptionsIndex;
// General and Other.
extern const OptionKey ShowToolTip, RememberLastItem, SelDlgPlace, HideOnFocusLost, Lang,
    CopyItemByDoubleClick, ConfirmationAtExit;
// Hot keys and labels.
extern const OptionKey HotKeyVK, HotKey, QLHotKeyVK, QLHotKey, OpenConfDialogFromSelDlg, IconInTray,
    LabelMode, HotKeyMode, LabelColor;
// Clipboard history and paste.
extern const OptionKey NeedClipHistory, ClipHistoryOnTop, ExceptApp, PlaySound, SoundFileName,
    Sleep, RestoreClipboard, AddClipboardViewerIgnoreFormat, UseShiftInsert;
// Databases.
extern const OptionKey UseLocalDB, AsReadOnly, DBPath, LocalDBPath, LocalFolderNumber, UseCachingDB;
// Backup.
extern const OptionKey BackupPath, AutomaticBackupXDays, MakeAutomaticBackup;
// Interface.
extern const OptionKey FontName, FontSize, FontColor, FontBGColor, CustomFontInMainWnd, ShowCaption;
} // namespace optkeys

// The key's number (its default when absent), limited when the entry has limits.
int ReadOption(const OptionKey& key);
bool ReadOptionFlag(const OptionKey& key);
// The key's text; defaultText overrides the table's default (for defaults made at run time).
CString ReadOptionText(const OptionKey& key, const wchar_t* defaultText = nullptr);
// Numbers are limited and written as decimal text, flags as "1" / "0".
bool WriteOption(const OptionKey& key, int value);
bool WriteOptionFlag(const OptionKey& key, bool value);
bool WriteOptionText(const OptionKey& key, const wchar_t* value);
// A number limited to the entry's range.
int LimitOption(const OptionKey& key, int value);

/*
 * Defines the table of settings and the functions that read and write one entry of it. A call
 * passes an OptionKey, whose section, key and default go on to the settings-file functions.
 * Numbers pass through LimitOption before they are written, while flags and texts are handed on as
 * given. No value is cached here.
 */
#include "config/options/option_keys.h"

#include "shell/settings_file.h"

#include <algorithm>

namespace optkeys {
// The three forms differ in which default they fill. Equal limits mean none, so VB_FLAG and
// VB_TEXT set both to 0, as does a VB_NUM ending in 0, 0. The extern declarations in the header
// give these const objects external linkage.
#define VB_NUM(name, key, def, lo, hi) const OptionKey name = {L"Main", key, def, nullptr, lo, hi};
#define VB_FLAG(name, key, def) const OptionKey name = {L"Main", key, def, nullptr, 0, 0};
#define VB_TEXT(name, key, def) const OptionKey name = {L"Main", key, 0, def, 0, 0};

VB_NUM(OptionsIndex, L"OptionsIndex", 0, 0, 0)

VB_FLAG(ShowToolTip, L"ShowToolTip", 1)
VB_FLAG(RememberLastItem, L"RememberLastItem", 0)
VB_NUM(SelDlgPlace, L"SelDlgPlace", 0, 0, 2)
VB_FLAG(HideOnFocusLost, L"HideOnFocusLost", 0)
VB_TEXT(Lang, L"Lang", L"English.lng")
VB_FLAG(CopyItemByDoubleClick, L"CopyItemByDoubleClick", 0)
VB_FLAG(ConfirmationAtExit, L"ConfirmationAtExit", 1)

VB_NUM(HotKeyVK, L"HotKeyVK", 2, 0, 0)
VB_NUM(HotKey, L"HotKey", 85, 0, 0)
VB_NUM(QLHotKeyVK, L"QLHotKeyVK", 2, 0, 0)
VB_NUM(QLHotKey, L"QLHotKey", 79, 0, 0)
VB_FLAG(OpenConfDialogFromSelDlg, L"OpenConfDialogFromSelDlg", 1)
VB_FLAG(IconInTray, L"IconInTray", 1)
VB_NUM(LabelMode, L"LabelMode", 2, 0, 0)
VB_NUM(HotKeyMode, L"HotKeyMode", 1, 0, 0)
VB_NUM(LabelColor, L"LabelColor", 16711680, 0, 0)

VB_FLAG(NeedClipHistory, L"NeedClipHistory", 1)
VB_FLAG(ClipHistoryOnTop, L"ClipHistoryOnTop", 0)
VB_TEXT(ExceptApp, L"ExceptApp", L"")
VB_FLAG(PlaySound, L"PlaySound", 0)
VB_TEXT(SoundFileName, L"SoundFileName", L"")
VB_NUM(Sleep, L"Sleep", 100, 0, 5000)
VB_FLAG(RestoreClipboard, L"RestoreClipboard", 1)
VB_FLAG(AddClipboardViewerIgnoreFormat, L"AddClipboardViewerIgnoreFormat", 1)
VB_FLAG(UseShiftInsert, L"UseShiftInsert", 0)

VB_FLAG(UseLocalDB, L"UseLocalDB", 0)
VB_FLAG(AsReadOnly, L"asReadOnly", 0)
VB_TEXT(DBPath, L"DBPath", L"")
VB_TEXT(LocalDBPath, L"LocalDBPath", L"")
VB_NUM(LocalFolderNumber, L"LocalFolderNumber", 1, 0, 99)
VB_NUM(UseCachingDB, L"UseCachingDB", 2, 0, 0)

// The default folder is the application-data folder + "Backup\", given by the caller.
VB_TEXT(BackupPath, L"BackupPath", L"")
VB_NUM(AutomaticBackupXDays, L"AutomaticBackupXDays", 3, 1, 30)
VB_FLAG(MakeAutomaticBackup, L"MakeAutomaticBackup", 1)

VB_TEXT(FontName, L"FontName", L"")
VB_TEXT(FontSize, L"FontSize", L"11")
VB_TEXT(FontColor, L"FontColor", L"")
VB_TEXT(FontBGColor, L"FontBGColor", L"")
VB_FLAG(CustomFontInMainWnd, L"CustomFontInMainWnd", 0)
VB_FLAG(ShowCaption, L"ShowCaption", 1)

#undef VB_NUM
#undef VB_FLAG
#undef VB_TEXT
} // namespace optkeys

// Equal limits switch limiting off, so LabelColor passes unchanged. Otherwise both ends are
// allowed: for Sleep, 0 to 5000, -20 gives 0 and 9000 gives 5000.
int LimitOption(const OptionKey& key, int value) {
    if (key.minValue == key.maxValue)
        return value;
    return std::clamp(value, key.minValue, key.maxValue);
}

int ReadOption(const OptionKey& key) {
    return ReadSettingInt(key.section, key.key, key.defaultInt);
}

bool ReadOptionFlag(const OptionKey& key) {
    return ReadSettingFlag(key.section, key.key, key.defaultInt != 0);
}

// The caller's default wins, even an empty string, because only null counts as not given. Then
// comes the table's text, and for an entry without one an empty string.
CString ReadOptionText(const OptionKey& key, const wchar_t* defaultText) {
    return ReadSettingText(key.section, key.key,
                           defaultText ? defaultText : (key.defaultText ? key.defaultText : L""));
}

// AutomaticBackupXDays allows 1 to 30, so writing 45 stores 30. A caller that needs the stored
// number can get it from LimitOption.
bool WriteOption(const OptionKey& key, int value) {
    return WriteSettingInt(key.section, key.key, LimitOption(key, value));
}

bool WriteOptionFlag(const OptionKey& key, bool value) {
    return WriteSettingFlag(key.section, key.key, value);
}

bool WriteOptionText(const OptionKey& key, const wchar_t* value) {
    return WriteSettingText(key.section, key.key, value);
}

/*
 * Keeps one row per settings key and gives access to the file by id. GetSettingDef uses the id as
 * an index into kSettings; the read and write functions take section and key from that row and
 * pass them to the functions of settings_file. ReadSettingsTable and WriteSettingsTable walk the
 * rows and let std::visit pick the Reader or Writer call that fits the type of the row's global.
 * g_strSettingsFile must be set before a read or write, and g_strAppDataFolder before a default
 * that begins with it is asked for.
 */
#include "settings/settings_table.h"

#include "settings/globals.h"
#include "settings/settings_file.h"
#include "settings/startup_settings.h"

#include <algorithm>
#include <climits>

namespace {

using K = SettingKind;
using Id = SettingId;

// These two mark a number without a lower or upper limit. Window positions use both, since a
// window on a monitor left of or above the primary one has negative coordinates.
constexpr int kNoMin = INT_MIN;
constexpr int kNoMax = INT_MAX;

// A target left out becomes std::monostate: the table-wide read and write then pass the row over,
// and the key is reached by its id alone. Otherwise the pointer type of the target decides how the
// value is converted.
SettingDef Number(Id id, const wchar_t* section, const wchar_t* key, int value, int minimum,
                  int maximum, SettingTarget target = {}) {
    return SettingDef{id, section, key, K::Number, value, nullptr, minimum, maximum, target};
}

// The default is held as the number 1 or 0, so a flag shares the default and the read path of a
// number.
SettingDef Flag(Id id, const wchar_t* section, const wchar_t* key, bool value,
                SettingTarget target = {}) {
    return SettingDef{id, section, key, K::Flag, value ? 1 : 0, nullptr, 0, 1, target};
}

// The pointer in value is stored, not the characters, so it must stay valid as long as the table;
// the rows pass literals and a constant array. maxChars goes into maximum: 511 characters and the
// terminator fill the usual buffer of 512.
SettingDef Text(Id id, const wchar_t* section, const wchar_t* key, const wchar_t* value,
                int maxChars, SettingTarget target = {}) {
    SettingDef def{id, section, key, K::Text, 0, value, 0, maxChars, target};
    return def;
}

// Like the three wrappers below, it changes its own copy of the row and returns it, so wrappers
// can be nested. The folder is joined on when the default is asked for, not while the table is
// built.
SettingDef InAppData(SettingDef def) {
    def.textInAppDataFolder = true;
    return def;
}

// The function runs at each request for the default and takes precedence over number, so
// SettingDefaultNumber does not return the 0 that stands in the LastBackupDate row.
SettingDef Computed(SettingDef def, int (*numberDefault)()) {
    def.numberDefault = numberDefault;
    return def;
}

// The row needs a minimum no greater than its maximum, as std::clamp requires.
SettingDef Clamped(SettingDef def) {
    def.clampedOnRead = true;
    return def;
}

// The count includes the terminator, so it is one more than the longest text: ListSeparatorValue
// allows 255 characters and reads into 256.
SettingDef Buffer(SettingDef def, int chars) {
    def.bufferChars = chars;
    return def;
}

// The rows, in the order of SettingId. The sections are spelled as the program has always
// written them; the settings file treats both spellings as one section.
const SettingDef kSettings[] = {
    // The database paths and the language are read where a command-line switch may stand
    // instead (LoadSettingsAndInit, SetupPaths), so they have no global here.
    InAppData(Text(Id::DBPath, L"main", L"DBPath", L"Common.db", 511)),
    Flag(Id::AsReadOnly, L"Main", L"asReadOnly", false, &g_bCommonReadOnly),
    Text(Id::LocalDBPath, L"main", L"LocalDBPath", kNotSpecifiedPath, 511),
    Number(Id::UseCachingDB, L"Main", L"UseCachingDB", 2, 0, 2),
    Number(Id::HotKeyVK, L"Main", L"HotKeyVK", 2, 0, 0xFFFF),
    Number(Id::HotKey, L"Main", L"HotKey", 85, 0, 0xFFFF),
    Number(Id::QLHotKeyVK, L"Main", L"QLHotKeyVK", 2, 0, 0xFFFF),
    Number(Id::QLHotKey, L"Main", L"QLHotKey", 79, 0, 0xFFFF),
    Flag(Id::UseLocalDB, L"Main", L"UseLocalDB", false, &g_bUseLocalDB),
    Number(Id::LocalFolderNumber, L"Main", L"LocalFolderNumber", 1, 0, kNoMax,
           &g_nLocalFolderNumber),
    Number(Id::MakeAutomaticBackup, L"Main", L"MakeAutomaticBackup", 1, 0, 1),
    Computed(Number(Id::LastBackupDate, L"stat", L"LastBackupDate", 0, kNoMin, kNoMax),
             DefaultLastBackupDate),
    Number(Id::AutomaticBackupXDays, L"Main", L"AutomaticBackupXDays", 3, 1, 365),
    Number(Id::Wizard, L"Main", L"Wizard", 1, 0, 2),

    Flag(Id::ShowToolTip, L"Main", L"ShowToolTip", true, &g_bShowToolTip),
    Flag(Id::ToolTipParseLinks, L"Main", L"ToolTipParseLinks", true, &g_bToolTipParseLinks),
    Flag(Id::RememberLastItem, L"Main", L"RememberLastItem", false, &g_bRememberLastItem),
    Flag(Id::IconInTray, L"Main", L"IconInTray", true, &g_bIconInTray),
    Flag(Id::HideOnFocusLost, L"Main", L"HideOnFocusLost", false, &g_bHideOnFocusLost),
    Flag(Id::NeedClipHistory, L"Main", L"NeedClipHistory", true, &g_bNeedClipHistory),
    Flag(Id::ClipHistoryOnTop, L"Main", L"ClipHistoryOnTop", false, &g_bClipHistoryOnTop),
    Number(Id::CHItemCount, L"Main", L"CHItemCount", 10, 1, 100, &g_nCHItemCount),
    Text(Id::ExceptApp, L"main", L"ExceptApp", L"", 511, &g_strExceptApps),
    Number(Id::HideWindowAfter, L"Main", L"HideWindowAfter", 1, 0, 1),
    Number(Id::SelDlgPlace, L"Main", L"SelDlgPlace", 0, 0, 2, &g_nSelDlgPlace),
    Clamped(Number(Id::Sleep, L"Main", L"Sleep", 100, 0, 5000, &g_nSleep)),
    Flag(Id::RestoreClipboard, L"Main", L"RestoreClipboard", true, &g_bRestoreClipboard),
    Number(Id::LabelMode, L"Main", L"LabelMode", 2, 0, 2, &g_nLabelMode),
    Number(Id::LabelColor, L"Main", L"LabelColor", 16711680, 0, 0xFFFFFF, &g_clrLabel),
    Flag(Id::RecycleTree, L"Main", L"RecycleTree", true, &g_bRecycleTree),
    Number(Id::HotKeyMode, L"Main", L"HotKeyMode", 1, 0, 2, &g_nHotKeyMode),
    Flag(Id::FixNotUnicodeTextInClipboard, L"Main", L"FixNotUnicodeTextInClipboard", false,
         &g_bFixNotUnicodeTextInClipboard),
    Flag(Id::UseCaretWindowOldMode, L"Main", L"UseCaretWindowOldMode", false,
         &g_bUseCaretWindowOldMode),
    Flag(Id::OpenConfDialogFromSelDlg, L"Main", L"OpenConfDialogFromSelDlg", true,
         &g_bOpenConfDialogFromSelDlg),
    Flag(Id::DontShowDBCachingErrorMessage, L"Main", L"DontShowDBCachingErrorMessage", false),
    Flag(Id::UseShiftInsert, L"Main", L"UseShiftInsert", false),
    Text(Id::LocateForExTime, L"Macros", L"LocateForExTime", L"", 511),
    Flag(Id::CopyItemByDoubleClick, L"Main", L"CopyItemByDoubleClick", false,
         &g_bCopyItemByDoubleClick),
    Flag(Id::ConfirmationAtExit, L"Main", L"ConfirmationAtExit", true, &g_bConfirmationAtExit),
    Flag(Id::AddClipboardViewerIgnoreFormat, L"Main", L"AddClipboardViewerIgnoreFormat", true,
         &g_bAddClipboardViewerIgnoreFormat),
    Flag(Id::UseOldFocusBehaviour, L"Main", L"UseOldFocusBehaviour", true,
         &g_bUseOldFocusBehaviour),
    // Read only when the format listener exists (LoadSettingsAndInit).
    Flag(Id::UseVistaClipboardAPI, L"Main", L"UseVistaClipboardAPI", true),
    // The key is spelled with the Cyrillic capital ES in "Coefficient".
    Number(Id::RtfLimitTextCoefficient, L"Main", L"RTFfLimitText\x0421oefficient", 1, 1, 20),
    Flag(Id::PlaySound, L"Main", L"PlaySound", false, &g_bPlaySound),
    Text(Id::SoundFileName, L"Main", L"SoundFileName", L"", 511, &g_strSoundFileName),

    Text(Id::Lang, L"main", L"Lang", L"English.lng", 511),
    Number(Id::ShowCaption, L"Main", L"ShowCaption", 1, 0, 1),
    Text(Id::FontName, L"Main", L"FontName", L"", 511),
    Text(Id::FontSize, L"Main", L"FontSize", L"11", 511),
    Text(Id::FontColor, L"Main", L"FontColor", L"", 511),
    Text(Id::FontBGColor, L"Main", L"FontBGColor", L"", 511),
    Flag(Id::CustomFontInMainWnd, L"Main", L"CustomFontInMainWnd", false),
    Number(Id::SelDlgX, L"Main", L"SelDlgX", 100, kNoMin, kNoMax),
    Number(Id::SelDlgY, L"Main", L"SelDlgY", 100, kNoMin, kNoMax),
    Number(Id::SelDlgWidth, L"Main", L"SelDlgWidth", 300, 0, kNoMax),
    Number(Id::SelDlgHeight, L"Main", L"SelDlgHeight", 450, 0, kNoMax),
    Flag(Id::SelDlgMaximized, L"Main", L"MAXIMIZED", false),
    InAppData(Text(Id::BackupPath, L"main", L"BackupPath", L"Backup\\", 511)),

    Number(Id::StatRun, L"Stat", L"Run", 1, 0, kNoMax),
    Number(Id::StatInsert, L"Stat", L"Insert", 0, 0, kNoMax),
    Number(Id::StatClipInsert, L"Stat", L"ClipInsert", 0, 0, kNoMax),

    Number(Id::ConfDlgX, L"Main", L"ConfDlgX", 100, kNoMin, kNoMax),
    Number(Id::ConfDlgY, L"Main", L"ConfDlgY", 100, kNoMin, kNoMax),
    Number(Id::ConfDlgWidth, L"Main", L"ConfDlgWidth", 850, 0, kNoMax),
    Number(Id::ConfDlgHeight, L"Main", L"ConfDlgHeight", 600, 0, kNoMax),
    Flag(Id::ConfDlgMaximized, L"Main", L"ConfDlgMAXIMIZED", false),
    Number(Id::SplitterPos, L"Main", L"SplitterPos", 120, 120, 550),
    Number(Id::ViewLocalBD, L"Main", L"ViewLocalBD", 1, 1, 32),
    Number(Id::OptionsIndex, L"Main", L"OptionsIndex", 0, 0, 8),

    Number(Id::ListSeparatorMode, L"Main", L"ListSeparatorMode", 0, 0, 4),
    Buffer(Text(Id::ListSeparatorValue, L"Main", L"ListSeparatorValue", L"12", 255), 256),

    Number(Id::TemplateViewerX, L"TemplateViewer", L"DlgX", 250, kNoMin, kNoMax),
    Number(Id::TemplateViewerY, L"TemplateViewer", L"DlgY", 250, kNoMin, kNoMax),
    Number(Id::TemplateViewerWidth, L"TemplateViewer", L"DlgWidth", 600, 0, kNoMax),
    Number(Id::TemplateViewerHeight, L"TemplateViewer", L"DlgHeight", 400, 0, kNoMax),
    Flag(Id::TemplateViewerMaximized, L"TemplateViewer", L"MAXIMIZED", false),
};

// This checks the number of rows, not their order. Lookup goes by position, so a row placed out of
// step with SettingId compiles but gives its id the section, key and global of another setting.
static_assert(sizeof(kSettings) / sizeof(kSettings[0]) == static_cast<size_t>(SettingId::Count),
              "every SettingId has one row");

} // namespace

// The id must name a key. SettingId::Count is the number of rows, so as an index it lies one past
// the last row.
const SettingDef& GetSettingDef(SettingId id) {
    return kSettings[static_cast<int>(id)];
}

const SettingDef* SettingsTableBegin() {
    return kSettings;
}

// Points one past the last row, as a loop's end mark, and must not be dereferenced.
const SettingDef* SettingsTableEnd() {
    return kSettings + static_cast<int>(SettingId::Count);
}

int SettingDefaultNumber(SettingId id) {
    const SettingDef& def = GetSettingDef(id);
    return def.numberDefault ? def.numberDefault() : def.number;
}

CString SettingDefaultText(SettingId id) {
    const SettingDef& def = GetSettingDef(id);
    // A number or flag has no default text in its row, so its number is formatted instead: HotKey
    // gives "85" and a flag that is on by default gives "1".
    if (def.kind != SettingKind::Text) {
        CString text;
        text.Format(L"%d", SettingDefaultNumber(id));
        return text;
    }
    return def.textInAppDataFolder ? g_strAppDataFolder + def.text : CString(def.text);
}

int ReadSettingNumber(SettingId id) {
    const SettingDef& def = GetSettingDef(id);
    const int value = ReadSettingInt(def.section, def.key, SettingDefaultNumber(id));
    // Sleep is clamped to 0 to 5000, so a stored 9000 is returned as 5000. CHItemCount is not
    // marked, so a stored 500 comes back as 500 although its maximum is 100.
    return def.clampedOnRead ? std::clamp(value, def.minimum, def.maximum) : value;
}

// Any number but 0 is true, so a stored 2 counts as on. A word such as "true" is read as 0 by
// GetPrivateProfileIntW and counts as off.
bool ReadSettingFlag(SettingId id) {
    return ReadSettingNumber(id) != 0;
}

CString ReadSettingText(SettingId id) {
    const SettingDef& def = GetSettingDef(id);
    // The default is a temporary CString that lives until this statement ends, so the pointer
    // passed down stays valid throughout the read.
    return ReadSettingText(def.section, def.key, SettingDefaultText(id), def.bufferChars);
}

// The value is stored as given; the row's limits are not applied, so a caller that needs them must
// check first.
bool WriteSetting(SettingId id, int value) {
    const SettingDef& def = GetSettingDef(id);
    return WriteSettingInt(def.section, def.key, value);
}

// The argument's type picks the overload: a bool is stored as "1" or "0", while an int passed for
// the same key would be stored with its full value.
bool WriteSetting(SettingId id, bool value) {
    const SettingDef& def = GetSettingDef(id);
    return WriteSettingFlag(def.section, def.key, value);
}

bool WriteSetting(SettingId id, const wchar_t* value) {
    const SettingDef& def = GetSettingDef(id);
    return WriteSettingText(def.section, def.key, value);
}

namespace {

// Visitor that fills the global behind a row's target. It carries the id because std::visit passes
// it nothing but the pointer. A new pointer type in SettingTarget needs a call here and in Writer,
// or std::visit will not compile.
struct Reader {
    SettingId id;
    // A row without a global is not read at all here; its value is fetched by id.
    void operator()(std::monostate) const {}
    void operator()(int* value) const { *value = ReadSettingNumber(id); }
    void operator()(bool* value) const { *value = ReadSettingFlag(id); }
    // A colour travels as a plain number: the default 16711680 is 0xFF0000, which a COLORREF holds
    // as pure blue, since blue is its high byte.
    void operator()(COLORREF* value) const {
        *value = static_cast<COLORREF>(ReadSettingNumber(id));
    }
    void operator()(CString* value) const { *value = ReadSettingText(id); }
};

// Mirror of Reader: stores the current value of the global and reports whether that worked.
struct Writer {
    SettingId id;
    // Nothing is written for a row without a global, and true keeps it from counting as a failed
    // write.
    bool operator()(std::monostate) const { return true; }
    bool operator()(int* value) const { return WriteSetting(id, *value); }
    bool operator()(bool* value) const { return WriteSetting(id, *value); }
    // The cast selects the int overload. The largest colour, 0xFFFFFF or 16777215, fits in an int,
    // so the decimal text stays positive.
    bool operator()(COLORREF* value) const { return WriteSetting(id, static_cast<int>(*value)); }
    bool operator()(CString* value) const { return WriteSetting(id, value->GetString()); }
};

} // namespace

// Each global is overwritten, with the default when its key is missing, so changes not yet written
// to the file are lost.
void ReadSettingsTable() {
    for (const SettingDef* def = SettingsTableBegin(); def != SettingsTableEnd(); ++def)
        std::visit(Reader{def->id}, def->target);
}

bool WriteSettingsTable() {
    bool written = true;
    // The visit stands before && so that it runs even after a failure. With the operands swapped,
    // the first failed write would stop the later keys from being stored.
    for (const SettingDef* def = SettingsTableBegin(); def != SettingsTableEnd(); ++def)
        written = std::visit(Writer{def->id}, def->target) && written;
    return written;
}

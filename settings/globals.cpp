/*
 * Defines the program's shared settings with the values they hold until something assigns others,
 * and fills in the clipboard format ids. The ids start as constant zeros and the table that points
 * to them needs no run-time construction, so the registration done during static initialisation is
 * not overwritten afterwards. Static objects in other source files may be built before it and
 * still read 0.
 */
#include "settings/globals.h"

CString g_strProgramFolder;
CString g_strAppDataFolder;
CString g_strLocalAppDataFolder;
CString g_strSettingsFile;
CString g_strCommonDbPath;
CString g_strLocalDbPath;
CString g_strLanguageFileName;
CString g_strLanguageFile;
CString g_strSoundsFolder;
CString g_strSoundFileName;
CString g_strExceptApps;
CString g_strClipHistoryName;
CString g_strEmptyFolderText;
CString g_strLocalDbName;
CString g_strCommonDbWorkPath;
CString g_strLocalDbWorkPath;
bool g_bCustomPaths = false;

bool g_bCommonReadOnly = false;
bool g_bUseCachingDB = false;
bool g_bUseLocalDB = false;
int g_nLocalFolderNumber = 1;
bool g_bShowToolTip = true;
bool g_bToolTipParseLinks = true;
bool g_bRememberLastItem = false;
bool g_bIconInTray = true;
bool g_bHideOnFocusLost = false;
bool g_bNeedClipHistory = true;
bool g_bClipHistoryOnTop = false;
int g_nCHItemCount = 10;
int g_nSelDlgPlace = 0;
int g_nSleep = 100;
bool g_bRestoreClipboard = true;
int g_nLabelMode = 2;
// RGB puts red in the low byte, so this blue is 0x00FF0000.
COLORREF g_clrLabel = RGB(0, 0, 255);
bool g_bRecycleTree = true;
int g_nHotKeyMode = 1;
bool g_bFixNotUnicodeTextInClipboard = false;
bool g_bUseCaretWindowOldMode = false;
bool g_bOpenConfDialogFromSelDlg = true;
bool g_bCopyItemByDoubleClick = false;
bool g_bConfirmationAtExit = true;
bool g_bAddClipboardViewerIgnoreFormat = true;
bool g_bUseOldFocusBehaviour = true;
bool g_bUseVistaClipboardAPI = true;
bool g_bPlaySound = false;
bool g_bSelDlgMaximized = false;

int g_nInsertCount = 0;
int g_nClipInsertCount = 0;

UINT g_cfRichTextFormat = 0;
UINT g_cfHtmlFormat = 0;
UINT g_cfStarEmbedSource = 0;
UINT g_cfStarObjectDescriptor = 0;
UINT g_cfXmlSpreadsheet = 0;
UINT g_cfCsv = 0;
UINT g_cfBiff8 = 0;
UINT g_cfBiff12 = 0;

namespace {

struct NamedFormat {
    UINT* id;
    const wchar_t* name;
};

// The system identifies a registered format by its name, so the spelling decides which programs
// share the id. A new format needs its own id variable and a row here.
const NamedFormat kNamedFormats[] = {
    {&g_cfRichTextFormat, L"Rich Text Format"},
    {&g_cfHtmlFormat, L"HTML Format"},
    {&g_cfStarEmbedSource, L"Star Embed Source (XML)"},
    {&g_cfStarObjectDescriptor, L"Star Object Descriptor (XML)"},
    {&g_cfXmlSpreadsheet, L"XML Spreadsheet"},
    {&g_cfCsv, L"CSV"},
    {&g_cfBiff8, L"Biff8"},
    {&g_cfBiff12, L"Biff12"},
};

// Registered while the static objects are initialised too, so that code running without the
// start-up (the engine's tests) finds them.
const bool g_formatsRegistered = (RegisterStartupClipboardFormats(), true);

} // namespace

void RegisterStartupClipboardFormats() {
    // Registering a known name returns the id it already has, so a second run changes nothing. A
    // failed call stores 0.
    for (const NamedFormat& format : kNamedFormats)
        *format.id = RegisterClipboardFormatW(format.name);
}

// Paths and settings shared by every part of the program, set once at start-up
// (SetupPaths and CSelDlg::LoadSettingsAndInit) and changed by the option pages.
#pragma once

#include "framework/cstring.h"

// Folders and files.
extern CString g_strProgramFolder;
extern CString g_strAppDataFolder;
extern CString g_strLocalAppDataFolder;
extern CString g_strSettingsFile;
extern CString g_strCommonDbPath;
extern CString g_strLocalDbPath;
extern CString g_strLanguageFileName;
extern CString g_strLanguageFile;
extern CString g_strSoundsFolder;
extern CString g_strSoundFileName;
extern CString g_strExceptApps;
extern CString g_strClipHistoryName;
extern CString g_strEmptyFolderText;
extern CString g_strLocalDbName;
extern CString g_strCommonDbWorkPath;
extern CString g_strLocalDbWorkPath;
extern bool g_bCustomPaths;

// Settings read at start-up.
extern bool g_bCommonReadOnly;
extern bool g_bUseCachingDB;
extern bool g_bUseLocalDB;
extern int g_nLocalFolderNumber;
extern bool g_bShowToolTip;
extern bool g_bToolTipParseLinks;
extern bool g_bRememberLastItem;
extern bool g_bIconInTray;
extern bool g_bHideOnFocusLost;
extern bool g_bNeedClipHistory;
extern bool g_bClipHistoryOnTop;
extern int g_nCHItemCount;
extern int g_nSelDlgPlace;
extern int g_nSleep;
extern bool g_bRestoreClipboard;
extern int g_nLabelMode;
extern COLORREF g_clrLabel;
extern bool g_bRecycleTree;
extern int g_nHotKeyMode;
extern bool g_bFixNotUnicodeTextInClipboard;
extern bool g_bUseCaretWindowOldMode;
extern bool g_bOpenConfDialogFromSelDlg;
extern bool g_bCopyItemByDoubleClick;
extern bool g_bConfirmationAtExit;
extern bool g_bAddClipboardViewerIgnoreFormat;
extern bool g_bUseOldFocusBehaviour;
extern bool g_bUseVistaClipboardAPI;
extern bool g_bPlaySound;
extern bool g_bSelDlgMaximized;

// This run's insertions (written to [Stat] at exit).
extern int g_nInsertCount;
extern int g_nClipInsertCount;

// Registered clipboard formats.
extern UINT g_cfRichTextFormat;
extern UINT g_cfHtmlFormat;
extern UINT g_cfStarEmbedSource;
extern UINT g_cfStarObjectDescriptor;
extern UINT g_cfXmlSpreadsheet;
extern UINT g_cfCsv;
extern UINT g_cfBiff8;
extern UINT g_cfBiff12;

// Registers the formats above: done while the static objects are initialised, and again by
// the start-up (the ids stay the same).
void RegisterStartupClipboardFormats();

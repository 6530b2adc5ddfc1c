// Resource identifiers.
#pragma once

// Icons.
#define IDR_MAINFRAME 128
#define IDI_TEXT_STRING 129
#define IDI_FOLDER 130
#define IDI_PASTE 136
#define IDI_COPY 146
#define IDI_CLOSE 148
#define IDI_RTF_STRING 210
#define IDI_COPY_DISABLED 232
#define IDI_PASTE_DISABLED 233
#define IDI_CLEAR_SEARCH 258
#define IDI_CLEAR_SEARCH_DISABLED 259

// Backgrounds of the hot-key label images.
#define IDB_LABEL_TEXT 186
#define IDB_LABEL_FOLDER 188
#define IDB_LABEL_BLANK 189
#define IDB_LABEL_RTF 211

// The context menu of the selection tree (popup 0) and the commands of the dialog's menus.
#define IDR_SELDLG_CONTEXT_MENU 223
#define ID_TOGGLE_CLIP_HISTORY 117
#define ID_SHOW_SELDLG 118
#define ID_OPEN_MAIN_WINDOW 119
#define ID_RECONNECT_CLIPBOARD 120
#define ID_PASTE_AS_PLAIN_TEXT 32853
#define ID_CONTEXT_PASTE 32854
#define ID_CONTEXT_COPY 32855
#define ID_COPY_AS_PLAIN_TEXT 32856
#define ID_OPEN_TEMPLATE_VIEWER 32857
#define ID_SWITCH_LABEL_MODE 32858
// The strings of the tray menu.
#define ID_TRAY_FIRST_STRING 7000
#define ID_TRAY_LAST_STRING 7999

// The String Selection dialog box and its controls.
#define IDD_SELDLG 131
#define IDC_TREE 1006
#define IDC_CHECK_HIDE_AFTER 1037
#define IDC_TOOLBAR 1040
#define IDC_SEARCH_TOOLBAR 1041
#define IDC_EDIT_SEARCH 1167

// The HTML window and the about box.
#include "html_window_ids.h"

// The list-pick dialog, the macro builder dialogs and the template viewer.
#include "macro_dialogs_ids.h"

// The first-run wizard.
#include "wizard_ids.h"

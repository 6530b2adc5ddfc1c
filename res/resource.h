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

// The String Selection dialog box and its controls.
#define IDD_SELDLG 131
#define IDC_TREE 1006
#define IDC_CHECK_HIDE_AFTER 1037
#define IDC_TOOLBAR 1040
#define IDC_SEARCH_TOOLBAR 1041
#define IDC_EDIT_SEARCH 1167

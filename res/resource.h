// Resource identifiers.
#pragma once

// Icons.
#define IDR_MAINFRAME 128

// The String Selection dialog box and its controls.
#define IDD_SELDLG 131
#define IDC_TREE 1006
#define IDC_CHECK_HIDE_AFTER 1037
#define IDC_TOOLBAR 1040
#define IDC_SEARCH_TOOLBAR 1041
#define IDC_EDIT_SEARCH 1167

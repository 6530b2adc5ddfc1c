// Resource identifiers of the configuration window and its small dialogs.
#pragma once

// The window, its menu bar and its controls.
#define IDD_CONFDLG 102
#define IDR_CONFDLG_MENU 133
#define IDC_CONF_EDIT 1001
#define IDC_CONF_TREE 1002
#define IDC_CONF_EDIT_SEARCH 1167
#define IDC_CONF_SEARCH_STRIP 1176
#define IDC_CONF_RICHEDIT 32827
#define IDC_CONF_SPLITTER 32847

// The context menu of the tree (popup 0) and the toolbar (with its bitmap of the same id).
#define IDR_CONFDLG_CONTEXT_MENU 222
#define IDR_CONFDLG_TOOLBAR 213

// Icons of the menus (IDI_CLOSE of resource.h marks Exit).
#define IDI_CONF_TO_RTF 246
#define IDI_CONF_TO_TEXT 247
#define IDI_CONF_DELETE 248
#define IDI_CONF_NEW_ITEM 249
#define IDI_CONF_RENAME 250
#define IDI_CONF_MOVE_DOWN 251
#define IDI_CONF_MOVE_UP 252
#define IDI_CONF_REOPEN 230
#define IDI_CONF_OPTIONS 231
#define IDI_CONF_FORUM 235
#define IDI_CONF_HOME 236
#define IDI_CONF_NEWSLETTER 237
#define IDI_CONF_FEEDBACK 238
#define IDI_CONF_HELP 239
#define IDI_CONF_ABOUT 243
#define IDI_CONF_SOCIAL 260
#define IDI_CONF_SORT 262

// File and view commands.
#define ID_FILE_CLOSE 4
#define ID_SAVE_DATABASE 32775
#define ID_REOPEN_DATABASE 32776
#define ID_CLOSE_WINDOW 32779
#define ID_CONF_EXIT 32792
#define ID_VIEW_LOCAL_DB 32816
#define ID_VIEW_COMMON_DB 32817
#define ID_VIEW_COMMON_DICT 32872
#define ID_VIEW_LOCAL_DICT 32873
#define ID_OPTIONS 32777
#define ID_BACKUP_NOW 32818
#define ID_BACKUP_OPTIONS 32819
#define ID_OPEN_BACKUP_FOLDER 32820
#define ID_EXPORT_TO_TXT 32869
#define ID_TERMINATE 32821

// Help and the product's web pages.
#define ID_CONF_HELP 57671
#define ID_VIEW_TUTORIAL 32780
#define ID_HOME_PAGE 32781
#define ID_FORUM 32782
#define ID_NEWSLETTER 32783
#define ID_FEEDBACK 32789
#define ID_SOCIAL_PAGE 32867
#define ID_STATISTICS 32793
#define ID_APP_ABOUT 57664
// The about item of a system menu (WM_SYSCOMMAND).
#define IDM_CONF_SYSMENU_ABOUT 16
#define ID_RUN_WIZARD 32815

// The insert-macro popup: the date and time previews, the clipboard macros and the commands.
#define ID_MACRO_EXTIME_FIRST 8000
#define ID_MACRO_EXTIME_LAST 8020
#define ID_MACRO_CLIP_FIRST 8030
#define ID_MACRO_CLIP_LAST 8050
#define ID_MACRO_RANDOM_NUMBER 33879
// The entries that build their macro in a dialog.
#define ID_MACRO_EXTIME_CUSTOM 32814
#define ID_MACRO_CONTROL 32840
#define ID_MACRO_PRINT 32841
#define ID_MACRO_OPEN 32843
#define ID_MACRO_LIST 32845
#define ID_MACRO_RANDOM_FROM_LIST 32846
#define ID_MACRO_DICTIONARY 32874
#define ID_MACRO_ENV 32876

// The search box's commands.
#define ID_CONF_RUN_SEARCH 310
#define ID_CONF_CLEAR_SEARCH 311

// Item commands; the toolbar's buttons carry ID_ADD_ITEM, ID_DELETE_ITEM, ID_MOVE_UP and
// ID_MOVE_DOWN.
#define ID_ADD_ITEM_MENU 3
#define ID_RENAME_ITEM_MENU 7
#define ID_MOVE_UP 8
#define ID_MOVE_DOWN 10
#define ID_RENAME_ITEM 32773
#define ID_DELETE_ITEM 32774
#define ID_ADD_ITEM 32790
#define ID_RENAME_ITEM_CONTEXT 32848
#define ID_SORT_ITEMS 32864
#define ID_MARK_BOLD 32878
#define ID_CONVERT_TO_TEXT 32825
#define ID_CONVERT_TO_RTF 32826

// The add-item dialog.
#define IDD_ADD_ITEM 215
#define IDC_ADD_TITLE_GROUP 1131
#define IDC_ADD_KIND_GROUP 1132
#define IDC_ADD_KIND_FOLDER 1133
#define IDC_ADD_KIND_RTF 1134
#define IDC_ADD_KIND_TEXT 1135
#define IDC_ADD_TITLE 1136
#define IDC_ADD_TO_ROOT 1184

// The sort dialog.
#define IDD_SORT_OPTIONS 253
#define IDC_SORT_RECURSIVE 1128
#define IDC_SORT_FOLDERS_FIRST 1129
#define IDC_SORT_DESCENDING 1130
#define IDC_SORT_TARGET_GROUP 1160
#define IDC_SORT_CURRENT_LEVEL 1161
#define IDC_SORT_SUB_ITEMS 1162
#define IDC_SORT_BY_GROUP 1163
#define IDC_SORT_BY_NAME 1164
#define IDC_SORT_BY_CREATION 1165
#define IDC_SORT_DONT_SAVE 1166

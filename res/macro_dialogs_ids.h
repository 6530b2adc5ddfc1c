// Resource identifiers of the list-pick dialog, the macro builder dialogs and the template
// viewer.
#pragma once

// The %List()% pick dialog.
#define IDD_LIST_OF_STRING 220
#define IDC_LIST_PROMPT 1156
#define IDC_LIST_TREE 1006
#define IDC_LIST_SEPARATOR_GROUP 1173
#define IDC_LIST_SEPARATOR_ENTER 1168
#define IDC_LIST_SEPARATOR_2ENTER 1169
#define IDC_LIST_SEPARATOR_SPACE 1170
#define IDC_LIST_SEPARATOR_TAB 1171
#define IDC_LIST_SEPARATOR_OTHER 1174
#define IDC_LIST_OTHER_EDIT 1175
#define IDC_LIST_RANDOM 1106

// The template viewer.
#define IDD_TEMPLATE_VIEWER 221

// The ExTime parameter.
#define IDD_EXTIME_PARAM 141
#define IDC_EXTIME_PARAMETER 1030
#define IDC_EXTIME_HELP 1031
#define IDC_EXTIME_PREVIEW 1032

// The text of %Print()%, %List()% and %RandomFromList()%.
#define IDD_MPRINT 217
#define IDC_PRINT_PROMPT 1138
#define IDC_PRINT_TEXT 1002
#define IDC_PRINT_HELP 57670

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

// The key sequence of %Control()%.
#define IDD_MCONTROL 218
#define IDC_CONTROL_KEYS 1140
#define IDC_CONTROL_PROMPT 1138
#define IDC_CONTROL_SEQUENCE 1002
#define IDC_CONTROL_ADD_KEY 3
#define IDC_CONTROL_HELP 5

// The fields of %Open()%.
#define IDD_MOPEN 219
#define IDC_OPEN_GROUP 1152
#define IDC_OPEN_TARGET_LABEL 1021
#define IDC_OPEN_TARGET 1146
#define IDC_OPEN_BROWSE 1007
#define IDC_OPEN_MODE_LABEL 1149
#define IDC_OPEN_MODE 1150
#define IDC_OPEN_OPERATION_LABEL 1145
#define IDC_OPEN_OPERATION 1148
#define IDC_OPEN_PARAMETERS_LABEL 1144
#define IDC_OPEN_PARAMETERS 1147
#define IDC_OPEN_TEST_NOW 1151
#define IDC_OPEN_HELP 1106

// A key of the dictionary.
#define IDD_MDICTIONARY 137
#define IDC_DICTIONARY_KEY_LABEL 1180
#define IDC_DICTIONARY_KEY 1179
#define IDC_DICTIONARY_VALUE_LABEL 1181
#define IDC_DICTIONARY_VALUE 1178

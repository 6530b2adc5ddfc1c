// Identifiers of the test dialogs of the framework tests.
#pragma once

#define IDD_TEST_FORM 100
#define IDD_TEST_VISIBLE 101

#define IDC_TEST_TEXT 1001
#define IDC_TEST_INT 1002
#define IDC_TEST_INT2 1003
#define IDC_TEST_UINT 1004
#define IDC_TEST_CHECK 1005
#define IDC_TEST_RADIO1 1006
#define IDC_TEST_RADIO2 1007
#define IDC_TEST_LABEL 1008
#define IDC_TEST_RADIO3 1009
#define IDC_TEST_RADIO_OTHER 1010
#define IDC_TEST_COMBO 1011
#define IDC_TEST_DROPLIST 1012

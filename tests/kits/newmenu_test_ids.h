// Resource ids of the menu kit's tests.
#pragma once

#define IDR_TEST_MENU 900
#define IDD_TEST_MENU_DIALOG 901
#define IDR_TEST_TOOLBAR 902

#define ID_TEST_FIRST 40001
#define ID_TEST_SECOND 40002
#define ID_TEST_INNER 40003
#define ID_TEST_NO_HANDLER 40004
#define ID_TEST_BAR_ITEM 40005

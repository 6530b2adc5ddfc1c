// The application object: single instance, the selection dialog's modal loop, F1.
#pragma once

#include "framework/app.h"

class CSelDlg;

class CVerbantineApp : public CWinApp {
public:
    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
};

extern CVerbantineApp theApp;
// The dialog that InitInstance runs; the same object as g_pSelDlg.
extern CSelDlg* g_pModalDlg;

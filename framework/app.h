// CWinApp: the application object, and the message pump that every loop of the framework uses.
#pragma once

#include "framework/wnd.h"

class CWinApp {
public:
    // A null name takes the program file's name without its extension.
    explicit CWinApp(const wchar_t* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // FALSE ends the program without entering the message loop.
    virtual BOOL InitInstance() { return TRUE; }
    // The program's exit code.
    virtual int ExitInstance() { return m_nExitCode; }
    // Walks from pMsg->hwnd up through its parents (CWnd::WalkPreTranslateTree); TRUE when
    // the message was dealt with and must be neither translated nor dispatched.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    const wchar_t* m_lpCmdLine = L""; // the text after the program's name
    int m_nCmdShow = SW_SHOWNORMAL;
    const wchar_t* m_pszAppName = nullptr;

private:
    friend int AfxWinMain(HINSTANCE, const wchar_t*, int);
    CString m_appName;
    int m_nExitCode = 0; // wParam of the WM_QUIT that ended the message loop
};

// The one application object, or null.
CWinApp* AfxGetApp();
// The application's instance, or the program module's when there is no application object.
HINSTANCE AfxGetInstanceHandle();
CWnd* AfxGetMainWnd();
// The owner of a modal window: the top-level window of parent, else of the main window (unless
// that is self); null when there is neither.
HWND ModalOwnerFor(CWnd* parent, const CWnd* self);

// Runs the application object: InitInstance and, only when it returns TRUE, the message loop
// until WM_QUIT; then ExitInstance, whose result is returned. wWinMain calls it.
int AfxWinMain(HINSTANCE hInstance, const wchar_t* cmdLine, int nShowCmd);

// Retrieves and handles one message: GetMessage, the application's PreTranslateMessage (the
// walk of CWnd::WalkPreTranslateTree without an application object), then TranslateMessage
// and DispatchMessage. False when the message was WM_QUIT (left in msg, not re-posted).
bool AfxPumpMessage(MSG& msg);

/*
 * Holds the single application object and runs the program around it. The constructor registers
 * the object in g_pApp, so one must exist before AfxWinMain is called; AfxWinMain stores the start
 * parameters in it, then drives InitInstance, the message pump and ExitInstance. The accessors
 * read the same pointer and cope with null.
 */
#include "framework/app.h"

#include <exception>

namespace {
CWinApp* g_pApp = nullptr;

void TraceException(const char* where, const char* what) {
    OutputDebugStringA(where);
    OutputDebugStringA(what ? what : "unknown exception");
    OutputDebugStringA("\n");
}
} // namespace

CWinApp::CWinApp(const wchar_t* appName)
    : m_appName(appName && *appName ? CString(appName) : AfxGetAppName()) {
    VB_ASSERT(!g_pApp);
    g_pApp = this;
    m_pszAppName = m_appName;
}

CWinApp::~CWinApp() {
    // Clears the pointer only while it still refers to this object.
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    return CWnd::WalkPreTranslateTree(pMsg);
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

HINSTANCE AfxGetInstanceHandle() {
    if (g_pApp && g_pApp->m_hInstance)
        return g_pApp->m_hInstance;
    return ::GetModuleHandleW(nullptr);
}

CWnd* AfxGetMainWnd() {
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}

HWND ModalOwnerFor(CWnd* parent, const CWnd* self) {
    HWND owner = parent ? parent->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        // A main window that is itself shown modally must not become its own owner.
        if (main && main != self)
            owner = main->m_hWnd;
    }
    return owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
}

bool AfxPumpMessage(MSG& msg) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0)
        return false;
    // GetMessage failed, so msg holds nothing to dispatch; false is reserved for WM_QUIT, so the
    // loop goes on.
    if (got == -1)
        return true;
    BOOL handled = FALSE;
    // After an exception handled is still FALSE, so the message is dispatched normally and the
    // loop survives.
    try {
        handled = g_pApp ? g_pApp->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(&msg);
    } catch (const std::exception& e) {
        TraceException("Exception in PreTranslateMessage: ", e.what());
    } catch (...) {
        TraceException("Exception in PreTranslateMessage: ", nullptr);
    }
    if (!handled) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

int AfxWinMain(HINSTANCE hInstance, const wchar_t* cmdLine, int nShowCmd) {
    CWinApp* app = g_pApp;
    if (!app)
        return -1;
    app->m_hInstance = hInstance;
    app->m_lpCmdLine = cmdLine ? cmdLine : L"";
    app->m_nCmdShow = nShowCmd;
    try {
        if (app->InitInstance()) {
            MSG msg = {};
            while (AfxPumpMessage(msg)) {
            }
            app->m_nExitCode = static_cast<int>(msg.wParam);
        }
        // Also reached when InitInstance returned FALSE; m_nExitCode is then still 0.
        return app->ExitInstance();
    } catch (const std::exception& e) {
        TraceException("Exception in the application: ", e.what());
    } catch (...) {
        TraceException("Exception in the application: ", nullptr);
    }
    return -1;
}

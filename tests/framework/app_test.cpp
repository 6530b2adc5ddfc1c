// The application object: AfxWinMain's order, the command line and the main window's pointer.
#include "framework/app.h"

#include <gtest/gtest.h>

namespace {
// Runs AfxWinMain for both outcomes of InitInstance and checks the pointers that the framework's
// global functions return. CMainApp posts the quit message from InitInstance, so the message loop
// that follows ends at once. ExitInstance adds 100 to the base result, which makes its part in
// AfxWinMain's return value visible.
class CMainApp : public CWinApp {
public:
    explicit CMainApp(BOOL initResult) : m_initResult(initResult) {}
    BOOL m_initResult;
    CString m_cmdLine;
    int m_exitCalls = 0;

    BOOL InitInstance() override {
        m_cmdLine = m_lpCmdLine;
        if (m_initResult)
            PostQuitMessage(9);
        return m_initResult;
    }
    int ExitInstance() override {
        ++m_exitCalls;
        return CWinApp::ExitInstance() + 100;
    }
};

TEST(AppTest, WinMainRunsTheLoopOnlyAfterASuccessfulInitInstance) {
    for (BOOL init : {FALSE, TRUE}) {
        CMainApp app(init);
        const int result = AfxWinMain(GetModuleHandleW(nullptr), L"/Restart", SW_SHOWNORMAL);
        EXPECT_EQ(app.m_cmdLine, L"/Restart");
        EXPECT_EQ(app.m_exitCalls, 1);
        // Success gives the posted 9 plus 100; failure posts nothing and leaves 0 plus 100.
        EXPECT_EQ(result, init ? 109 : 100); // with the loop: WM_QUIT's code
        MSG msg;
        // A quit message left in the queue would end the next message loop on this thread.
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
    // Each app has left its scope by now, and the global pointer must not outlive it.
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST(AppTest, NamesAndTheMainWindow) {
    CMainApp app(FALSE);
    EXPECT_STREQ(app.m_pszAppName, AfxGetAppName());
    EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandleW(nullptr));
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;
    EXPECT_EQ(AfxGetMainWnd(), &main);
    main.DestroyWindow();
    EXPECT_EQ(AfxGetMainWnd(), nullptr); // cleared when the window was destroyed
}
} // namespace

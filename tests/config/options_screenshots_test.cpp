// Pictures of every page for a person to look at. With VB_OPTIONS_SHOTS naming a folder, the
// dialog is shown on each page in turn; for each it writes page<N>.ready there and waits, with
// messages pumped, until the picture taker (outside Wine) answers with page<N>.done. Skipped
// otherwise.
#include "options_fixture.h"

#include <cstdlib>

namespace {
// Pumps messages until the file exists or the deadline passes.
bool PumpUntilFile(const CString& file, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!PathExists(file)) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}
} // namespace

class OptionsScreenshots : public OptionsFixture {};

TEST_F(OptionsScreenshots, EveryPage) {
    const char* folder = std::getenv("VB_OPTIONS_SHOTS");
    if (!folder || !*folder)
        GTEST_SKIP() << "VB_OPTIONS_SHOTS not set";
    const CString base = CString::FromUtf8(folder) + L"\\page";
    Open();
    m_options->SetWindowPos(HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    for (int i = 0; i < kOptionsPageCount; ++i) {
        m_options->m_listPages.SetCurSel(i);
        m_options->OnSelChangePageList();
        CString name;
        name.Format(L"%s%d", base.GetString(), i);
        WriteFileBytes(name + L".ready", "");
        EXPECT_TRUE(PumpUntilFile(name + L".done", 20000)) << i;
    }
    PressCancel();
}

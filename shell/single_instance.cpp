#include "shell/single_instance.h"

#include "shell/seldlg_ids.h"

namespace {

constexpr wchar_t kMutexName[] = L"Local\\Verbantine.SingleInstance";
constexpr DWORD kPollMs = 50;

// The running instance's window, once its dialog has its title.
HWND RunningWindow() {
    return FindWindowW(nullptr, kSelDlgTitle);
}

} // namespace

CSingleInstance::~CSingleInstance() {
    if (m_bOwned)
        ReleaseMutex(m_hMutex);
    if (m_hMutex)
        CloseHandle(m_hMutex);
}

bool CSingleInstance::Take(DWORD waitMs) {
    const DWORD result = WaitForSingleObject(m_hMutex, waitMs);
    // Abandoned: the instance that held it ended without letting go; it is ours now.
    m_bOwned = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return m_bOwned;
}

// A window of another program with the same title counts as a running instance too.
bool CSingleInstance::HandOver() {
    HWND running = RunningWindow();
    if (!running)
        return false;
    SendMessageW(running, WM_HOTKEY, IDHOT_OPEN_MAIN_WINDOW, 0);
    return true;
}

bool CSingleInstance::Acquire(bool restart) {
    m_hMutex = CreateMutexW(nullptr, FALSE, kMutexName);
    if (restart) {
        // Until the instance that asked for the restart has closed its window and ended.
        do {
            Sleep(10);
        } while (RunningWindow());
        Sleep(500);
        return !m_hMutex || Take(INFINITE);
    }
    if (!m_hMutex || Take(0))
        return !HandOver();
    // Another start holds it: its window may not exist yet.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kHandOverWaitMs) {
        if (HandOver())
            return false;
        // It ended before it had a window: this start runs instead.
        if (Take(kPollMs))
            return !HandOver();
    }
    return false;
}

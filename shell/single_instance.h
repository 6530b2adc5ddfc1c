// One instance per desktop. A named mutex, taken before anything else, decides between starts
// however close together they come; the one that does not get it hands over to the running
// instance (WM_HOTKEY 586 to its window "String Selection Dialog Box") and ends.
#pragma once

#include <windows.h>

class CSingleInstance {
public:
    CSingleInstance() = default;
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;
    ~CSingleInstance();

    // True when this process is the instance that runs. False when it handed over to a
    // running instance, or that instance gave no window to hand over to in time: the process
    // then ends. With restart ("/Restart") it waits for the instance that asked for the
    // restart to end first, without a time limit.
    bool Acquire(bool restart);

    // How long a second start waits for the running instance's window.
    static constexpr DWORD kHandOverWaitMs = 30000;

private:
    bool Take(DWORD waitMs);
    bool HandOver();

    HANDLE m_hMutex = nullptr;
    bool m_bOwned = false;
};

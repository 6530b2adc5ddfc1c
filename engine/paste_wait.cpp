/*
 * Runs waits that pump messages other than input, then test done, a posted WM_QUIT and the shared
 * stop flag, which stays set for later waits until it is cleared.
 */
#include "engine/paste_wait.h"

#include "engine/clipboard.h"

namespace {

bool g_bPasteStopRequested = false;

bool QuitPosted() {
    MSG msg;
    return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

} // namespace

void RequestPasteStop() {
    g_bPasteStopRequested = true;
}

bool PasteStopRequested() {
    return g_bPasteStopRequested;
}

void ClearPasteStop() {
    g_bPasteStopRequested = false;
}

bool WaitAnswering(DWORD ms, const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    for (;;) {
        PumpMessagesExceptInput();
        if (done && done())
            return true;
        if (QuitPosted())
            g_bPasteStopRequested = true;
        if (g_bPasteStopRequested)
            return false;
        // The unsigned difference survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 it
        // gives 32 ms.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return !done;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed,
                                  QS_SENDMESSAGE | QS_POSTMESSAGE | QS_TIMER | QS_HOTKEY |
                                      QS_PAINT);
    }
}

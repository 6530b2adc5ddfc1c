// The waits of a paste: they keep answering messages (other programs' sent messages, the
// target's read of our clipboard data, WM_QUIT_PROGRAM, the end of the session), and a request
// to stop ends them early so that the paste can put the user's clipboard back and finish.
#pragma once

#include <windows.h>

#include <functional>

// Set when the program or the session is to end while a paste runs: the paste drops what it
// has not pasted yet, puts the user's clipboard back and returns. Cleared when a paste starts.
void RequestPasteStop();
bool PasteStopRequested();
void ClearPasteStop();

// Waits up to ms milliseconds, or until done (when given) returns true or a stop is requested.
// Meanwhile it dispatches sent and posted messages, timers and paint; keyboard and mouse input
// stays queued for the message loop. A WM_QUIT met on the way stays posted and counts as a
// stop. Returns whether done was reached (true without done when the whole wait ran).
bool WaitAnswering(DWORD ms, const std::function<bool()>& done = nullptr);

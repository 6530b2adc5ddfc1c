// The wait for Ctrl, Alt and Shift to be released before keys are sent: keys sent while the
// user still holds a modifier reach the target as other keys (Ctrl+V with Shift down is
// Ctrl+Shift+V). The key state and the clock are replaceable, so that tests can hold a key
// for as long as they like without waiting for it.
#pragma once

#include <windows.h>

#include <functional>

// How long a paste waits for held modifiers before it gives up.
constexpr DWORD kModifierReleaseLimitMs = 5000;

// Whether a key is down: GetAsyncKeyState's high bit, unless a test installs its own source
// (an empty function puts the real state back).
void SetModifierKeyStateSource(std::function<bool(int vk)> source);
// The clock of the wait: GetTickCount, unless a test installs its own.
void SetModifierWaitClock(std::function<DWORD()> clock);

// Ctrl, Alt or Shift is down; `ignored` (VK_CONTROL or VK_SHIFT, 0 for none) does not count.
bool AnyModifierDown(int ignored = 0);

// Until Ctrl, Alt and Shift are all up: reads their state, sleeps 5 ms and processes every
// pending message, again and again. True once they are up; false when one is still down after
// limitMs, or as soon as stop (when given) returns true. A key that the keys to be sent hold
// themselves may be passed as `ignored`: Ctrl held does not change Ctrl+V.
bool WaitForReleasedModifiers(DWORD limitMs, const std::function<bool()>& stop = nullptr,
                              int ignored = 0);

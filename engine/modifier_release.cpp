#include "engine/modifier_release.h"

#include "engine/clipboard.h"

namespace {

std::function<bool(int)>& KeyStateSource() {
    static std::function<bool(int)> source;
    return source;
}

std::function<DWORD()>& WaitClock() {
    static std::function<DWORD()> clock;
    return clock;
}

bool IsKeyDown(int vk) {
    if (KeyStateSource())
        return KeyStateSource()(vk);
    return (::GetAsyncKeyState(vk) & 0x8000) != 0;
}

DWORD Now() {
    return WaitClock() ? WaitClock()() : ::GetTickCount();
}

} // namespace

void SetModifierKeyStateSource(std::function<bool(int vk)> source) {
    KeyStateSource() = std::move(source);
}

void SetModifierWaitClock(std::function<DWORD()> clock) {
    WaitClock() = std::move(clock);
}

bool AnyModifierDown(int ignored) {
    for (int vk : {VK_CONTROL, VK_MENU, VK_SHIFT}) {
        if (vk != ignored && IsKeyDown(vk))
            return true;
    }
    return false;
}

bool WaitForReleasedModifiers(DWORD limitMs, const std::function<bool()>& stop, int ignored) {
    const DWORD start = Now();
    for (;;) {
        if (!AnyModifierDown(ignored))
            return true;
        if ((stop && stop()) || Now() - start >= limitMs)
            return false;
        ::Sleep(5);
        PumpMessages(0, 0);
    }
}

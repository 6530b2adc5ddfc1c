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

bool AnyModifierDown() {
    return IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU) || IsKeyDown(VK_SHIFT);
}

bool WaitForReleasedModifiers(DWORD limitMs, const std::function<bool()>& stop) {
    const DWORD start = Now();
    for (;;) {
        if (!AnyModifierDown())
            return true;
        if ((stop && stop()) || Now() - start >= limitMs)
            return false;
        ::Sleep(5);
        PumpMessages(0, 0);
    }
}

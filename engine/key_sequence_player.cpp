/*
 * Turns key sequences and plain text into lists of KeyStep and sends them with SendInput.
 * BuildSequence splits its text into tokens, looks names up in the two maps that the constructor
 * fills, and holds modifier presses back until a key token completes the step. The functions that
 * build steps send nothing; SendKeySteps sends them in order and does the waiting. SendKeyDown,
 * SendKeyUp and PressKeyV go past the steps and send at once.
 */
#include "engine/key_sequence_player.h"

#include "engine/macro_evaluators.h"

#include <cstdint>

namespace {

constexpr DWORD kWaitAfterKeysMs = 25;
constexpr uint32_t kLastCodePoint = 0x10FFFF;

// Key-down and key-up of one code point as Unicode events; a code point above U+FFFF goes
// as its surrogate pair.
void AppendUnicodePress(uint32_t code, std::vector<INPUT>& events) {
    // 0x1F600, for example, leaves value 0xF600; its upper bits 0x3D give 0xD83D and its lower ten
    // bits 0x200 give 0xDE00.
    if (code > 0xFFFF) {
        uint32_t value = code - 0x10000;
        auto high = static_cast<wchar_t>(0xD800 + (value >> 10));
        auto low = static_cast<wchar_t>(0xDC00 + (value & 0x3FF));
        events.push_back(MakeUnicodeEvent(high, false));
        events.push_back(MakeUnicodeEvent(high, true));
        events.push_back(MakeUnicodeEvent(low, false));
        events.push_back(MakeUnicodeEvent(low, true));
        return;
    }
    events.push_back(MakeUnicodeEvent(static_cast<wchar_t>(code), false));
    events.push_back(MakeUnicodeEvent(static_cast<wchar_t>(code), true));
}

void SendOneKey(WORD vk, bool keyUp) {
    INPUT input = MakeVirtualKeyEvent(LOBYTE(vk), keyUp);
    SendInput(1, &input, sizeof(INPUT));
}

} // namespace

// With Num Lock off the numeric keypad yields the same virtual keys for Home, Insert, the arrows
// and others; the extended flag tells the separate keys from those.
bool IsExtendedKey(WORD vk) {
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
        return true;
    default:
        return false;
    }
}

INPUT MakeVirtualKeyEvent(WORD vk, bool keyUp) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags =
        (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0) | (keyUp ? KEYEVENTF_KEYUP : 0);
    return input;
}

INPUT MakeUnicodeEvent(wchar_t unit, bool keyUp) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE the code unit travels in wScan, and wVk has to stay 0.
    input.ki.wScan = unit;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (keyUp ? KEYEVENTF_KEYUP : 0);
    return input;
}

void QueueModifierPress(WORD vk, std::vector<INPUT>& pending, std::vector<INPUT>& release) {
    pending.push_back(MakeVirtualKeyEvent(vk, false));
    release.push_back(MakeVirtualKeyEvent(vk, true));
}

void SendKeySteps(const std::vector<KeyStep>& steps, bool blockInput) {
    // BlockInput keeps the user's own input out of the injected keys; it may be refused.
    if (blockInput)
        BlockInput(TRUE);
    for (const KeyStep& step : steps) {
        if (!step.events.empty()) {
            // SendInput takes a non-const array, and the steps are const here, hence the copy.
            std::vector<INPUT> events = step.events;
            SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
        }
        if (step.waitMs)
            Sleep(step.waitMs);
    }
    if (blockInput)
        BlockInput(FALSE);
}

KeySequencePlayer::KeySequencePlayer() {
    FillKeyNames();
    FillModifierNames();
}

void KeySequencePlayer::FillKeyNames() {
    m_keyNames = {
        {L"TAB", 0x09},       {L"BACKSPACE", 0x08},  {L"ENTER", 0x0D},       {L"ESCAPE", 0x1B},
        {L"SPACE", 0x20},     {L"PAGEUP", 0x21},     {L"PAGEDOWN", 0x22},    {L"END", 0x23},
        {L"HOME", 0x24},      {L"LEFT", 0x25},       {L"RIGHT", 0x27},       {L"UP", 0x26},
        {L"DOWN", 0x28},      {L"EXECUTE", 0x2B},    {L"INSERT", 0x2D},      {L"DELETE ", 0x2E},
        {L"DELETE", 0x2E},    {L"APPS", 0x5D},       {L"PRINTSCREEN", 0x2C}, {L"CAPSLOCK", 0x14},
        {L"STARTMENU", 0x5C}, {L"RSTARTMENU", 0x5C}, {L"LSTARTMENU", 0x5B},
    };
    for (int i = 0; i < 12; ++i)
        m_keyNames[L"F" + std::to_wstring(i + 1)] = static_cast<WORD>(VK_F1 + i);
}

void KeySequencePlayer::FillModifierNames() {
    m_modifierNames = {
        {L"CTRL", VK_CONTROL}, {L"LCTRL", VK_LCONTROL}, {L"RCTRL", VK_RCONTROL},
        {L"ALT", VK_MENU},     {L"LALT", VK_LMENU},     {L"RALT", VK_RMENU},
        {L"SHIFT", VK_SHIFT},  {L"LSHIFT", VK_LSHIFT},  {L"RSHIFT", VK_RSHIFT},
        {L"WIN", VK_LWIN},     {L"LWIN", VK_LWIN},      {L"RWIN", VK_RWIN},
    };
}

std::vector<KeyStep> KeySequencePlayer::BuildSequence(const CString& sequence) const {
    std::vector<KeyStep> steps;
    std::vector<INPUT> pending;
    std::vector<INPUT> release;
    const std::wstring& text = sequence.str();
    size_t start = 0;
    while (start < text.size()) {
        // An underscore always separates, so it cannot be a key token itself; "#95" types one.
        size_t end = text.find(L'_', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring token = text.substr(start, end - start);
        start = end + 1;
        if (token.empty())
            continue;

        bool unicode = false;
        // The prefix makes the key go as text: "A" presses the virtual key 0x41, while "^A" types
        // the character A. A lone "^" becomes empty and is skipped below.
        if (token[0] == L'^') {
            unicode = true;
            token.erase(0, 1);
        }
        WORD repeat = 1;
        // The search starts at 1 so that a leading asterisk stays the key: "^**3" loses its
        // prefix, then splits into "*" and the count 3, and types three asterisks.
        size_t star = token.find(L'*', 1);
        if (star != std::wstring::npos) {
            repeat = static_cast<WORD>(ReadCInteger(token.c_str() + star + 1));
            token.resize(star);
        }
        if (token.empty())
            continue;

        uint32_t code = 0;
        if (token.size() == 1) {
            code = token[0];
        } else if (token[0] == L'#') {
            int number = ReadCInteger(token.c_str() + 1);
            // The check precedes the cast to unsigned, so negative numbers are dropped along with
            // those above the last code point.
            if (number <= 0 || static_cast<uint32_t>(number) > kLastCodePoint)
                continue;
            code = static_cast<uint32_t>(number);
            unicode = true;
        } else if (token[0] == L'@') {
            // A wait does not flush the modifiers held in pending: "CTRL_@50_C" gives a 50 ms wait
            // first and then one step with the whole Ctrl+C.
            int ms = ReadCInteger(token.c_str() + 1);
            KeyStep wait;
            wait.waitMs = ms > 0 ? static_cast<DWORD>(ms) : 0;
            steps.push_back(wait);
            continue;
        } else if (auto modifier = m_modifierNames.find(token); modifier != m_modifierNames.end()) {
            // Only queued here, with any repeat count ignored. Modifiers with no key token after
            // them are never sent, so they cannot stay pressed.
            QueueModifierPress(modifier->second, pending, release);
            continue;
        } else if (auto key = m_keyNames.find(token); key != m_keyNames.end()) {
            code = key->second;
        }
        // An unknown name still has code 0 and is skipped; modifiers already queued carry over to
        // the next key token.
        if (code == 0)
            continue;

        // A count of 0 still presses once, and so does 65536, which the cast to WORD turns into 0.
        if (repeat == 0)
            repeat = 1;
        for (WORD i = 0; i < repeat; ++i) {
            // 254 is the highest virtual-key code, so a larger value can only be sent as text.
            if (code > 254 || unicode) {
                AppendUnicodePress(code, pending);
            } else {
                pending.push_back(MakeVirtualKeyEvent(static_cast<WORD>(code), false));
                pending.push_back(MakeVirtualKeyEvent(static_cast<WORD>(code), true));
            }
        }
        // Releases run in reverse order of the presses: "CTRL_SHIFT_A*2" sends Ctrl down, Shift
        // down, A down and up twice, Shift up, Ctrl up. Clearing the list limits modifiers to one
        // key token, so in "CTRL_A_C" the C goes without Ctrl.
        pending.insert(pending.end(), release.rbegin(), release.rend());
        release.clear();

        KeyStep step;
        // The swap also leaves pending empty for the next token.
        step.events.swap(pending);
        step.waitMs = kWaitAfterKeysMs;
        steps.push_back(std::move(step));
    }
    return steps;
}

void KeySequencePlayer::Play(const CString& sequence) const {
    SendKeySteps(BuildSequence(sequence), true);
}

std::vector<KeyStep> BuildTypeTextSteps(const CString& text) {
    std::vector<KeyStep> steps;
    // Goes by code units, so a surrogate pair becomes two consecutive steps, high half first. The
    // steps keep a wait of 0.
    for (const wchar_t* p = text.GetString(); *p; ++p) {
        KeyStep step;
        if (*p == L'\r') {
            step.events.push_back(MakeVirtualKeyEvent(VK_RETURN, false));
            step.events.push_back(MakeVirtualKeyEvent(VK_RETURN, true));
        } else {
            step.events.push_back(MakeUnicodeEvent(*p, false));
            step.events.push_back(MakeUnicodeEvent(*p, true));
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

void TypeText(const CString& text) {
    SendKeySteps(BuildTypeTextSteps(text), true);
}

void SendKeyDown(WORD vk) {
    SendOneKey(vk, false);
}

void SendKeyUp(WORD vk) {
    SendOneKey(vk, true);
}

void PressKeyV() {
    SendKeyDown('V');
    SendKeyUp('V');
}

std::vector<KeyStep> BuildPasteKeySteps(bool useShiftInsert) {
    WORD modifier = useShiftInsert ? VK_SHIFT : VK_CONTROL;
    WORD key = useShiftInsert ? VK_INSERT : 'V';
    // The modifier goes down first and up last, so it is held during both key events; the waits
    // stay 0.
    std::vector<KeyStep> steps(4);
    steps[0].events.push_back(MakeVirtualKeyEvent(modifier, false));
    steps[1].events.push_back(MakeVirtualKeyEvent(key, false));
    steps[2].events.push_back(MakeVirtualKeyEvent(key, true));
    steps[3].events.push_back(MakeVirtualKeyEvent(modifier, true));
    return steps;
}

// Simulated keyboard input: the key sequences of %Control()%, the typed text of %Print()% and
// the paste keystroke. Building the input events is kept apart from sending them, so the
// events of a sequence can be looked at without sending anything.
#pragma once

#include "framework/cstring.h"

#include <map>
#include <string>
#include <vector>

// One SendInput call (skipped when there are no events) followed by a wait.
struct KeyStep {
    std::vector<INPUT> events;
    DWORD waitMs = 0;
};

// A keyboard event of a virtual key with its scan code; only the keys that sit in the
// extended block of the keyboard carry KEYEVENTF_EXTENDEDKEY.
INPUT MakeVirtualKeyEvent(WORD vk, bool keyUp);
// A keyboard event that carries a UTF-16 code unit (KEYEVENTF_UNICODE).
INPUT MakeUnicodeEvent(wchar_t unit, bool keyUp);
// Whether a virtual key belongs to the extended block (arrows, Insert, Delete, Home, End,
// Page Up/Down, right Ctrl and Alt, the Windows and Apps keys).
bool IsExtendedKey(WORD vk);

// Appends the modifier's key-down to pending and its key-up to release.
void QueueModifierPress(WORD vk, std::vector<INPUT>& pending, std::vector<INPUT>& release);

// Sends the steps in order; with blockInput they run between BlockInput(TRUE) and
// BlockInput(FALSE).
void SendKeySteps(const std::vector<KeyStep>& steps, bool blockInput);

class KeySequencePlayer {
public:
    using NameMap = std::map<std::wstring, WORD>;

    KeySequencePlayer();

    const NameMap& GetModifierNames() const { return m_modifierNames; }
    const NameMap& GetKeyNames() const { return m_keyNames; }

    // The steps of a %Control()% sequence (already upper-cased by the caller): tokens
    // separated by "_"; each token that sends keys is one step followed by a 25 ms wait,
    // "@n" is a wait of n ms.
    std::vector<KeyStep> BuildSequence(const CString& sequence) const;

    // Plays a sequence between BlockInput(TRUE) and BlockInput(FALSE).
    void Play(const CString& sequence) const;

private:
    void FillKeyNames();
    void FillModifierNames();

    NameMap m_keyNames;
    NameMap m_modifierNames;
};

// Steps that type a text: one step of key-down and key-up per UTF-16 code unit up to the
// first zero; a carriage return goes as the Enter key.
std::vector<KeyStep> BuildTypeTextSteps(const CString& text);
void TypeText(const CString& text);

// One SendInput call with one virtual-key event of the low byte of vk.
void SendKeyDown(WORD vk);
void SendKeyUp(WORD vk);
// Ctrl+V without the Ctrl: key-down and key-up of 'V'.
void PressKeyV();

// The four events of the paste keystroke, Shift+Insert or Ctrl+V, each sent on its own.
std::vector<KeyStep> BuildPasteKeySteps(bool useShiftInsert);

// The modifier flags of a hot key in its two forms: the settings and the system's hot-key call
// use MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8; the hot-key control uses
// HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4. The settings pages of the options dialog
// and of the wizard read and fill their hot-key controls through these.
#pragma once

#include "framework/controls.h"

// One mapping for both directions: Alt and Shift are exchanged where exactly one of them is set
// with at most Ctrl beside it (1 <-> 4, 3 <-> 6); every other value passes unchanged.
WORD MapHotKeyModifiers(WORD flags);

// The control's combination as key code and system modifiers; the control's extended-key mark
// is never taken for a modifier.
void ReadHotKeyControl(const CHotKeyCtrl& control, WORD& modifiers, WORD& vk);
// Shows a combination held as key code and system modifiers in the control.
void ShowInHotKeyControl(CHotKeyCtrl& control, WORD modifiers, WORD vk);

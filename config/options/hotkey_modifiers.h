// The hot-key control reports its modifiers as HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4;
// RegisterHotKey and the settings use MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4. The options page
// and the wizard's hot-key page share these two conversions.
#pragma once

#include "framework/base.h"

// Exchanges 1 and 4, 3 and 6; any other value is the same in both forms and passes unchanged.
WORD TranslateHotKeyModifiers(WORD modifiers);

// The modifiers of a hot-key control's value in the form of RegisterHotKey. The control's
// extended-key flag (HOTKEYF_EXT, 8) is dropped first: passed on it would read as MOD_WIN.
WORD ControlToSystemModifiers(WORD controlModifiers);

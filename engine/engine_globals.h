// State of the paste engine and the clipboard-history capture shared with the dialog.
#pragma once

#include "framework/base.h"

#include <commctrl.h>

// The item that the quick-paste hot key pastes again; null while nothing was pasted.
extern HTREEITEM g_hLastPastedItem;
// Tick count at the end of the last handled clipboard notification.
extern DWORD g_dwLastClipNotifyTick;
// Clipboard-history capture runs only while armed.
extern bool g_bClipCaptureArmed;

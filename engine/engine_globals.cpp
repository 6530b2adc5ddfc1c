/*
 * Starts the shared state with nothing pasted and capture off.
 */
#include "engine/engine_globals.h"

HTREEITEM g_hLastPastedItem = nullptr;
DWORD g_dwLastClipNotifyTick = 0;
bool g_bClipCaptureArmed = false;

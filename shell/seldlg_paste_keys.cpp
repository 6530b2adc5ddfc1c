// The paste keystroke of the String Selection dialog box, never sent with a modifier held.
#include "engine/key_sequence_player.h"
#include "engine/modifier_release.h"
#include "engine/paste_wait.h"
#include "shell/seldlg.h"

bool CSelDlg::ModifiersReleasedForPaste() {
    // The paste keystroke's own modifier, held, leaves it the same keystroke.
    const int ownModifier = m_bUseShiftInsert ? VK_SHIFT : VK_CONTROL;
    if (WaitForReleasedModifiers(kModifierReleaseLimitMs, PasteStopRequested, ownModifier) &&
        !PasteStopRequested())
        return true;
    // Another key still held would turn the paste keys into others.
    RequestPasteStop();
    return false;
}

bool CSelDlg::SendPasteKeys() {
    if (!ModifiersReleasedForPaste())
        return false;
    SendKeySteps(BuildPasteKeySteps(m_bUseShiftInsert), false);
    return true;
}

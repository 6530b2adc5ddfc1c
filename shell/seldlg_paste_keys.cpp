// The paste keystroke of the String Selection dialog box, never sent with a modifier held.
#include "engine/key_sequence_player.h"
#include "engine/modifier_release.h"
#include "engine/paste_wait.h"
#include "shell/seldlg.h"

bool CSelDlg::ModifiersReleasedForPaste() {
    if (WaitForReleasedModifiers(kModifierReleaseLimitMs, PasteStopRequested) &&
        !PasteStopRequested())
        return true;
    // A key still held would turn the paste keys, and any keys a macro sends, into others.
    RequestPasteStop();
    return false;
}

bool CSelDlg::SendPasteKeys() {
    if (!ModifiersReleasedForPaste())
        return false;
    SendKeySteps(BuildPasteKeySteps(m_bUseShiftInsert), false);
    return true;
}

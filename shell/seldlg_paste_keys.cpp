// The paste keystroke of the String Selection dialog box.
#include "engine/key_sequence_player.h"
#include "shell/seldlg.h"

void CSelDlg::SendPasteKeys() {
    SendKeySteps(BuildPasteKeySteps(m_bUseShiftInsert), false);
}

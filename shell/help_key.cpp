/*
 * Opens the help before hiding the dialog, and skips the hiding for a null or windowless dialog.
 */
#include "shell/help_key.h"

#include "settings/lang_text.h"
#include "shell/seldlg.h"

bool HandleHelpKey(const MSG& msg, CSelDlg* dialog) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_F1)
        return false;
    OpenHelp();
    if (dialog && dialog->GetSafeHwnd())
        dialog->HideSelDlg();
    return true;
}

// The first-run wizard seen from the String Selection dialog box: it is made and ended above
// the shell (config/wizard/), through the hooks; the dialog only keeps the object.
#include "shell/seldlg.h"

#include "shell/config_hooks.h"

void CSelDlg::StartWizard() {
    if (const auto& start = GetConfigHooks().startWizard)
        start();
}

LRESULT CSelDlg::OnWizardDestroyed(WPARAM, LPARAM) {
    CWizard* wizard = m_pWizard;
    m_pWizard = nullptr;
    if (wizard) {
        if (const auto& remove = GetConfigHooks().deleteWizard)
            remove(wizard);
    }
    return 1;
}

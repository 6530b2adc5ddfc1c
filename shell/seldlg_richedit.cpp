// CSelDlg::CreateHiddenRichEdit: the hidden rich-edit control that macros and plain-text
// conversions work on.
#include "shell/seldlg.h"

void CSelDlg::CreateHiddenRichEdit() {
    const RECT rect = {0, 0, 1, 1};
    if (!m_richEdit.Create(WS_CHILD | WS_DISABLED, rect, this, IDC_HIDDEN_RICHEDIT))
        return;
    CRichEditCtrl& edit = m_richEdit.GetRichEditCtrl();
    edit.LimitText(edit.GetLimitText() * m_nRtfLimitCoefficient);
    m_richEdit.SetRulerVisible(false);
    m_richEdit.SetToolbarVisible(false);
    // No word wrap: at one pixel wide the control would wrap after every character, which
    // makes loading and layout very slow; the text is the same either way.
    edit.SendMessage(EM_SETTARGETDEVICE, 0, 1);
}

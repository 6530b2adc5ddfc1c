#include "store/rtf_plain_text.h"

#include "shell/seldlg.h"

CString RtfToPlainText(const CString& rtf) {
    if (!g_pSelDlg || !g_pSelDlg->m_richEdit.GetSafeHwnd())
        return CString();
    CRulerRichEditCtrl& edit = g_pSelDlg->m_richEdit;
    edit.SetRtfText(rtf);
    return edit.GetPlainText();
}

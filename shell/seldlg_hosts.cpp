// What the store and the engine reach of the String Selection dialog box through their seams
// (store/selection_host.h, the clipboard's owner window), and CSelDlg::Backup.
#include "shell/seldlg.h"

#include "store/backup.h"
#include "store/selection_host.h"

namespace {

// Forwards to g_pSelDlg, whichever dialog that is at the moment of the call.
class SelDlgSelectionHost : public SelectionHost {
public:
    void MarkTreeStale() override {
        if (g_pSelDlg)
            g_pSelDlg->m_bTreeStale = true;
    }
    HTREEITEM HistoryFolder() const override {
        return g_pSelDlg ? g_pSelDlg->m_hHistoryFolder : nullptr;
    }
    CRulerRichEditCtrl* PlainTextEdit() override {
        return g_pSelDlg ? &g_pSelDlg->m_richEdit : nullptr;
    }
    bool KeepsCommonWorkCopy() const override {
        return g_pSelDlg && g_pSelDlg->m_bKeepCommonWorkCopy;
    }
    void KeepCommonWorkCopy() override {
        if (g_pSelDlg)
            g_pSelDlg->m_bKeepCommonWorkCopy = true;
    }
    bool QuietCachingErrors() const override {
        return g_pSelDlg && g_pSelDlg->m_bDontShowDbCachingError;
    }
    bool FillDragData(HTREEITEM item, ClipboardEntryList& data) override {
        data.clear();
        return g_pSelDlg && g_pSelDlg->FillDataSource(item, data);
    }
};

} // namespace

void InstallSelDlgHosts() {
    static SelDlgSelectionHost host;
    SetSelectionHost(&host);
    SetClipboardOwnerSource([] { return g_pSelDlg ? g_pSelDlg->GetSafeHwnd() : nullptr; });
}

bool CSelDlg::Backup(bool showMessage) {
    return WriteBackupArchive(m_hWnd, showMessage);
}

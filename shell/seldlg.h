// The String Selection dialog box: the program's one permanent window. It stays hidden until
// it is called up and receives the hot keys, the tray icon's messages, the clipboard
// notifications and the timers.
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"
#include "shell/seldlg_ids.h"

#include <commctrl.h>

class CVerbantineDlg;
class CWizard;

class CSelDlg : public CDialog {
public:
    CSelDlg();
    ~CSelDlg() override;

    // Reads the start-up settings and prepares what the rest of the program takes for granted.
    void LoadSettingsAndInit();

    // Writes one backup archive; shows the success message only when asked. True when the
    // archive was written whole.
    bool Backup(bool showMessage);

    CVerbantineDlg* m_pConfDlg = nullptr;
    WORD m_wHotKeyMods = 0;
    WORD m_wHotKeyVk = 0;
    WORD m_wQuickHotKeyMods = 0;
    WORD m_wQuickHotKeyVk = 0;
    int m_nRtfLimitCoefficient = 1;
    CString m_strLocateForExTime;
    HICON m_hSmallIcon = nullptr;
    HTREEITEM m_hHistoryFolder = nullptr;
    HTREEITEM m_hNewestHistoryItem = nullptr;
    bool m_bTreeStale = true;
    bool m_bDontShowDbCachingError = false;
    bool m_bKeepCommonWorkCopy = false;
    bool m_bVistaOrLater = false;
    bool m_bWindows2000OrOlder = false;
    bool m_bUseShiftInsert = false;
    COLORREF m_clrDefaultText = 0;
    COLORREF m_clrDefaultBk = 0;
    CWizard* m_pWizard = nullptr;
    bool m_bMayShow = false;
    int m_nHistoryCount = 0;
    HTREEITEM m_hLabelFirst = nullptr;
    HWND m_hToolTip = nullptr;
    bool m_bRestoreAfterPaste = false;
    HWND m_hNextViewer = nullptr;
    MONITORINFO m_monitorInfo = {};
    POINT m_ptCaret = {100, 100};
    HWND m_hTargetWnd = nullptr;
    HWND m_hTaskbarWnd = nullptr;
    bool m_bBusy = false;
    bool m_bInPaste = false;
    bool m_bModalChildOpen = false;
    int m_nTrayTopCount = 0;
    bool m_bSearchMode = false;
    bool m_bTrayMenuStale = false;
    CEdit m_editSearch;
    CButton m_checkHideWindowAfter;
    CTreeCtrl m_tree;
    BOOL m_bHideWindowAfter = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    bool ShowOnModalStart() const override { return m_bMayShow; }

    void SetupControls();
    void LayoutControls();
    void LoadPlacement();

    void OnSize(UINT nType, int cx, int cy) override;
    void OnSizing(UINT fwSide, LPRECT pRect) override;
    void OnWindowPosChanging(WINDOWPOS* lpwndpos) override;
    LRESULT OnQuit(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// The one String Selection dialog box; set at the start of its initialisation.
extern CSelDlg* g_pSelDlg;

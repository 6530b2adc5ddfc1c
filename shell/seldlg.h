// The String Selection dialog box: the program's one permanent window. It stays hidden until
// it is called up and receives the hot keys, the tray icon's messages, the clipboard
// notifications and the timers.
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"
#include "engine/clipboard.h"
#include "engine/key_sequence_player.h"
#include "kits/rulerrichedit.h"
#include "shell/seldlg_ids.h"
#include "shell/toolbarex.h"
#include "store/dictionary_map.h"
#include "store/mytreectrl.h"

#include <commctrl.h>
#include <shellapi.h>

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

    // Hot keys 1 and 2 on the dialog's window; a failed registration shows its message.
    void RegisterHotKeys();
    void UnregisterHotKeys();
    // The tray icon (when the setting shows it) and, on the user's first start, its balloon.
    void AddTrayIcon(bool firstStart);
    void DeleteTrayIcon();
    void FillTrayIconData(NOTIFYICONDATAW& data);

    // Sends the paste keystroke: Shift+Insert when m_bUseShiftInsert is set, else Ctrl+V.
    void SendPasteKeys();

    // Creates the hidden rich-edit control (id 32828) with its raised text limit.
    void CreateHiddenRichEdit();

    CVerbantineDlg* m_pConfDlg = nullptr;
    WORD m_wHotKeyMods = 0;
    WORD m_wHotKeyVk = 0;
    WORD m_wQuickHotKeyMods = 0;
    WORD m_wQuickHotKeyVk = 0;
    int m_nRtfLimitCoefficient = 1;
    CString m_strLocateForExTime;
    HICON m_hSmallIcon = nullptr;
    HICON m_hVgaTrayIcon = nullptr;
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
    bool m_bTornDown = false;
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
    CToolBarExCtrl m_toolbar;
    CToolBarExCtrl m_searchToolbar;
    CEdit m_editSearch;
    CButton m_checkHideWindowAfter;
    MyCTreeCtr m_tree;
    BOOL m_bHideWindowAfter = FALSE;

    // Objects that the store and the engine work on, reached through g_pSelDlg.
    CRulerRichEditCtrl m_richEdit;
    DictionaryMap m_dictionary;
    ClipboardSnapshot m_clipSnapshot;
    KeySequencePlayer m_keyPlayer;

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
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnExit();
    LRESULT OnQuit(WPARAM wParam, LPARAM lParam);
    // Releases the hot keys and the tray icon and writes the statistics and the geometry.
    void TearDown();

    DECLARE_MESSAGE_MAP()
};

// The one String Selection dialog box; set at the start of its initialisation.
extern CSelDlg* g_pSelDlg;

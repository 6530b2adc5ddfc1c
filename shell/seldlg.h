// The String Selection dialog box: the program's one permanent window. It stays hidden until
// it is called up and receives the hot keys, the tray icon's messages, the clipboard
// notifications and the timers.
//
// Its member functions, all in shell/, by group:
//   seldlg.cpp               construction, message map, controls, layout and placement
//   seldlg_settings.cpp      LoadSettingsAndInit: the start-up settings
//   seldlg_hosts.cpp         Backup, and the seams of the store and the engine (InstallSelDlgHosts)
//   seldlg_registrations.cpp hot keys and tray icon: registering and releasing them
//   seldlg_notifications.cpp hot-key messages, tray-icon messages, timers
//   seldlg_tree.cpp          BuildTree
//   seldlg_show.cpp          showing, hiding, activation, opening the main window
//   seldlg_keyboard.cpp      keyboard map, hot-key labels, OK and Cancel
//   seldlg_menus.cpp         context menu, tray menu, command routing
//   seldlg_search.cpp        search, tooltip, tree font and caption
//   seldlg_paste.cpp         paste and copy of items, drag data, the paste target
//   seldlg_paste_keys.cpp    the paste keystroke
//   seldlg_macros.cpp        value and action macros on strings and on the hidden rich edit
//   seldlg_richedit.cpp      the hidden rich-edit control
//   seldlg_history.cpp       clipboard history: the clipboard chain and the capture
//   seldlg_shutdown.cpp      Exit, quitting and the teardown
//   seldlg_wizard.cpp        the first-run wizard: starting it and its end
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/raii.h"
#include "engine/clipboard.h"
#include "engine/key_sequence_player.h"
#include "kits/newmenu.h"
#include "kits/rulerrichedit.h"
#include "shell/registration_guards.h"
#include "shell/seldlg_ids.h"
#include "shell/toolbarex.h"
#include "store/dictionary_map.h"
#include "store/mytreectrl.h"

#include <commctrl.h>
#include <memory>
#include <vector>
#include <shellapi.h>

class CVerbantineDlg;
class CWizard;

class CSelDlg : public CNewDialog {
public:
    CSelDlg();
    ~CSelDlg() override;

    // Reads the start-up settings and prepares what the rest of the program takes for granted.
    void LoadSettingsAndInit();

    // Writes one backup archive; shows the success message only when asked. True when the
    // archive was written whole.
    bool Backup(bool showMessage);

    // Builds the selection tree from both databases and the clipboard history, keeping the
    // history entries and finding the last pasted and the selected item again.
    void BuildTree();
    HTREEITEM FindLocalRoot() const;

    // Hot keys 1 and 2 on the dialog's window; a failed registration shows its message.
    void RegisterHotKeys();
    void UnregisterHotKeys();
    // A hot key (IDHOT_SELDLG or IDHOT_QUICK_PASTE) chosen on a settings page: when it differs
    // from the one held, it is held, registered again (none for key code 0; a refused
    // combination shows its message) and written to the settings, also after a refusal.
    // True when it differed.
    bool ChangeHotKey(int id, WORD modifiers, WORD vk);
    // The tray icon (when the setting shows it) and, on the user's first start, its balloon.
    void AddTrayIcon(bool firstStart);
    void DeleteTrayIcon();
    void FillTrayIconData(NOTIFYICONDATAW& data);

    // Sends the paste keystroke: Shift+Insert when m_bUseShiftInsert is set, else Ctrl+V.
    // Never while another modifier than its own is held (ModifiersReleasedForPaste); false
    // when nothing was sent.
    bool SendPasteKeys();
    // Waits for Ctrl, Alt and Shift to be released (at most kModifierReleaseLimitMs), all
    // but the paste keystroke's own modifier (Ctrl for Ctrl+V, Shift for Shift+Insert). When
    // one stays down, or the paste is to stop, the paste is stopped (RequestPasteStop): it
    // sends nothing more and puts the user's clipboard back. True when the paste may go on.
    bool ModifiersReleasedForPaste();

    // Creates the hidden rich-edit control (id 32828) with its raised text limit.
    void CreateHiddenRichEdit();

    // Macros (seldlg_macros.cpp). The first complete macro of prefix in a string or
    // in m_richEdit (end lies behind its ")%").
    bool FindMacroText(const CString& text, const wchar_t* prefix, int& start, int& end,
                       CString& argument) const;
    bool FindMacroRtf(const wchar_t* prefix, long& start, long& end, CString& argument);
    // Expands the value macros of a string, or of m_richEdit's content. False only when a
    // %List()% pick was not confirmed: the caller abandons its paste or copy. Clipboard text
    // stays a literal (see engine/value_macros.h) until the action-macro split hands it on.
    bool ExpandValueMacrosText(CString& text, bool noInteraction);
    bool ExpandValueMacrosRtf(bool noInteraction);
    // Replaces every occurrence of find (any letter case) in m_richEdit by plain text.
    void ReplaceAllInRichEdit(const CString& find, const CString& replacement);
    // Split at the next action macro, or (copyMode) flatten them all; see
    // engine/action_macros.h. Returns the macro's name.
    CString SplitActionMacroText(CString& text, CString& segment, bool copyMode);
    CString SplitActionMacroRtf(long& position, bool copyMode);
    // Runs one action macro by its name, then waits g_nSleep ms.
    void RunActionMacro(const CString& name);

    // Paste and copy (seldlg_paste.cpp). Pastes a string or clipboard-history entry
    // into m_hTargetWnd; asPlainText puts only a history entry's Unicode text back. Does
    // nothing while another paste or copy runs, and for an item that has nothing to paste.
    void PasteItem(HTREEITEM item, bool asPlainText);
    void PasteTextItem(HTREEITEM item);
    void PasteRtfItem(HTREEITEM item);
    // Cuts m_richEdit's characters 0 to end (-1: all but the final paragraph mark) to the
    // clipboard and, unless noPaste, sends the paste keys.
    void CutAndPasteSegment(long end, bool noPaste);
    // Saves the clipboard for "%Clip()%" when RestoreClipboard is off.
    void PrepareClipMacro(const CString& text);
    void ReturnFocusToTarget();
    // Records m_hTargetWnd and m_ptCaret from the foreground thread.
    void RememberTarget();
    // Puts an item on the clipboard as a paste would, without pasting.
    void CopyItemToClipboard(HTREEITEM item, bool asPlainText);
    void CopySelected(bool asPlainText);
    void OnCopy();
    void OnPaste();
    // The data of a drag of the item from the selection tree, one entry per format for the
    // data source; false when there is nothing to drag.
    bool FillDataSource(HTREEITEM item, ClipboardEntryList& data);
    // Clipboard history (seldlg_history.cpp). Joining arms the capture and registers the
    // window for clipboard changes (format listener, else the viewer chain); leaving disarms.
    void JoinClipboardChain();
    void LeaveClipboardChain();
    // Leaves and joins again while the history is on (tray command 120, timers 20 and 21).
    void ReconnectClipboard();
    // Tray command 117: switches the history on or off and rebuilds the tree.
    void OnToggleClipHistory();
    void OnClipboardUpdate() override;
    void OnDrawClipboard() override;
    void OnChangeCbChain(HWND hWndRemove, HWND hWndAfter) override;
    // Adds the current clipboard to the history folder.
    void CaptureClipboard();
    // The saved formats of the n-th newest history entry (1: the newest), or null.
    const ClipboardEntryList* GetClipHistoryEntry(int n) const;
    // Showing and hiding (seldlg_show.cpp).
    void ShowSelDlg();
    void BringToFront();
    // While the dialog is in front: activates the target window; false when it cannot.
    bool HandBackToTarget();
    // targetActivated: the target has been made the foreground window already.
    void HideSelDlg(bool targetActivated = false);
    void ClearSearch();
    void OnOpenMainWindow();
    // WM_CONFDLG_DESTROYED: the configuration window's object is deleted.
    LRESULT OnConfDlgDestroyed(WPARAM wParam, LPARAM lParam);

    // The first-run wizard (seldlg_wizard.cpp): opens it, or brings the open one to the front.
    void StartWizard();
    LRESULT OnWizardDestroyed(WPARAM wParam, LPARAM lParam);

    // Context menu, tray menu and command routing (seldlg_menus.cpp).
    void BuildContextMenu();
    // Builds the tray menu: (null, null) whole from the tree, else the level of first into
    // menu. Each string takes the next command id; its item is the entry's item data.
    void BuildTrayMenu(HTREEITEM first, CNewMenu* menu);
    // Puts the clipboard-history submenu into the tray menu anew.
    void BuildClipHistoryMenu();
    // Brings the tray menu up to date and shows it at the pointer.
    void ShowTrayMenu();
    void OnTrayMenuString(UINT nID);
    void OnPasteAsPlainText();
    void OnCopyAsPlainText();
    void OnOpenTemplateViewer();
    void OnUpdatePaste(CCmdUI* pCmdUI);
    void OnUpdateCopy(CCmdUI* pCmdUI);
    void OnUpdatePasteAsPlainText(CCmdUI* pCmdUI);
    void OnUpdateCopyAsPlainText(CCmdUI* pCmdUI);
    void OnUpdateOpenTemplateViewer(CCmdUI* pCmdUI);
    // Destroys the tray menu with its submenus, and the context menu.
    void FreeMenus();

    // Search, tooltip, font and caption (seldlg_search.cpp).
    void OnChangeSearch();
    // Filters the tree by the search text, or ends the search when it is empty.
    void RunSearch();
    // Creates the tracking tooltip once.
    void CreateToolTip();
    // Shows the selected string's text beside the dialog; hides the tooltip for containers.
    void ShowItemToolTip();
    void OnSelChangedTree(NMHDR* pNMHDR, LRESULT* pResult);
    // The tree's font and colours from the settings, or (reset) the dialog's own again.
    void ApplyTreeFont(BOOL reset);
    // Shows or hides the title bar and the bottom controls as ShowCaption says.
    void ApplyCaptionStyle();
    // What the tooltip shows of a text: cut, long runs broken with blanks and, when
    // breakLines, broken into lines of at most 60 columns.
    static CString ToolTipText(const CString& text, bool breakLines);

    // Keyboard map and hot-key labels (seldlg_keyboard.cpp).
    void PasteSelected(BOOL asPlain);
    void SelectNthChild(int n, BOOL paste);
    void CreateImageLists();
    void RefreshLabels();
    void ClearLabelImages();
    void OnSwitchLabelMode();
    HTREEITEM FirstItemOfCurrentLevel() const;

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
    CFont m_treeFont;
    CWizard* m_pWizard = nullptr;
    // Clipboard-history records kept outside the tree while it is rebuilt or filtered.
    std::vector<ItemRecord*> m_historyEntries;
    bool m_bMayShow = false;
    bool m_bTornDown = false;
    int m_nHistoryCount = 0;
    HTREEITEM m_hLabelFirst = nullptr;
    HWND m_hToolTip = nullptr;
    TTTOOLINFOW m_toolInfo = {};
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
    CNewMenu m_contextMenu;
    CImageList m_menuImageList;
    CNewMenu m_trayMenu;
    std::vector<std::unique_ptr<CNewMenu>> m_trayFolderMenus;
    std::unique_ptr<CNewMenu> m_pTrayHistoryMenu;
    int m_nLastTrayCmd = 6999;
    CImageList m_imageList;
    CToolBarExCtrl m_toolbar;
    CToolBarExCtrl m_searchToolbar;
    CEdit m_editSearch;
    CButton m_checkHideWindowAfter;
    MyCTreeCtr m_tree;
    BOOL m_bHideWindowAfter = FALSE;

    // What the teardown undoes (shell/registration_guards.h).
    HotKeyRegistration m_hotKeyMain;
    HotKeyRegistration m_hotKeyQuick;
    TrayIconRegistration m_trayIcon;
    ClipboardChainRegistration m_clipboardChain;

    // Objects that the store and the engine work on, reached through their seams
    // (shell/seldlg_hosts.cpp).
    CRulerRichEditCtrl m_richEdit;
    DictionaryMap m_dictionary;
    ClipboardSnapshot m_clipSnapshot;
    KeySequencePlayer m_keyPlayer;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    bool ShowOnModalStart() const override { return m_bMayShow; }

    void ParkHistory();
    void SetLevelImages(HTREEITEM first, bool labels);
    void ReleaseHeldCtrl();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    void OnKeyDownTree(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemExpandedTree(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblClkTree(NMHDR* pNMHDR, LRESULT* pResult);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT OnHotKeyMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuickPaste(WPARAM wParam, LPARAM lParam);
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
    void SetupControls();
    // Places the controls for the client size; true when one of them moved.
    bool LayoutControls();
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
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void FreeTrayMenus();
    // Whether item is first, one of its following siblings or below one of them.
    bool IsInTree(HTREEITEM item, HTREEITEM first) const;

    DECLARE_MESSAGE_MAP()
};

// The registered message "TaskbarCreated".
extern const UINT g_uTaskbarCreatedMessage;

// The one String Selection dialog box; set at the start of its initialisation.
extern CSelDlg* g_pSelDlg;

// Points the store's and the engine's seams at g_pSelDlg (shell/seldlg_hosts.cpp); every
// CSelDlg's constructor does it.
void InstallSelDlgHosts();

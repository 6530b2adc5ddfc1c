// CVerbantineDlg: the configuration window, where the user edits the tree of folders and
// strings and the dictionary of the common and the local database. A modeless window with its
// own taskbar button: a toolbar, the tree, a splitter, the plain-text or RTF editor and the
// search box. It keeps its own connection m_db to the working file of the view's database.
//
// Files:
//   conf_dlg.cpp          creation, initialisation, layout, placement, activation, destruction
//   conf_dlg_views.cpp    the four views: opening, saving, copying back, closing
//   conf_dlg_items.cpp    item commands (add, rename, delete, bold, move, sort), the gating
//                         by the toolbar, the selection change, the row copy
//   conf_dlg_editors.cpp  the editors: choice by type, saving the text, conversions, HTML and
//                         macro insertion
//   conf_dlg_keys.cpp     the keyboard map
//   conf_dlg_menus.cpp    the menu bar, the context menu, the toolbar and its tooltips, the
//                         insert-macro popup
//   conf_dlg_macros.cpp   the insert-macro commands
//   conf_dlg_search.cpp   the search box's filter
//   conf_dlg_service.cpp  export, backup, statistics, help, web pages, ending the program
//   conf_dlg_options.cpp  the Options commands and the window's services to the option pages
//   conf_dlg_prompts.cpp  the small dialogs the commands ask, behind a replaceable seam
//   modified_flag.h       m_bModified, which marks the working copy when it is set
#pragma once

#include "config/conf_dlg/modified_flag.h"
#include "config/options/conf_window_services.h"
#include "config/splitter.h"
#include "framework/controls.h"
#include "kits/newmenu.h"
#include "kits/rulerrichedit.h"
#include "shell/toolbarex.h"
#include "store/cppsqlite3.h"
#include "store/mytreectrl.h"
#include "store/tree_owner.h"

#include <map>
#include <memory>

// The view the window shows; also the setting ViewLocalBD.
enum ViewMode : int {
    CommonDatabase = 1,
    LocalDatabase = 2,
    CommonDictionary = 16,
    LocalDictionary = 32,
};
// The view of a stored ViewLocalBD: one of the four values, any other as CommonDatabase.
int ViewFromSetting(int value);

// Timer that repaints an RTF text loaded while the window was created.
constexpr UINT_PTR IDT_CONFDLG_RTF_REPAINT = 13;

// The date and time presets of the insert-macro popup's first entries, in command order.
constexpr int kExTimePresetCount = 8;
extern const wchar_t* const kExTimePresets[kExTimePresetCount];
// The text an insert-macro command without a dialog inserts; empty for any other command.
CString DirectMacroText(UINT id);
// The address a web-page command opens, or null.
const wchar_t* WebPageAddress(UINT id);
// The statistics report at path: the stored counts plus this run's, and the folders and
// strings given. False when the file could not be created or written.
bool WriteStatisticsReport(const CString& path, int folders, int strings);
// "stat.txt" in the per-user application-data folder.
CString StatisticsReportPath();

class CVerbantineDlg : public CNewDialog, public TreeOwner {
public:
    CVerbantineDlg();
    ~CVerbantineDlg() override;

    // Creates the window from template 102 with the desktop as parent.
    BOOL CreateModeless();
    // Brings the open window to the front (restored when minimised).
    void Activate();
    // Switches to the local or the common strings view and selects the row id.
    void ShowItem(int id, bool isLocal);

    // ---- Views (conf_dlg_views.cpp) ----
    bool IsCommonView() const { return m_nView == CommonDatabase || m_nView == CommonDictionary; }
    bool IsLocalView() const { return m_nView == LocalDatabase || m_nView == LocalDictionary; }
    bool IsStringsView() const { return m_nView == CommonDatabase || m_nView == LocalDatabase; }
    bool IsReadOnlyView() const;
    // The table of the view: common or dictionary.
    const wchar_t* ViewTable() const { return IsStringsView() ? L"common" : L"dictionary"; }

    // (Re)opens m_db for m_nView and fills the tree; keepWorkingCopy keeps the working copy as
    // it is and selects the item that was selected again.
    void OpenView(bool keepWorkingCopy);
    // Saves the edited text and copies a changed working copy back. False: stay (the user
    // chose to return to editing, or the text could not be saved).
    bool SaveIfModified(bool ask);
    // Switches the view (one of the ViewMode values) as the view commands do.
    void SwitchView(int view);
    // Closes the window at the program's end: a failed copy back offers retry and discard.
    void CloseForShutDown();
    // The hook of m_bModified: with caching on, marks the view's working copy as holding
    // changes that did not reach the database (store/unsaved_mark.h).
    void NoteWorkCopyChanged();
    // The user gave up the changes not yet copied back: they stay in the working copy until
    // its next refresh, which no longer keeps them.
    void DiscardChanges();
    void OnCancel() override;
    void OnExit();

    // ---- Items (conf_dlg_items.cpp) ----
    void OnAddItem();
    void OnRenameItem();
    void OnDeleteItem();
    void OnMarkBold();
    void OnMoveUp();
    void OnMoveDown();
    void OnSortItems();
    // Sets the editors' read-only state and the gate buttons for an item (null: the selected).
    void UpdateEditState(HTREEITEM item);
    void EnableMoveButtons(HTREEITEM item);
    // UpdateEditState for exactly this item (null: none).
    void ApplyEditState(HTREEITEM item);
    // Whether a gate button (ID_ADD_ITEM, ID_DELETE_ITEM, ID_MOVE_UP, ID_MOVE_DOWN) is enabled.
    bool IsGateOpen(UINT id) const;

    // TreeOwner: the tree's move and copy run on m_db. CopyRecord returns -1 in a dictionary
    // view; a failure shows its message and throws ReportedDbFailure, so that the whole move or
    // copy is rolled back without a second message.
    CppSQLite3DB& GetOwnerDb() override { return m_db; }
    int CopyRecord(int oldId, int newPid, int position) override;
    bool SaveCurrentItemText() override { return SaveCurrentItemText(nullptr); }
    void SetModified() override { m_bModified = true; }

    // ---- Editors (conf_dlg_editors.cpp) ----
    // Writes the edited text of item (null: the selected item) into its row. True when there
    // was nothing to write or the write succeeded; a failure keeps the text marked unsaved.
    bool SaveCurrentItemText(HTREEITEM item);
    void ShowEditorForType(int type);
    // Replaces the selection of the visible editor by text.
    void InsertMacroText(const wchar_t* text);
    void OnConvertToRtf();
    void OnConvertToText();
    void InsertClipboardHtml();
    void InsertClipboardHtmlFragment();
    // Loads the item's text into its editor. A text that cannot be read leaves the editor
    // read-only and unsaved until a later load reads it.
    void LoadItemText(HTREEITEM item);
    // Whether the shown editor holds changes not yet written.
    bool HasUnsavedText() const;
    // Whether the user may change the shown text: a writable view, an item selected and its
    // text read.
    bool IsTextEditable() const;
    // Sets both editors' read-only state and the RTF editor's toolbar from IsTextEditable.
    void ApplyEditorsReadOnly();
    // Puts a whole text into the RTF editor (as RTF, or as plain text) and sets its limit so
    // that the text has room to grow.
    void FillRtfEditor(const CString& text, bool asRtf);
    // Whether a text of length characters fits into the shown editor in place of its
    // selection; when it does not, says so.
    bool InsertionFits(bool rtf, int length);
    // InsertionFits for the clipboard's text (a clipboard without text fits).
    bool ClipboardTextFits(bool rtf);

    // ---- Menus and toolbar (conf_dlg_menus.cpp) ----
    // The toolbar, the insert-macro popup, the texts and icons of the menus, the view titles.
    void BuildMenus();
    // Brings the File menu's Save Database in line with the caching setting.
    void UpdateSaveMenuItem();
    // Greys the insert-macro popup in a read-only view and while no string is shown.
    void UpdateInsertMacrosMenu();
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);

    // ---- Insert-macro commands (conf_dlg_macros.cpp) ----
    void OnInsertDirectMacro(UINT id);
    void OnInsertEnvMacro();
    // The entries with a builder dialog: the dialog's macro after OK.
    void OnInsertBuiltMacro(UINT id);

    // The keyboard map (conf_dlg_keys.cpp).
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- Search (conf_dlg_search.cpp) ----
    // Filters the tree by the search text; an empty text clears the filter.
    void RunSearch();
    // Shows the whole tree again; the filter stays when what is pending could not be saved.
    void ClearSearch();

    // ---- Service commands (conf_dlg_service.cpp) ----
    void OnExportToTxt();
    void OnBackupNow();
    void OnOpenBackupFolder();
    void OnStatistics();
    void OnHelp();
    void OnWebPage(UINT id);
    // The about box, without owner (Alt+F1 too).
    void OnAppAbout();
    // The first-run wizard, through the selection dialog.
    void OnRunWizard();
    // Saves what is pending, then ends the program through the selection dialog's Exit.
    void OnTerminate();

    // ---- Options (conf_dlg_options.cpp) ----
    // Saves the edited text, then runs the options dialog with this window as parent.
    void OnOptions();
    // The options dialog opened on its backup page.
    void OnBackupOptions();
    // While the window exists the option pages reach it through GetConfWindowServices;
    // removing puts the previous services back.
    void InstallOptionServices();
    void RemoveOptionServices();

    // Gives the tree, the editor and the search box the main window's font, or (false) the
    // selection tree's when CustomFontInMainWnd is set.
    void ApplyFont(bool useMainWindowFont);

    CWnd* m_pLastFocus = nullptr;
    HWND m_hLastFocus = nullptr;
    CRulerRichEditCtrl m_richEdit;
    CNewToolBar m_toolBar;
    std::map<UINT, CString> m_toolTips;
    CNewMenu m_contextMenu;
    CNewMenu m_menuInsertMacros;
    CNewMenu m_menuExTime;
    CNewMenu m_menuClip;
    int m_nItemType = -10;
    CppSQLite3DB m_db;
    bool m_bHasSelection = false;
    bool m_bSelChangeEnabled = false;
    int m_nToolBarHeight = 0;
    bool m_bInitDone = false;
    HICON m_hSmallIcon = nullptr;
    HICON m_hBigIcon = nullptr;
    CSplitter m_splitter;
    CString m_strTitleCommonDb;
    CString m_strTitleLocalDb;
    CString m_strTitleCommonDict;
    CString m_strTitleLocalDict;
    bool m_bFiltered = false;
    bool m_bDeletedWhileFiltered = false;
    int m_nView = CommonDatabase;
    CEdit m_edit;
    MyCTreeCtr m_tree;
    CString m_strText;
    CToolBarExCtrl m_searchStrip;
    CEdit m_editSearch;
    ModifiedFlag m_bModified{[this] { NoteWorkCopyChanged(); }};
    bool m_bTextChanged = false;
    // The shown string's text could not be read: the editor holds no text of it.
    bool m_bTextUnread = false;
    // The RTF editor's limit for a short text: the control's own times the coefficient.
    long m_nRtfLimit = 0;
    bool m_bQuietReopen = false;
    // The program is ending: the window cannot stay open.
    bool m_bShuttingDown = false;
    // A save of the text is under way (its message box deactivates the window).
    bool m_bSavingText = false;
    std::unique_ptr<ConfWindowServices> m_optionServices;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    void LayoutControls();
    // Reads the placement settings and places the window (SetWindowPlacement).
    void PlaceWindow();
    void CreateToolBar();
    void BuildInsertMacroMenu();
    void BuildTitles();

    // The about item of the system menu (IDM_CONF_SYSMENU_ABOUT) opens the about box without
    // owner; every other command gets the default handling.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint() override;
    LRESULT OnQueryDragIcon(WPARAM wParam, LPARAM lParam);
    void OnDestroy() override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnSizing(UINT fwSide, LPRECT pRect) override;
    void PostNcDestroy() override;

    void OnTreeSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnChangeEditor();
    void OnChangeSearch();

    void OnReopenDatabase();
    void OnSaveDatabase();
    void OnUpdateSaveDatabase(CCmdUI* pCmdUI);
    void OnViewCommonDatabase();
    void OnViewLocalDatabase();
    void OnViewCommonDictionary();
    void OnViewLocalDictionary();

    void OnUpdateAddItem(CCmdUI* pCmdUI);
    void OnUpdateDeleteItem(CCmdUI* pCmdUI);
    void OnUpdateMoveUp(CCmdUI* pCmdUI);
    void OnUpdateMoveDown(CCmdUI* pCmdUI);
    void OnUpdateSortItems(CCmdUI* pCmdUI);
    void OnUpdateMarkBold(CCmdUI* pCmdUI);
    void OnUpdateConvertToRtf(CCmdUI* pCmdUI);
    void OnUpdateConvertToText(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

// Opens the configuration window, or activates the open one, and shows the row id (when above
// 0) of the local or the common database. The object is kept in CSelDlg::m_pConfDlg.
void OpenConfigurationWindow(int id, bool isLocal);

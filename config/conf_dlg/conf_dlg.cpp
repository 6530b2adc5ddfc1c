// Creation, initialisation, layout, placement, activation and destruction of the window.
#include "config/conf_dlg/conf_dlg.h"

#include "framework/ddx.h"
#include "framework/step_marks.h"
#include "res/config_window_ids.h"
#include "res/resource.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"
#include "shell/config_hooks.h"
#include "shell/seldlg.h"
#include "shell/small_icon.h"

namespace {

// A stored number outside its key's limits reads as the key's default.
int ReadWithinLimits(SettingId id) {
    const SettingDef& def = GetSettingDef(id);
    const int value = ReadSettingNumber(id);
    return value < def.minimum || value > def.maximum ? SettingDefaultNumber(id) : value;
}

} // namespace

// Menu, toolbar and context-menu ids of one command are separate entries that share a handler, so
// a further id needs its own line here, and an ON_UPDATE_COMMAND_UI line as well if it is to be
// greyed. Range entries pass the id to the handler, which tells the commands apart by it. Tooltip
// requests arrive in a wide or an ANSI form, hence the two TTN_NEEDTEXT entries.
BEGIN_MESSAGE_MAP(CVerbantineDlg, CNewDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
ON_WM_DESTROY()
ON_WM_ACTIVATE()
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_SIZING()
ON_NOTIFY(TVN_SELCHANGINGW, IDC_CONF_TREE, OnTreeSelChanging)
ON_NOTIFY(NM_DBLCLK, IDC_CONF_TREE, OnTreeDblClk)
ON_EN_CHANGE(IDC_CONF_EDIT, OnChangeEditor)
ON_EN_CHANGE(IDC_CONF_EDIT_SEARCH, OnChangeSearch)
ON_WM_CONTEXTMENU()
ON_NOTIFY_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
ON_NOTIFY_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
ON_COMMAND_RANGE(ID_MACRO_EXTIME_FIRST, ID_MACRO_EXTIME_LAST, OnInsertDirectMacro)
ON_COMMAND_RANGE(ID_MACRO_CLIP_FIRST, ID_MACRO_CLIP_LAST, OnInsertDirectMacro)
ON_COMMAND_RANGE(ID_MACRO_RANDOM_NUMBER, ID_MACRO_RANDOM_NUMBER, OnInsertDirectMacro)
ON_COMMAND(ID_MACRO_ENV, OnInsertEnvMacro)
ON_COMMAND_RANGE(ID_MACRO_EXTIME_CUSTOM, ID_MACRO_EXTIME_CUSTOM, OnInsertBuiltMacro)
ON_COMMAND_RANGE(ID_MACRO_CONTROL, ID_MACRO_OPEN, OnInsertBuiltMacro)
ON_COMMAND_RANGE(ID_MACRO_LIST, ID_MACRO_RANDOM_FROM_LIST, OnInsertBuiltMacro)
ON_COMMAND_RANGE(ID_MACRO_DICTIONARY, ID_MACRO_DICTIONARY, OnInsertBuiltMacro)
ON_COMMAND(ID_EXPORT_TO_TXT, OnExportToTxt)
ON_COMMAND(ID_OPTIONS, OnOptions)
ON_COMMAND(ID_BACKUP_NOW, OnBackupNow)
ON_COMMAND(ID_BACKUP_OPTIONS, OnBackupOptions)
ON_COMMAND(ID_OPEN_BACKUP_FOLDER, OnOpenBackupFolder)
ON_COMMAND(ID_STATISTICS, OnStatistics)
ON_COMMAND(ID_CONF_HELP, OnHelp)
ON_COMMAND_RANGE(ID_VIEW_TUTORIAL, ID_NEWSLETTER, OnWebPage)
ON_COMMAND_RANGE(ID_FEEDBACK, ID_FEEDBACK, OnWebPage)
ON_COMMAND_RANGE(ID_SOCIAL_PAGE, ID_SOCIAL_PAGE, OnWebPage)
ON_COMMAND(ID_TERMINATE, OnTerminate)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_RUN_WIZARD, OnRunWizard)
ON_COMMAND(ID_REOPEN_DATABASE, OnReopenDatabase)
ON_COMMAND(ID_SAVE_DATABASE, OnSaveDatabase)
ON_UPDATE_COMMAND_UI(ID_SAVE_DATABASE, OnUpdateSaveDatabase)
ON_COMMAND(ID_VIEW_COMMON_DB, OnViewCommonDatabase)
ON_COMMAND(ID_VIEW_LOCAL_DB, OnViewLocalDatabase)
ON_COMMAND(ID_VIEW_COMMON_DICT, OnViewCommonDictionary)
ON_COMMAND(ID_VIEW_LOCAL_DICT, OnViewLocalDictionary)
ON_COMMAND(ID_CONF_EXIT, OnExit)
ON_COMMAND(ID_FILE_CLOSE, OnExit)
ON_COMMAND(ID_CLOSE_WINDOW, OnExit)
ON_COMMAND(ID_ADD_ITEM, OnAddItem)
ON_COMMAND(ID_ADD_ITEM_MENU, OnAddItem)
ON_COMMAND(ID_RENAME_ITEM, OnRenameItem)
ON_COMMAND(ID_RENAME_ITEM_MENU, OnRenameItem)
ON_COMMAND(ID_RENAME_ITEM_CONTEXT, OnRenameItem)
ON_COMMAND(ID_DELETE_ITEM, OnDeleteItem)
ON_COMMAND(ID_MARK_BOLD, OnMarkBold)
ON_COMMAND(ID_MOVE_UP, OnMoveUp)
ON_COMMAND(ID_MOVE_DOWN, OnMoveDown)
ON_COMMAND(ID_SORT_ITEMS, OnSortItems)
ON_UPDATE_COMMAND_UI(ID_ADD_ITEM, OnUpdateAddItem)
ON_UPDATE_COMMAND_UI(ID_ADD_ITEM_MENU, OnUpdateAddItem)
ON_UPDATE_COMMAND_UI(ID_RENAME_ITEM, OnUpdateDeleteItem)
ON_UPDATE_COMMAND_UI(ID_RENAME_ITEM_MENU, OnUpdateDeleteItem)
ON_UPDATE_COMMAND_UI(ID_RENAME_ITEM_CONTEXT, OnUpdateDeleteItem)
ON_UPDATE_COMMAND_UI(ID_DELETE_ITEM, OnUpdateDeleteItem)
ON_UPDATE_COMMAND_UI(ID_MOVE_UP, OnUpdateMoveUp)
ON_UPDATE_COMMAND_UI(ID_MOVE_DOWN, OnUpdateMoveDown)
ON_UPDATE_COMMAND_UI(ID_SORT_ITEMS, OnUpdateSortItems)
ON_UPDATE_COMMAND_UI(ID_MARK_BOLD, OnUpdateMarkBold)
ON_COMMAND(ID_CONVERT_TO_RTF, OnConvertToRtf)
ON_COMMAND(ID_CONVERT_TO_TEXT, OnConvertToText)
ON_UPDATE_COMMAND_UI(ID_CONVERT_TO_RTF, OnUpdateConvertToRtf)
ON_UPDATE_COMMAND_UI(ID_CONVERT_TO_TEXT, OnUpdateConvertToText)
END_MESSAGE_MAP()

CVerbantineDlg::CVerbantineDlg() : CNewDialog(IDD_CONFDLG, nullptr) {
    m_tree.m_bConfigTree = true;
    // Loaded without LR_SHARED, so the icon belongs to this object and the destructor frees it.
    m_hSmallIcon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                   MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 16,
                                                   16, LR_DEFAULTCOLOR));
}

CVerbantineDlg::~CVerbantineDlg() {
    // The window goes while the derived object is still whole: OnDestroy reads m_splitter, m_nView
    // and m_db, which are gone by the time a base destructor runs. The icons follow, once no
    // window uses them.
    if (m_hWnd)
        DestroyWindow();
    if (m_hSmallIcon)
        ::DestroyIcon(m_hSmallIcon);
    if (m_hBigIcon)
        ::DestroyIcon(m_hBigIcon);
}

BOOL CVerbantineDlg::CreateModeless() {
    return Create(IDD_CONFDLG, nullptr);
}

// Ties the template's controls to their members. The RTF editor and the splitter are absent
// because OnInitDialog and PlaceWindow create them in code.
void CVerbantineDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_CONF_EDIT, m_edit);
    DDX_Control(pDX, IDC_CONF_TREE, m_tree);
    DDX_Text(pDX, IDC_CONF_EDIT, m_strText);
    DDX_Control(pDX, IDC_CONF_SEARCH_STRIP, m_searchStrip);
    DDX_Control(pDX, IDC_CONF_EDIT_SEARCH, m_editSearch);
}

void CVerbantineDlg::BuildTitles() {
    // "Verbantine - " and the text of the view's menu item.
    const auto title = [](const wchar_t* key, const wchar_t* text) {
        // "&Common database" gives "Verbantine - Common database": the ampersand marks a menu's
        // access key and would show up in a title bar.
        CString name = GetLangText(L"Menu", key, text, 255);
        name.Remove(L'&');
        return L"Verbantine - " + name;
    };
    m_strTitleCommonDb = title(L"07", L"&Common database");
    m_strTitleLocalDb = title(L"08", L"&Local database");
    m_strTitleCommonDict = title(L"70", L"Common Dictionary");
    m_strTitleLocalDict = title(L"71", L"Local Dictionary");
}

// The order of the steps matters: the RTF editor and the splitter must exist before LayoutControls
// moves them, and the view is opened only after the editors have their limits and the window its
// place.
BOOL CVerbantineDlg::OnInitDialog() {
    CNewDialog::OnInitDialog();
    m_hBigIcon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                 MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 32,
                                                 32, LR_DEFAULTCOLOR));
    SetIcon(m_hBigIcon, TRUE);
    SetIcon(m_hSmallIcon, FALSE);
    InstallOptionServices();

    BuildMenus();
    MarkStep("menus built");

    if (g_pSelDlg)
        m_tree.SetImageList(g_pSelDlg->m_imageList, TVSIL_NORMAL);
    // The product is truncated to a whole number of pixels: a height of 16 gives 20.8, so 20 is
    // requested.
    m_tree.SetItemHeight(static_cast<SHORT>(m_tree.GetItemHeight() * 1.3));
    ApplyFont(false);

    // The size is only a placeholder until LayoutControls runs. Without WS_VISIBLE the editor
    // starts hidden, as it shares its place with the plain-text editor.
    const RECT tiny = {0, 0, 1, 1};
    m_richEdit.Create(WS_CHILD | WS_TABSTOP, tiny, this, IDC_CONF_RICHEDIT);
    const int coefficient = g_pSelDlg ? g_pSelDlg->m_nRtfLimitCoefficient : 1;
    CRichEditCtrl& inner = m_richEdit.GetRichEditCtrl();
    // The control's own limit is scaled, so a limit of 32,767 with a coefficient of 4 becomes
    // 131,068. Without a selection dialog the coefficient is 1 and the limit stays as it was.
    m_nRtfLimit = inner.GetLimitText() * coefficient;
    inner.LimitText(m_nRtfLimit);
    m_richEdit.SetRulerVisible(false);
    // The plain-text editor takes a text of any length a row holds.
    m_edit.LimitText(0);

    PlaceWindow();
    // The placement shows the window: it draws nothing until it is filled, and then once.
    SendMessage(WM_SETREDRAW, FALSE);
    MarkStep("window placed");
    // Set only after PlaceWindow, whose size messages OnSize therefore ignores; the one layout
    // they would have caused is done explicitly on the next line.
    m_bInitDone = true;
    LayoutControls();

    // Whatever the set-up did to the editors must not count as the user's edit when the view is
    // opened below.
    m_bModified = m_bTextChanged = false;
    m_richEdit.SetModifiedFlag(false);
    m_nView = ViewFromSetting(ReadWithinLimits(SettingId::ViewLocalBD));
    // True only for the length of this call, which sets the first fill apart from a reopen the
    // user asks for through the same handler.
    m_bQuietReopen = true;
    OnReopenDatabase();
    m_bQuietReopen = false;
    // Type 1 is an RTF string. It was loaded while drawing was off, so OnTimer repaints the editor
    // once, 100 ms later.
    if (m_nItemType == 1)
        SetTimer(IDT_CONFDLG_RTF_REPAINT, 100);

    m_searchStrip.SetWindowText(L"");
    m_searchStrip.AddButton(LoadSmallIcon(IDI_CLEAR_SEARCH),
                            LoadSmallIcon(IDI_CLEAR_SEARCH_DISABLED), ID_CONF_CLEAR_SEARCH, L"");
    // The search box starts empty, so there is nothing to clear yet.
    m_searchStrip.EnableButton(0, FALSE);
    m_searchStrip.SetButtonSize(22, 20);
    m_searchStrip.SetBkColor(::GetSysColor(COLOR_BTNFACE));
    // Switching drawing back on does not repaint what was missed meanwhile, so the frame and all
    // child windows are invalidated explicitly.
    SendMessage(WM_SETREDRAW, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    MarkStep("window filled");
    return TRUE;
}

// If neither source yields a font, the controls keep the one they have. The handles are borrowed
// from the selection dialog's windows, so nothing is created or freed here. The RTF editor is left
// out.
void CVerbantineDlg::ApplyFont(bool useMainWindowFont) {
    HFONT font = nullptr;
    if (useMainWindowFont) {
        font = g_pSelDlg ? g_pSelDlg->GetFont() : nullptr;
    } else if (ReadSettingFlag(SettingId::CustomFontInMainWnd) && g_pSelDlg) {
        font = g_pSelDlg->m_tree.GetFont();
    }
    if (!font)
        return;
    m_tree.SetFont(font);
    m_edit.SetFont(font);
    m_editSearch.SetFont(font);
}

void CVerbantineDlg::PlaceWindow() {
    int x = ReadWithinLimits(SettingId::ConfDlgX);
    int y = ReadWithinLimits(SettingId::ConfDlgY);
    const int width = ReadWithinLimits(SettingId::ConfDlgWidth);
    const int height = ReadWithinLimits(SettingId::ConfDlgHeight);
    const int splitter = ReadWithinLimits(SettingId::SplitterPos);
    m_splitter.Create(this, IDC_CONF_SPLITTER, splitter, 120, 550,
                      static_cast<UINT>(reinterpret_cast<UINT_PTR>(IDC_SIZEWE)));

    // The virtual screen spans all monitors and may begin below zero: with a 1920-pixel monitor to
    // the left of an equal primary one, left is -1920 and right is 1920, so a stored x of -1500 is
    // valid.
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int right = left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int bottom = top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // Only the top left corner decides. When it lies outside, for instance because a monitor was
    // removed, the window is centred on a monitor's work area instead.
    if (x < left || x > right || y < top || y > bottom) {
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &info);
        RECT work = info.rcWork;
        // An empty work area cannot hold the window, so the monitor at point (10, 10) is asked
        // next.
        if (work.right <= work.left || work.bottom <= work.top) {
            ::GetMonitorInfoW(::MonitorFromPoint({10, 10}, MONITOR_DEFAULTTOPRIMARY), &info);
            work = info.rcWork;
        }
        // In a work area from 0 to 1920, a window 800 wide gets x = (1920 - 800) / 2 = 560.
        x = work.left + (work.right - work.left - width) / 2;
        y = work.top + (work.bottom - work.top - height) / 2;
    }
    WINDOWPLACEMENT placement = {};
    GetWindowPlacement(&placement);
    // The normal rectangle is set even when the window opens maximised, so that restoring it later
    // returns to the stored size.
    placement.rcNormalPosition = {x, y, x + width, y + height};
    placement.showCmd =
        ReadSettingFlag(SettingId::ConfDlgMaximized) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    SetWindowPlacement(&placement);
}

// Everything is derived from the splitter position and the toolbar height. For a client area of
// 800 by 600, a splitter at 200 and a toolbar of 30, the tree spans x 5 to 200, the splitter 200
// to 205 and the editor 205 to 795, with y from 30 to 566. The search row lies below the editor, y
// 571 to 594.
void CVerbantineDlg::LayoutControls() {
    RECT rc;
    GetClientRect(&rc);
    const int p = m_splitter.m_nPos;
    const int h = m_nToolBarHeight;
    ::LockWindowUpdate(m_hWnd);
    m_splitter.MoveWindow(p, rc.top + h, 5, rc.bottom - 6 - (rc.top + h), TRUE);
    m_tree.MoveWindow(rc.left + 5, rc.top + h, p - (rc.left + 5), rc.bottom - 6 - (rc.top + h),
                      TRUE);
    // Both editors get the same rectangle, so switching between them needs no new layout.
    const RECT editor = {p + 5, rc.top + h, rc.right - 5, rc.bottom - 34};
    m_richEdit.MoveWindow(editor, FALSE);
    m_edit.MoveWindow(editor, FALSE);
    m_searchStrip.MoveWindow(RECT{p + 11, rc.bottom - 29, p + 33, rc.bottom - 6}, FALSE);
    m_editSearch.MoveWindow(RECT{p + 38, rc.bottom - 29, rc.right - 5, rc.bottom - 6}, FALSE);
    if (m_toolBar.m_hWnd)
        m_toolBar.SendMessage(TB_AUTOSIZE);
    ::LockWindowUpdate(nullptr);
    // The moves above ran with the window's drawing locked, and several asked for no repaint, so
    // the result is drawn here after the lock is released.
    Invalidate(TRUE);
    m_tree.RedrawWindow();
    m_searchStrip.RedrawWindow();
}

void CVerbantineDlg::OnSizing(UINT fwSide, LPRECT pRect) {
    // The rectangle is changed in place while the user drags: one from 100 to 700 is only 600
    // wide, so its right edge becomes 780. The minimum is 680 by 350.
    if (pRect->right - pRect->left < 680)
        pRect->right = pRect->left + 680;
    if (pRect->bottom - pRect->top < 350)
        pRect->bottom = pRect->top + 350;
    CNewDialog::OnSizing(fwSide, pRect);
}

void CVerbantineDlg::OnSize(UINT nType, int cx, int cy) {
    CNewDialog::OnSize(nType, cx, cy);
    // A minimised window has no client area worth dividing, and before m_bInitDone the set-up is
    // not ready for a layout.
    if (nType != SIZE_MINIMIZED && m_bInitDone)
        LayoutControls();
}

void CVerbantineDlg::OnSysCommand(UINT nID, LPARAM) {
    // The low four bits of a system command are the system's own.
    if ((nID & 0xFFF0) == IDM_CONF_SYSMENU_ABOUT) {
        // Without an installed hook the command does nothing, but it still counts as handled and
        // does not reach Default.
        if (const auto& about = GetConfigHooks().about)
            about(nullptr);
        return;
    }
    Default();
}

void CVerbantineDlg::OnPaint() {
    if (!::IsIconic(m_hWnd)) {
        CNewDialog::OnPaint();
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    // Centres the icon: a client width of 36 and an icon of 32 give (36 - 32 + 1) / 2 = 2.
    const int x = (rc.right - rc.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rc.bottom - rc.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc, x, y, m_hBigIcon ? m_hBigIcon : m_hSmallIcon);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CVerbantineDlg::OnQueryDragIcon(WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(m_hSmallIcon);
}

void CVerbantineDlg::OnTimer(UINT_PTR nIDEvent) {
    CNewDialog::OnTimer(nIDEvent);
    if (nIDEvent != IDT_CONFDLG_RTF_REPAINT)
        return;
    // The selection may have changed since the timer was set, so the type is tested again. Hiding
    // and showing the control makes it draw itself completely.
    if (m_nItemType == 1) {
        m_richEdit.ShowWindow(SW_HIDE);
        m_richEdit.Invalidate(TRUE);
        m_richEdit.ShowWindow(SW_SHOW);
    }
    // Reached whatever the type is, which makes the timer fire just once.
    KillTimer(IDT_CONFDLG_RTF_REPAINT);
}

void CVerbantineDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CNewDialog::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE) {
        // Remembered as a handle: the wrapper of a focused control may be a temporary one.
        HWND focus = ::GetFocus();
        // Focus outside this window is stored as null, so a later activation does not pull it from
        // elsewhere.
        m_hLastFocus = focus && ::IsChild(m_hWnd, focus) ? focus : nullptr;
        // May be null while m_hLastFocus is set, since not every control has a permanent wrapper.
        m_pLastFocus = m_hLastFocus ? FromHandlePermanent(m_hLastFocus) : nullptr;
        // Leaving the window writes the edited text, so an edit does not wait for the next change
        // of selection.
        SaveCurrentItemText(nullptr);
    } else if (nState == WA_ACTIVE) {
        // Only activation without the mouse (WA_ACTIVE) restores the focus; after a click, the
        // click itself decides where it goes. The control may have been destroyed or hidden in the
        // meantime, for example by a switch of editor.
        if (m_hLastFocus && ::IsWindow(m_hLastFocus) && ::IsWindowVisible(m_hLastFocus))
            ::SetFocus(m_hLastFocus);
    }
}

void CVerbantineDlg::OnDestroy() {
    // Comes first, so that option pages no longer reach a window that is being taken down.
    RemoveOptionServices();
    CNewDialog::OnDestroy();
    WINDOWPLACEMENT placement = {};
    if (GetWindowPlacement(&placement)) {
        // The normal rectangle is the restored one even while the window is maximised or
        // minimised, so the stored size is never that of the full screen or the icon. A window
        // closed while minimised is stored as not maximised.
        const RECT& r = placement.rcNormalPosition;
        WriteSetting(SettingId::ConfDlgX, static_cast<int>(r.left));
        WriteSetting(SettingId::ConfDlgY, static_cast<int>(r.top));
        WriteSetting(SettingId::ConfDlgWidth, static_cast<int>(r.right - r.left));
        WriteSetting(SettingId::ConfDlgHeight, static_cast<int>(r.bottom - r.top));
        WriteSetting(SettingId::ConfDlgMaximized, placement.showCmd == SW_SHOWMAXIMIZED);
    }
    WriteSetting(SettingId::SplitterPos, m_splitter.m_nPos);
    WriteSetting(SettingId::ViewLocalBD, static_cast<int>(m_nView));
    m_db.Close();
    // Posted rather than sent, so the selection dialog reacts only after this handler has
    // returned.
    if (g_pSelDlg && g_pSelDlg->m_hWnd)
        g_pSelDlg->PostMessage(WM_CONFDLG_DESTROYED, 0, 0);
}

// Deliberately empty: the object does not delete itself with its window. It is owned through
// g_pSelDlg->m_pConfDlg, and OpenConfigurationWindow deletes it itself when creation fails.
void CVerbantineDlg::PostNcDestroy() {}

void CVerbantineDlg::Activate() {
    // A minimised window also counts as visible, so this case has to be tested before the hidden
    // one.
    if (::IsIconic(m_hWnd))
        ShowWindow(SW_RESTORE);
    else if (!IsWindowVisible())
        ShowWindow(SW_SHOW);
    ::SetForegroundWindow(m_hWnd);
}

void OpenConfigurationWindow(int id, bool isLocal) {
    if (!g_pSelDlg)
        return;
    // A reference to the selection dialog's own pointer, so the assignments below update it
    // directly. It is set before the window is created, and code that runs during creation already
    // finds the object there.
    CVerbantineDlg*& dlg = g_pSelDlg->m_pConfDlg;
    if (!dlg) {
        dlg = new CVerbantineDlg();
        if (!dlg->CreateModeless()) {
            delete dlg;
            // Back to null, so the next call tries again instead of activating a deleted object.
            dlg = nullptr;
            return;
        }
    } else {
        dlg->Activate();
    }
    // An id of 0 or less only opens or activates the window and leaves its view and selection
    // alone.
    if (id > 0)
        dlg->ShowItem(id, isLocal);
}

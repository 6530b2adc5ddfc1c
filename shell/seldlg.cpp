#include "shell/seldlg.h"

#include "engine/engine_globals.h"
#include "framework/ddx.h"
#include "framework/step_marks.h"
#include "res/resource.h"
#include "shell/command_line.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"
#include "shell/small_icon.h"
#include "shell/windows_version.h"
#include "store/working_copies.h"

#include <cstdlib>

CSelDlg* g_pSelDlg = nullptr;

namespace {
// Smallest size the dialog can be dragged to, in pixels.
constexpr int kMinWidth = 180;
constexpr int kMinHeight = 200;
} // namespace

// The taskbar message gets its number from the system at run time, so its entry refers to a
// variable instead of a constant.
BEGIN_MESSAGE_MAP(CSelDlg, CNewDialog)
ON_NOTIFY(NM_DBLCLK, IDC_TREE, OnDblClkTree)
ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelChangedTree)
ON_WM_SIZE()
ON_WM_SIZING()
ON_WM_WINDOWPOSCHANGING()
ON_WM_DESTROY()
ON_WM_ACTIVATE()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_NOTIFY(TVN_ITEMEXPANDED, IDC_TREE, OnItemExpandedTree)
ON_NOTIFY(TVN_KEYDOWN, IDC_TREE, OnKeyDownTree)
ON_MESSAGE(WM_TRAYICON_NOTIFY, OnTrayNotify)
ON_REGISTERED_MESSAGE(g_uTaskbarCreatedMessage, OnTaskbarCreated)
ON_MESSAGE(WM_HOTKEY, OnHotKeyMessage)
ON_COMMAND(ID_TRAY_EXIT, OnExit)
// Commands 300 to 311 (the buttons, the double click, the search) go through OnCommand.
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_CONTEXT_PASTE, OnPaste)
ON_COMMAND(ID_CONTEXT_COPY, OnCopy)
ON_COMMAND(ID_PASTE_AS_PLAIN_TEXT, OnPasteAsPlainText)
ON_COMMAND(ID_COPY_AS_PLAIN_TEXT, OnCopyAsPlainText)
ON_COMMAND(ID_OPEN_TEMPLATE_VIEWER, OnOpenTemplateViewer)
ON_COMMAND(ID_SWITCH_LABEL_MODE, OnSwitchLabelMode)
ON_COMMAND(ID_OPEN_MAIN_WINDOW, OnOpenMainWindow)
ON_COMMAND(ID_SHOW_SELDLG, ShowSelDlg)
ON_COMMAND(ID_TOGGLE_CLIP_HISTORY, OnToggleClipHistory)
ON_COMMAND(ID_RECONNECT_CLIPBOARD, ReconnectClipboard)
ON_COMMAND_RANGE(ID_TRAY_FIRST_STRING, ID_TRAY_LAST_STRING, OnTrayMenuString)
ON_UPDATE_COMMAND_UI(ID_CONTEXT_PASTE, OnUpdatePaste)
ON_UPDATE_COMMAND_UI(ID_CONTEXT_COPY, OnUpdateCopy)
ON_UPDATE_COMMAND_UI(ID_PASTE_AS_PLAIN_TEXT, OnUpdatePasteAsPlainText)
ON_UPDATE_COMMAND_UI(ID_COPY_AS_PLAIN_TEXT, OnUpdateCopyAsPlainText)
ON_UPDATE_COMMAND_UI(ID_OPEN_TEMPLATE_VIEWER, OnUpdateOpenTemplateViewer)
ON_MESSAGE(WM_QUIT_PROGRAM, OnQuit)
ON_MESSAGE(WM_QUICK_PASTE, OnQuickPaste)
ON_MESSAGE(WM_CONFDLG_DESTROYED, OnConfDlgDestroyed)
ON_MESSAGE(WM_WIZARD_DESTROYED, OnWizardDestroyed)
ON_WM_CLIPBOARDUPDATE()
ON_WM_DRAWCLIPBOARD()
ON_WM_CHANGECBCHAIN()
ON_EN_CHANGE(IDC_EDIT_SEARCH, OnChangeSearch)
END_MESSAGE_MAP()

CSelDlg::CSelDlg() : CNewDialog(IDD_SELDLG, nullptr) {
    // Loaded without LR_SHARED, so this handle belongs to the dialog and the destructor must
    // destroy it.
    m_hSmallIcon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                      IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    m_bVistaOrLater = IsVistaOrLater();
    m_bWindows2000OrOlder = IsWindows2000OrOlder();
    g_hLastPastedItem = nullptr;
    g_dwLastClipNotifyTick = 0;
    g_bClipCaptureArmed = false;
    InstallSelDlgHosts();
}

CSelDlg::~CSelDlg() {
    // Records held in this list are outside the tree, so they are freed here.
    for (ItemRecord* record : m_historyEntries)
        delete record;
    if (m_hSmallIcon)
        DestroyIcon(m_hSmallIcon);
    if (m_hVgaTrayIcon)
        DestroyIcon(m_hVgaTrayIcon);
}

void CSelDlg::DoDataExchange(CDataExchange* pDX) {
    CNewDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TOOLBAR, m_toolbar);
    DDX_Control(pDX, IDC_SEARCH_TOOLBAR, m_searchToolbar);
    DDX_Control(pDX, IDC_EDIT_SEARCH, m_editSearch);
    DDX_Control(pDX, IDC_CHECK_HIDE_AFTER, m_checkHideWindowAfter);
    DDX_Control(pDX, IDC_TREE, m_tree);
    DDX_Check(pDX, IDC_CHECK_HIDE_AFTER, m_bHideWindowAfter);
}

BOOL CSelDlg::OnInitDialog() {
    CNewDialog::OnInitDialog();

    HICON bigIcon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                      IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR | LR_SHARED));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));
    SetWindowText(kSelDlgTitle);
    srand(GetTickCount());
    g_pSelDlg = this;

    LoadSettingsAndInit();
    MarkStep("settings read");
    CreateImageLists();
    BuildContextMenu();

    m_monitorInfo.cbSize = sizeof(MONITORINFO);
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &m_monitorInfo);

    if (g_bShowToolTip)
        CreateToolTip();
    SetupControls();
    MarkStep("controls set up");

    OfferUnsavedChanges(g_bUseLocalDB);
    CacheCommon();
    if (g_bUseLocalDB)
        CacheLocal();
    else
        g_strLocalDbWorkPath.Empty();

    MarkStep("databases copied");
    BuildTree();
    MarkStep("tree built");
    if (g_bNeedClipHistory)
        JoinClipboardChain();
    if (!g_bUseVistaClipboardAPI) {
        SetTimer(IDT_RECONNECT_ONCE, 180000, nullptr);
        SetTimer(IDT_RECONNECT_HOURLY, 3600000, nullptr);
    }

    const int itemHeight = static_cast<int>(m_tree.GetItemHeight());
    m_tree.SetItemHeight(static_cast<SHORT>(static_cast<int>(itemHeight * 1.3)));

    if (ProgramArguments() == L"/Restart")
        PostMessage(WM_HOTKEY, IDHOT_OPEN_MAIN_WINDOW, 0);
    return TRUE;
}

void CSelDlg::SetupControls() {
    // A drag out of the tree offers the item's content to other programs.
    m_tree.m_bDragAllowed = true;
    LoadPlacement();
    // Needed although LoadPlacement may already have caused a WM_SIZE: a placement that leaves the
    // size as it was sends none.
    LayoutControls();
    CreateHiddenRichEdit();
    // Under Wine, focusing a control of the hidden dialog would activate it; the tree gets
    // the focus when the dialog is shown.
    if (m_bMayShow)
        m_tree.SetFocus();

    m_toolbar.SetWindowText(L"");
    m_toolbar.AddButton(LoadSmallIcon(IDI_CLOSE), nullptr, ID_SELDLG_CLOSE,
                        GetLangText(L"main", L"50", L"Close Window", 256) + L"\t(Esc)");
    m_toolbar.AddButton(LoadSmallIcon(IDI_COPY), LoadSmallIcon(IDI_COPY_DISABLED), ID_SELDLG_COPY,
                        GetLangText(L"main", L"51", L"Copy to Clipboard", 256) + L"\t(Ctrl+C)");
    m_toolbar.AddButton(LoadSmallIcon(IDI_PASTE), LoadSmallIcon(IDI_PASTE_DISABLED),
                        ID_SELDLG_PASTE,
                        GetLangText(L"main", L"52", L"Paste String", 256) + L"\t(Enter)");
    // Three buttons of 22 pixels fill the 66 by 20 pixels that LayoutControls gives this toolbar.
    m_toolbar.SetButtonSize(22, 20);
    m_toolbar.SetBkColor(GetSysColor(COLOR_BTNFACE));

    m_searchToolbar.SetWindowText(L"");
    m_searchToolbar.AddButton(LoadSmallIcon(IDI_CLEAR_SEARCH),
                              LoadSmallIcon(IDI_CLEAR_SEARCH_DISABLED), ID_SELDLG_CLEAR_SEARCH,
                              L"");
    // No search is running yet, so there is nothing to clear.
    m_searchToolbar.EnableButton(0, FALSE);
    m_searchToolbar.SetButtonSize(22, 20);
    m_searchToolbar.SetBkColor(GetSysColor(COLOR_BTNFACE));

    m_checkHideWindowAfter.SetWindowText(GetLangText(L"main", L"53", L"And Close", 256));
}

bool CSelDlg::LayoutControls() {
    RECT rc;
    GetClientRect(&rc);
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    bool moved = false;
    // A control already in its place is left alone: moving the tree costs it a new layout and
    // a repaint of all its rows, even to the same rectangle.
    auto place = [this, &moved](int id, int x, int y, int cx, int cy) {
        HWND control = ::GetDlgItem(m_hWnd, id);
        if (!control)
            return;
        // The window rectangle comes in screen coordinates and has to be mapped to the client
        // area, as two points, before it can be compared with x and y.
        RECT now = {};
        ::GetWindowRect(control, &now);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&now), 2);
        if (now.left == x && now.top == y && now.right - now.left == cx &&
            now.bottom - now.top == cy)
            return;
        ::MoveWindow(control, x, y, cx, cy, TRUE);
        moved = true;
    };
    // These four hang on the bottom edge. In a client area of 300 by 400 the check box lands at
    // 5,375, the toolbar at 229,375 and the search box at 5,348 with a width of 270.
    place(IDC_CHECK_HIDE_AFTER, l + 5, b - 25, 100, 20);
    place(IDC_TOOLBAR, r - 71, b - 25, 66, 20);
    place(IDC_EDIT_SEARCH, l + 5, b - 52, (r - l) - 30, 20);
    place(IDC_SEARCH_TOOLBAR, r - 22, b - 52, 22, 20);
    // The style bit is read because IsWindowVisible would also be false while the dialog itself is
    // hidden. With the search box on, the tree ends 7 pixels above it (341 high in a client area
    // of 400); otherwise it fills the whole area.
    const bool searchVisible =
        (::GetWindowLongW(::GetDlgItem(m_hWnd, IDC_EDIT_SEARCH), GWL_STYLE) & WS_VISIBLE) != 0;
    if (searchVisible)
        place(IDC_TREE, l, t, r - l, (b - 59) - t);
    else
        place(IDC_TREE, l, t, r - l, b - t);
    return moved;
}

void CSelDlg::LoadPlacement() {
    int x = ReadSettingNumber(SettingId::SelDlgX);
    int y = ReadSettingNumber(SettingId::SelDlgY);
    const int width = ReadSettingNumber(SettingId::SelDlgWidth);
    const int height = ReadSettingNumber(SettingId::SelDlgHeight);
    g_bSelDlgMaximized = ReadSettingFlag(SettingId::SelDlgMaximized);

    // The virtual screen can begin below zero when a monitor stands left of or above the primary
    // one. With an origin of -1920 and a width of 3840, x = -100 is kept and x = 2000 counts as
    // off screen. Only the top left corner is tested.
    const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const bool offScreen = x < vx || x > vx + GetSystemMetrics(SM_CXVIRTUALSCREEN) || y < vy ||
                           y > vy + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (offScreen) {
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &info);
        RECT work = info.rcWork;
        // An empty work area would centre the dialog around a single point, so the monitor is
        // asked for again by a point.
        if (work.right - work.left == 0 || work.bottom - work.top == 0) {
            GetMonitorInfoW(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTOPRIMARY), &info);
            work = info.rcWork;
        }
        // Centred in the work area: 1920 wide with a dialog of 300 gives an offset of 810.
        x = work.left + ((work.right - work.left) - width) / 2;
        y = work.top + ((work.bottom - work.top) - height) / 2;
    }

    // While the dialog may not show, the placement is written hidden: writing it with a
    // show command would show (and under Wine activate) the window.
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    // Read first so that the minimized and maximized positions, which are not set here, go back
    // unchanged.
    GetWindowPlacement(&placement);
    placement.flags = 0;
    placement.rcNormalPosition = RECT{x, y, x + width, y + height};
    if (!m_bMayShow)
        placement.showCmd = SW_HIDE;
    else
        placement.showCmd = g_bSelDlgMaximized ? SW_MAXIMIZE : SW_SHOWNORMAL;
    SetWindowPlacement(&placement);

    // Changes only the z-order: the flags make the zero position and size ignored and keep the
    // activation where it is.
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The tree's handle is tested because a size message can arrive before DoDataExchange has attached
// the controls.
void CSelDlg::OnSize(UINT nType, int cx, int cy) {
    CNewDialog::OnSize(nType, cx, cy);
    // Minimized, the client area is empty: the controls keep their places for the restore.
    if (m_tree.GetSafeHwnd() && nType != SIZE_MINIMIZED && LayoutControls())
        Invalidate();
    // Size changes of the hidden window leave the flag alone; otherwise the hidden placement at
    // start-up would replace the saved maximized state. Minimizing does not change it either.
    if (IsWindowVisible()) {
        if (nType == SIZE_MAXIMIZED)
            g_bSelDlgMaximized = true;
        else if (nType == SIZE_RESTORED)
            g_bSelDlgMaximized = false;
    }
}

// Windows applies the rectangle as it is left here, so widening it enforces the minimum: left 100
// and right 250 become 100 and 280.
void CSelDlg::OnSizing(UINT fwSide, LPRECT pRect) {
    if (pRect->right - pRect->left < kMinWidth)
        pRect->right = pRect->left + kMinWidth;
    if (pRect->bottom - pRect->top < kMinHeight)
        pRect->bottom = pRect->top + kMinHeight;
    CNewDialog::OnSizing(fwSide, pRect);
}

// ShowWindow and SetWindowPos both pass through this message, so clearing the flag here stops
// either from showing the dialog too early, while moves and size changes still take effect.
void CSelDlg::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
    if (!m_bMayShow)
        lpwndpos->flags &= ~SWP_SHOWWINDOW;
    CNewDialog::OnWindowPosChanging(lpwndpos);
}

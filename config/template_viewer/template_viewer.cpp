/*
 * Shows one database string in a modal rich edit window after running its macros. OnInitDialog
 * drives the start: LoadItem reads the row and hands the text to ShowItem, then RestorePlacement
 * sizes the window, and OnSize fits the viewer control to it. The macro work is done by the
 * selection dialog, whose own rich edit serves as the work area for RTF. m_bLoaded links start and
 * end: after a failed load no placement is applied or saved. OnDestroy gives the selection dialog
 * its topmost place back and stores the placement.
 */
#include "config/template_viewer/template_viewer.h"

#include "config/template_viewer/template_viewer_settings.h"
#include "framework/msgbox.h"
#include "kits/rulerrichedit.h"
#include "res/resource.h"
#include "settings/lang_text.h"
#include "shell/seldlg.h"
#include "store/cppsqlite3.h"

#include <algorithm>

namespace {
constexpr UINT kViewerId = 100;

// The high bit of GetKeyState means that the key is down; the low bit is the toggle state and is
// masked out.
bool IsDown(int vk) {
    return (::GetKeyState(vk) & 0x8000) != 0;
}
} // namespace

BEGIN_MESSAGE_MAP(CTemplateViewer, CDialog)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CTemplateViewer::CTemplateViewer(CSelDlg& selDlg, int itemId, CppSQLite3DB* db)
    : CDialog(IDD_TEMPLATE_VIEWER, &selDlg), m_selDlg(selDlg), m_nItemId(itemId), m_pDb(db) {}

// The control's window is destroyed while its C++ object still exists; the unique_ptr deletes the
// object afterwards.
CTemplateViewer::~CTemplateViewer() {
    if (m_pViewer && m_pViewer->GetSafeHwnd())
        m_pViewer->DestroyWindow();
}

INT_PTR RunTemplateViewer(CSelDlg& selDlg, int itemId, CppSQLite3DB* db) {
    CTemplateViewer viewer(selDlg, itemId, db);
    return viewer.DoModal();
}

BOOL CTemplateViewer::OnInitDialog() {
    CDialog::OnInitDialog();
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // LR_SHARED leaves both icons to the system, so nothing here destroys them.
    SendMessage(WM_SETICON, ICON_BIG,
                reinterpret_cast<LPARAM>(::LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME),
                                                      IMAGE_ICON, 32, 32, LR_SHARED)));
    SendMessage(WM_SETICON, ICON_SMALL,
                reinterpret_cast<LPARAM>(::LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME),
                                                      IMAGE_ICON, 16, 16, LR_SHARED)));
    if (!LoadItem()) {
        // Cleared before the rest of the method, which still runs after EndDialog:
        // RestorePlacement and later OnDestroy test this flag.
        m_bLoaded = false;
        EndDialog(IDCANCEL);
    }
    SetWindowText(GetLangText(L"Service", L"65", L"Template Viewer", 255) + L": " + m_strName);
    RestorePlacement();
    if (m_pViewer && m_pViewer->GetSafeHwnd()) {
        // Focused by the dialog manager an edit gets all its text selected: the caret stays
        // at the start instead.
        CRichEditCtrl& edit = m_pViewer->GetRichEditCtrl();
        edit.SetFocus();
        edit.SetSel(0, 0);
        // FALSE tells the dialog manager that the focus is already set, so it does not move it.
        return FALSE;
    }
    return TRUE;
}

BOOL CTemplateViewer::LoadItem() {
    CString data;
    try {
        CString sql;
        sql.Format(L"SELECT type, name, data FROM common WHERE id=%i limit 1", m_nItemId);
        CppSQLite3Query query = m_pDb->ExecuteQuery(sql);
        if (query.IsEof())
            return FALSE;
        // Only the low 8 bits of the stored number are kept before it becomes an ItemType.
        m_nType = static_cast<ItemType>(static_cast<unsigned char>(query.GetInt(0, 0)));
        m_strName = query.GetText(1);
        data = query.GetText(2);
        // The statement is finished before ShowItem runs, because expanding macros can wait for
        // the user's pick and the read should not stay open that long.
        query.FinalizeStatement();
    } catch (const CppSQLite3Exception& e) {
        AfxMessageBox(CString(L"Verbantine Template Viewer: Can't read data from database.\n "
                              L"Error #141 - ") +
                          e.GetErrorMessage(),
                      MB_ICONERROR);
        return FALSE;
    }
    // Other item types end the viewer without a message; only a database error shows one.
    if (m_nType != ItemType::RtfString && m_nType != ItemType::TextString)
        return FALSE;
    return ShowItem(data);
}

// A FALSE from here goes back through LoadItem and closes the window. The viewer control may
// already exist by then, so callers cannot take a set m_pViewer as proof that the text was shown.
BOOL CTemplateViewer::ShowItem(const CString& data) {
    RECT client = {};
    GetClientRect(&client);
    m_pViewer = std::make_unique<CRulerRichEditCtrl>();
    if (!m_pViewer->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, client, this, kViewerId))
        return FALSE;
    CRichEditCtrl& edit = m_pViewer->GetRichEditCtrl();
    // The factor is at least 1, so a coefficient of 0 or less leaves the control's limit as it
    // was, while 3 triples it. This must come before the text is put in.
    edit.LimitText(edit.GetLimitText() * std::max(m_selDlg.m_nRtfLimitCoefficient, 1));
    m_pViewer->SetRulerVisible(false);
    m_pViewer->SetToolbarVisible(false);
    m_pViewer->SetReadOnly(true);

    if (m_nType == ItemType::RtfString) {
        // RTF is expanded in place in the selection dialog's rich edit, which loses its earlier
        // content. The three steps depend on their order: load, expand and flatten there, then
        // copy the result into the viewer.
        m_selDlg.m_richEdit.SetRtfText(data);
        if (!m_selDlg.ExpandValueMacrosRtf(false))
            return FALSE;
        long position = -1;
        m_selDlg.SplitActionMacroRtf(position, true);
        m_pViewer->SetRtfText(m_selDlg.m_richEdit.GetRtfText());
    } else {
        CString text = data;
        if (!m_selDlg.ExpandValueMacrosText(text, false))
            return FALSE;
        CString flat;
        m_selDlg.SplitActionMacroText(text, flat, true);
        edit.SetWindowText(flat);
        // The font size applies to the selection, so the whole text is selected first and the
        // caret goes back to the start afterwards.
        edit.SetSel(0, -1);
        m_pViewer->SetSelectionFontSize(12);
        edit.SetSel(0, 0);
    }
    return TRUE;
}

void CTemplateViewer::RestorePlacement() {
    const TemplateViewerPlacement saved = ReadTemplateViewerPlacement();
    m_bMaximized = saved.maximized;
    int left = saved.x;
    int top = saved.y;
    const int virtualX = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int virtualY = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    // Just the top left corner is tested, against the rectangle around all monitors. With that
    // rectangle running from 0 to 1920, a saved x of 2500, perhaps from a monitor since removed,
    // gives false and the window is centred instead.
    const bool onScreen =
        left >= virtualX && left <= virtualX + ::GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
        top >= virtualY && top <= virtualY + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (!onScreen) {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
        // A work area still empty after the first query means that it gave nothing usable, so the
        // monitor at a fixed point is asked.
        if (::IsRectEmpty(&monitor.rcWork)) {
            const POINT corner = {10, 10};
            ::GetMonitorInfoW(::MonitorFromPoint(corner, MONITOR_DEFAULTTOPRIMARY), &monitor);
        }
        const RECT& work = monitor.rcWork;
        // Centres the saved size in the work area: for one from 0 to 1920 and a width of 800, left
        // becomes 0 + (1920 - 800) / 2 = 560.
        left = work.left + (work.right - work.left - saved.width) / 2;
        top = work.top + (work.bottom - work.top - saved.height) / 2;
    }
    WINDOWPLACEMENT placement = {};
    GetWindowPlacement(&placement);
    placement.rcNormalPosition = {left, top, left + saved.width, top + saved.height};
    placement.showCmd = m_bMaximized ? SW_MAXIMIZE : SW_SHOWNORMAL;
    // SetWindowPlacement also shows the window, so it is skipped when the dialog is already
    // ending.
    if (m_bLoaded)
        ::SetWindowPlacement(m_hWnd, &placement);

    // The viewer must not stay behind the selection dialog: the dialog leaves the topmost band
    // while the viewer is open and goes back to it when the viewer closes.
    const HWND mainWnd = m_selDlg.GetSafeHwnd();
    if (mainWnd && (::GetWindowLongW(mainWnd, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
        ::SetWindowPos(mainWnd, HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
        // Set only if the dialog really was topmost, so that OnDestroy does not make an ordinary
        // window topmost.
        m_hTopmostTaken = mainWnd;
    }
}

void CTemplateViewer::ToggleMaximized() {
    WINDOWPLACEMENT placement = {};
    GetWindowPlacement(&placement);
    // m_bMaximized is read here but not changed; OnSize updates it when the new size arrives.
    placement.showCmd = m_bMaximized ? SW_RESTORE : SW_MAXIMIZE;
    ::SetWindowPlacement(m_hWnd, &placement);
}

// Keys are taken here before they reach the focused rich edit or the dialog's own key handling.
// Returning TRUE stops the message from going further.
BOOL CTemplateViewer::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN && IsDown(VK_CONTROL)) {
            EndDialog(IDOK);
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        if (pMsg->wParam == VK_F11) {
            ToggleMaximized();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CTemplateViewer::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    if (m_pViewer && m_pViewer->GetSafeHwnd())
        m_pViewer->MoveWindow(0, 0, cx, cy);
    // Sizes that arrive while the window is hidden leave the flag as RestorePlacement read it.
    // Minimising matches neither case, so a maximized window that is minimised still counts as
    // maximized.
    if (IsWindowVisible()) {
        if (nType == SIZE_MAXIMIZED)
            m_bMaximized = true;
        else if (nType == SIZE_RESTORED)
            m_bMaximized = false;
    }
}

void CTemplateViewer::OnDestroy() {
    CDialog::OnDestroy();
    if (m_hTopmostTaken && ::IsWindow(m_hTopmostTaken))
        ::SetWindowPos(m_hTopmostTaken, HWND_TOPMOST, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    if (!m_bLoaded)
        return;
    WINDOWPLACEMENT placement = {};
    GetWindowPlacement(&placement);
    // rcNormalPosition is the restored rectangle even while the window is maximized, so the stored
    // size stays the one to return to and the flag is kept separately.
    const RECT& normal = placement.rcNormalPosition;
    WriteTemplateViewerPlacement({normal.left, normal.top, normal.right - normal.left,
                                  normal.bottom - normal.top, m_bMaximized});
}

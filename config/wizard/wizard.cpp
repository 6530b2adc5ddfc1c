/*
 * Runs the wizard's property sheet from construction to its end. The constructor adds the pages
 * and makes the fonts and the white brush that the pages borrow, so the sheet must outlive their
 * use. Cancel, the close box and the program's shut-down take different routes, but they meet in
 * OnDestroy. There m_bShuttingDown and m_bLanguageChanged decide whether the program restarts, its
 * main window opens or nothing more happens.
 */
#include "config/wizard/wizard.h"

#include "config/wizard/wizard_start.h"
#include "framework/app.h"
#include "framework/msgbox.h"
#include "res/resource.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"
#include "shell/seldlg.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CWizard, CPropertySheet)
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

namespace {
void CreateBoldFont(CFont& font, int height) {
    LOGFONTW lf = {};
    // A negative height asks for the character height in pixels without the internal leading, so
    // -14 gives 14 pixel characters.
    lf.lfHeight = height;
    lf.lfWeight = FW_BOLD;
    font.CreateFontIndirect(&lf);
}
} // namespace

CWizard::CWizard() : CPropertySheet(IDS_WIZARD_CAPTION, nullptr, 0) {
    // The order of these calls is the order in which Next and Back go through the pages.
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_page3);
    AddPage(&m_page4);
    AddPage(&m_page5);
    AddPage(&m_page6);
    AddPage(&m_page9);
    AddPage(&m_page11);
    SetWizardMode();
    CreateBoldFont(m_fontTitle, -14);
    CreateBoldFont(m_fontSubtitle, -12);
    // Made here rather than with the window: the first page draws before the sheet's own
    // initialisation runs.
    m_brWhite.CreateSolidBrush(RGB(255, 255, 255));
}

CWizard::~CWizard() {
    // The icons are loaded without LR_SHARED, so this object owns them and must destroy them.
    if (m_hBigIcon)
        ::DestroyIcon(m_hBigIcon);
    if (m_hSmallIcon)
        ::DestroyIcon(m_hSmallIcon);
}

BOOL CWizard::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    HINSTANCE instance = AfxGetInstanceHandle();
    m_hBigIcon = static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 32, 32, 0));
    m_hSmallIcon = static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 16, 16, 0));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hBigIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));
    m_bLanguageChanged = false;
    CentreOnScreen();
    return TRUE;
}

void CWizard::CentreOnScreen() {
    // The control puts a sheet without an owner in a corner of the screen.
    RECT window;
    GetWindowRect(&window);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    const int width = window.right - window.left, height = window.bottom - window.top;
    // The offset is never negative, so a sheet larger than the work area keeps its top left corner
    // visible. With a work height of 700 and a window of 760 the offset would be -30 and becomes
    // 0.
    const int x = work.left + std::max<int>(0, (work.right - work.left - width) / 2);
    const int y = work.top + std::max<int>(0, (work.bottom - work.top - height) / 2);
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HBRUSH CWizard::OnCtlColor(HDC hdc, CWnd* pWnd, UINT nCtlColor) {
    // The brush the base class returns is dropped. The text background is set to the same white as
    // the returned brush, so no coloured boxes show behind the texts.
    CPropertySheet::OnCtlColor(hdc, pWnd, nCtlColor);
    ::SetBkColor(hdc, RGB(255, 255, 255));
    return m_brWhite;
}

bool CWizard::AskToClose() {
    return VbMessageBox(m_hWnd, L"Do you want to close this Wizard?", nullptr,
                        MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CWizard::OnCancelCommand() {
    // Goes through the virtual OnCancel, so a derived sheet can change what Cancel does.
    OnCancel();
}

void CWizard::OnCancel() {
    if (AskToClose())
        EndDialog(0);
}

void CWizard::OnClose() {
    // The close box and Alt+F4 end the wizard without the question.
    PressButton(PSBTN_CANCEL);
}

void CWizard::CloseForShutDown() {
    if (!m_hWnd || !AskToClose())
        return;
    // Set before the window goes, because OnDestroy reads it to skip the restart and the opening
    // of the main window. A No to the question leaves it false and the wizard open.
    m_bShuttingDown = true;
    // No message loop runs for the wizard any more: it ends and goes now.
    PressButton(PSBTN_CANCEL);
    DestroyWindow();
}

void CWizard::OnDestroy() {
    CPropertySheet::OnDestroy();
    // Written before the shut-down test, so that this way of ending is recorded too.
    WriteSetting(SettingId::Wizard, 2);
    if (m_bShuttingDown)
        return;
    // StartProgramAgain is called only after a language change. If it succeeds, this instance
    // quits; if it fails, the user is told and the program carries on like after an unchanged
    // language.
    if (m_bLanguageChanged && StartProgramAgain()) {
        ::PostQuitMessage(0);
    } else {
        if (m_bLanguageChanged)
            VbMessageBox(nullptr,
                         L"Verbantine could not start again in the new language. Please close "
                         L"it and start it yourself.",
                         nullptr, MB_OK | MB_ICONEXCLAMATION);
        // Sent as if the hotkey had been pressed, so the main window has handled it before the
        // next step.
        if (g_pSelDlg && g_pSelDlg->m_hWnd)
            g_pSelDlg->SendMessage(WM_HOTKEY, IDHOT_OPEN_MAIN_WINDOW, 0);
    }
    // Posted rather than sent, so that the main window does not handle it inside this WM_DESTROY
    // handler.
    if (g_pSelDlg && g_pSelDlg->m_hWnd)
        g_pSelDlg->PostMessage(WM_WIZARD_DESTROYED, 0, 0);
}

/*
 * Runs a small text prompt as a modal window without a dialog template. Show registers the window
 * class, creates and centres the window, adds the controls and enters RunModal, which disables the
 * owner and pumps messages until EndModal sets m_bEndModal. The command handlers decide the
 * result, and PreTranslateMessage supplies the dialog keys that a plain window lacks. Before the
 * window is destroyed its text is copied to m_strText, so GetText works after Show returns.
 */
#include "config/text_entry_dlg.h"

#include "framework/app.h"

namespace {

const wchar_t kClassName[] = L"VerbantineTextEntry";

bool RegisterTextEntryClass() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // A class name can be registered once per module, so a later prompt finds the class here and
    // reuses it.
    if (::GetClassInfoExW(::GetModuleHandleW(nullptr), kClassName, &wc))
        return true;
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return ::RegisterClassExW(&wc) != 0;
}

// Creates a child control and wraps it (the parent destroys it).
bool CreateChild(CWnd& control, DWORD exStyle, const wchar_t* className, const wchar_t* text,
                 DWORD style, const RECT& rect, HWND parent, UINT id) {
    HWND hWnd = ::CreateWindowExW(exStyle, className, text, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                  ::GetModuleHandleW(nullptr), nullptr);
    // False covers both a window that could not be created and one that could not be attached to
    // its wrapper.
    return hWnd && control.Attach(hWnd);
}

} // namespace

BEGIN_MESSAGE_MAP(CTextEntryDlg, CWnd)
ON_WM_ERASEBKGND()
ON_WM_CLOSE()
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_EN_CHANGE(CTextEntryDlg::kEditId, OnChangeEdit)
END_MESSAGE_MAP()

CTextEntryDlg::~CTextEntryDlg() {
    // The wrappers let go of their handles first, since destroying the parent destroys the child
    // windows. This matters when Show stopped halfway; after a full run RunModal has already done
    // the same.
    m_edit.Detach();
    m_prompt.Detach();
    m_btnCancel.Detach();
    m_btnOK.Detach();
    if (m_hWnd)
        DestroyWindow();
}

int CTextEntryDlg::Show(CWnd* parent, const wchar_t* title, const wchar_t* prompt,
                        const wchar_t* initialText) {
    // One object runs one window at a time: a call while its window exists returns 0.
    if (m_hWnd || !RegisterTextEntryClass())
        return 0;
    if (!parent)
        parent = AfxGetMainWnd();
    HWND owner = parent ? parent->m_hWnd : nullptr;
    // The caption height varies with the system settings, so it is added to a fixed 109 pixels; a
    // caption of 23 gives 132.
    const int height = ::GetSystemMetrics(SM_CYCAPTION) + 109;
    if (!CreateEx(WS_EX_DLGMODALFRAME, kClassName, title, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                  300, height, owner, nullptr))
        return 0;

    // Centred over the owner (or the screen's work area).
    RECT self, around;
    GetWindowRect(&self);
    if (!owner || !::IsWindowVisible(owner) || !::GetWindowRect(owner, &around))
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    // For an owner from 100 to 900 and a window 300 wide, x is 100 + (800 - 300) / 2 = 350.
    const int x = around.left + (around.right - around.left - (self.right - self.left)) / 2;
    const int y = around.top + (around.bottom - around.top - (self.bottom - self.top)) / 2;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Created in the tab order.
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // The chain stops at the first control that fails; those already made stay until the
    // destructor. SS_NOPREFIX shows an ampersand in the prompt as it is instead of underlining the
    // next letter.
    if (!CreateChild(m_prompt, 0, L"STATIC", prompt, child | SS_NOPREFIX, {6, 16, 292, 35}, m_hWnd,
                     0xFFFF) ||
        !CreateChild(m_btnOK, 0, L"BUTTON", L"OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON,
                     {140, 72, 210, 95}, m_hWnd, IDOK) ||
        !CreateChild(m_btnCancel, 0, L"BUTTON", L"Cancel", child | WS_TABSTOP, {217, 72, 287, 95},
                     m_hWnd, IDCANCEL) ||
        !CreateChild(m_edit, WS_EX_CLIENTEDGE, L"EDIT", initialText,
                     child | WS_TABSTOP | ES_AUTOHSCROLL, {6, 36, 287, 57}, m_hWnd, kEditId))
        return 0;

    // The size is in tenths of a point, so 80 is 8 points.
    m_font.CreatePointFont(80, L"MS Sans Serif");
    for (CWnd* control : {static_cast<CWnd*>(&m_prompt), static_cast<CWnd*>(&m_btnOK),
                          static_cast<CWnd*>(&m_btnCancel), static_cast<CWnd*>(&m_edit)})
        control->SetFont(m_font, FALSE);

    ShowWindow(SW_SHOW);
    return RunModal(parent);
}

int CTextEntryDlg::RunModal(CWnd* parent) {
    HWND owner = parent ? parent->m_hWnd : nullptr;
    if (owner)
        ::EnableWindow(owner, FALSE);
    EnableWindow(TRUE);
    ::ReleaseCapture();
    m_edit.SetFocus();
    m_btnOK.EnableWindow(m_edit.GetWindowTextLength() > 0);

    m_bEndModal = false;
    // The result starts as Cancel, so a loop that ends through WM_QUIT or a vanished window does
    // not count as OK.
    m_nResult = 2;
    MSG msg;
    bool quit = false;
    while (!m_bEndModal && m_hWnd) {
        // A false return is taken as WM_QUIT. It is remembered and posted again after the
        // clean-up, with its exit code, so that the outer message loop ends too.
        if (!AfxPumpMessage(msg)) {
            quit = true;
            break;
        }
    }

    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (owner) {
        // Enabled before the focus moves back: a disabled window cannot take it.
        ::EnableWindow(owner, TRUE);
        // Activation moves only if this window still has it or no window of this thread does, so
        // another active window of the thread is left active.
        if (::GetActiveWindow() == m_hWnd || !::GetActiveWindow())
            ::SetActiveWindow(owner);
        ::SetFocus(owner);
    }
    // Read before the edit is detached and destroyed. This also covers an end without EndModal; if
    // the edit is already gone, the text EndModal saved stays.
    m_strText = m_edit.m_hWnd ? m_edit.GetWindowText() : m_strText;
    m_edit.Detach();
    m_prompt.Detach();
    m_btnCancel.Detach();
    m_btnOK.Detach();
    if (m_hWnd)
        DestroyWindow();
    if (quit)
        ::PostQuitMessage(static_cast<int>(msg.wParam));
    return m_nResult;
}

void CTextEntryDlg::EndModal(int result) {
    m_strText = m_edit.GetWindowText();
    m_nResult = result;
    m_bEndModal = true;
    // The pump may be waiting for a message; this empty one wakes it so that the loop sees
    // m_bEndModal.
    PostMessage(WM_NULL);
}

void CTextEntryDlg::OnOK() {
    // Enter reaches here even while OK is disabled: a blank text is never accepted.
    CString text = m_edit.GetWindowText();
    // Trimming works on a local copy for the test: "  " is refused, while " ab " is accepted and
    // returned with its spaces.
    text.Trim();
    if (text.IsEmpty()) {
        ::MessageBeep(MB_OK);
        m_edit.SetFocus();
        return;
    }
    EndModal(1);
}

void CTextEntryDlg::OnCancel() {
    EndModal(2);
}

void CTextEntryDlg::OnClose() {
    OnCancel();
}

void CTextEntryDlg::OnChangeEdit() {
    CString text = m_edit.GetWindowText();
    text.Trim();
    // Run at each change of the edit, so OK is greyed as soon as nothing but blanks is left.
    m_btnOK.EnableWindow(!text.IsEmpty());
}

BOOL CTextEntryDlg::OnEraseBkgnd(HDC hdc) {
    RECT box;
    ::GetClipBox(hdc, &box);
    // The window class has no background brush, so the area to repaint is filled here with the
    // system's button colour. TRUE reports the erasing as done.
    CBrush face;
    face.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    ::FillRect(hdc, &box, face);
    return TRUE;
}

BOOL CTextEntryDlg::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // IsDialogMessage gives this plain window Tab movement and turns Enter into IDOK and Esc into
    // IDCANCEL, which the message map sends to OnOK and OnCancel.
    return m_hWnd && ::IsDialogMessageW(m_hWnd, pMsg);
}

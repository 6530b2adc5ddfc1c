#include "framework/dialog.h"

#include "framework/app.h"
#include "framework/ddx.h"

#include <exception>
#include <vector>

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every later message reaches the object through the subclass procedure; this procedure
    // answers FALSE to them, so the dialog's default processing runs where Default() asks.
    if (message != WM_INITDIALOG)
        return FALSE;
    return AttachAtInitDialog(reinterpret_cast<CDialog*>(lParam), hWnd, wParam, lParam);
}

INT_PTR CDialog::AttachAtInitDialog(CDialog* dlg, HWND hWnd, WPARAM wParam, LPARAM lParam) {
    if (!dlg || dlg->m_hWnd || !dlg->Hook(hWnd))
        return FALSE;
    const CurrentMsg current = {WM_INITDIALOG, wParam, lParam};
    dlg->m_pCurrentMsg = &current;
    BOOL setFocus = FALSE;
    try {
        setFocus = dlg->OnInitDialog();
    } catch (const std::exception& e) {
        OutputDebugStringA("Exception in OnInitDialog: ");
        OutputDebugStringA(e.what());
        OutputDebugStringA("\n");
    } catch (...) {
        OutputDebugStringA("Exception in OnInitDialog\n");
    }
    if (FromHandlePermanent(hWnd) == dlg)
        dlg->m_pCurrentMsg = nullptr;
    // A dialog that its modal loop keeps hidden gets no default focus: under Wine, focusing a
    // control of a hidden window activates it. Activation later sets the focus anyway.
    if (dlg->m_bInModalLoop && !dlg->ShowOnModalStart())
        setFocus = FALSE;
    // WM_INITDIALOG's result is the procedure's own result, not DWLP_MSGRESULT.
    return setFocus;
}

HWND CDialog::CreateFromTemplate(HWND owner, bool hidden) {
    HINSTANCE instance = AfxGetInstanceHandle();
    const wchar_t* name = MAKEINTRESOURCEW(m_nIDTemplate);
    if (!hidden)
        return ::CreateDialogParamW(instance, name, owner, DialogProc,
                                    reinterpret_cast<LPARAM>(this));
    // A copy of the template without WS_VISIBLE: only the modal loop decides to show.
    HRSRC resource = ::FindResourceW(instance, name, RT_DIALOG);
    HGLOBAL loaded = resource ? ::LoadResource(instance, resource) : nullptr;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    const DWORD size = resource ? ::SizeofResource(instance, resource) : 0;
    if (!data || size < sizeof(DLGTEMPLATE))
        return nullptr;
    std::vector<DWORD> copy(size / sizeof(DWORD) + 1);
    memcpy(copy.data(), data, size);
    const WORD* words = reinterpret_cast<const WORD*>(copy.data());
    const bool extended = words[0] == 1 && words[1] == 0xFFFF; // DLGTEMPLATEEX
    DWORD& style = copy[extended ? 3 : 0];
    style &= ~static_cast<DWORD>(WS_VISIBLE);
    return ::CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()),
                                        owner, DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd)
        return -1;
    const HWND owner = ModalOwnerFor(m_pParentWnd, this);

    m_bInModalLoop = true;
    m_bEndModal = false;
    m_nModalResult = -1;
    if (!CreateFromTemplate(owner, true)) {
        m_bInModalLoop = false;
        return -1;
    }
    bool ownerDisabled = false;
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        ownerDisabled = true;
    }

    bool quit = false;
    WPARAM quitCode = 0;
    if (!m_bEndModal && m_hWnd && ShowOnModalStart() && !IsWindowVisible())
        ShowWindow(SW_SHOWNORMAL);
    while (!m_bEndModal && m_hWnd) {
        MSG msg;
        if (!AfxPumpMessage(msg)) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
    }
    m_bInModalLoop = false;

    if (ownerDisabled)
        ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        const bool wasActive = ::GetActiveWindow() == m_hWnd;
        if (IsWindowVisible())
            SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        if (wasActive && owner)
            ::SetActiveWindow(owner);
        DestroyWindow();
    }
    if (quit) {
        if (!m_bEndModal)
            m_nModalResult = IDCANCEL;
        ::PostQuitMessage(static_cast<int>(quitCode));
    }
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd)
        return FALSE;
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    if (!CreateFromTemplate(parent ? parent->m_hWnd : nullptr, false) || !m_hWnd)
        return FALSE;
    m_bOwnsWindow = true;
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    if (m_bInModalLoop) {
        m_bEndModal = true;
        if (m_hWnd)
            PostMessage(WM_NULL); // wakes the loop
    } else if (m_hWnd) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    if (!dx.Failed())
        return TRUE;
    dx.ReportFailure();
    return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // Keyboard and mouse input of the dialog and its controls: Tab, Enter, Esc, mnemonics.
    const UINT m = pMsg->message;
    const bool input =
        (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    if (!m_hWnd || !input)
        return FALSE;
    // A dialog shown as a child of another dialog (DS_CONTROL) is one of the frame's controls:
    // the frame's IsDialogMessage moves the focus into and out of it.
    if (GetStyle() & WS_CHILD)
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

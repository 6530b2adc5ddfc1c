/*
 * Runs the system's property-sheet control and ties its windows to the framework's objects. Run
 * copies the pages' descriptions and calls PropertySheetW; while that call makes the windows,
 * PageProc or SheetCallback attaches the sheet, recognised through a thread-local pointer. From
 * then on a page's OnNotify turns the control's questions into handler calls and records IDOK or
 * IDCANCEL in the sheet, which DoModal returns. For a modeless sheet, CheckEnded asks the control
 * for its current page and, when there is none, has the window destroyed.
 */
#include "framework/propsheet.h"

#include "framework/app.h"

#include <exception>

namespace {
// The sheet whose PropertySheetW call runs on this thread: its callback has no data pointer.
thread_local CPropertySheet* t_pCreatingSheet = nullptr;

// Posted to a modeless sheet that the control has ended: the sheet destroys its window.
UINT SheetEndedMessage() {
    // A registered number cannot collide with the control's own messages, which lie in the WM_USER
    // range.
    static const UINT message = ::RegisterWindowMessageW(L"VerbantinePropertySheetEnded");
    return message;
}

CString LoadResourceString(UINT id) {
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource's own text and returns
    // its length. That text need not end in a null, so the length goes to CString too.
    const int length =
        ::LoadStringW(AfxGetInstanceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? CString(text, length) : CString();
}
} // namespace

// ---- CPropertyPage ----

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId), m_psp() {
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.pszTemplate = MAKEINTRESOURCEW(templateId);
}

CPropertySheet* CPropertyPage::GetSheet() const {
    return m_pSheet;
}

void CPropertyPage::SetModified(BOOL bChanged) {
    if (m_hWnd)
        ::SendMessageW(GetParent(), bChanged ? PSM_CHANGED : PSM_UNCHANGED,
                       reinterpret_cast<WPARAM>(m_hWnd), 0);
}

bool CPropertyPage::OnKillActive() {
    return UpdateData(TRUE) != FALSE;
}

bool CPropertyPage::OnApply() {
    OnOK();
    return true;
}

void CPropertyPage::OnReset() {
    OnCancel();
}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // As CDialog's procedure: the object is attached at WM_INITDIALOG, whose lParam is the
    // control's copy of the page's description.
    if (message != WM_INITDIALOG || !lParam)
        return FALSE;
    auto* page =
        reinterpret_cast<CPropertyPage*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
    // The first page is made before the control's PSCB_INITIALIZED: the sheet is attached
    // now, so the page's OnInitDialog can already use it (its wizard buttons, for one).
    if (page && page->m_pSheet)
        page->m_pSheet->AttachWhileCreating(::GetParent(hWnd));
    return AttachAtInitDialog(page, hWnd, wParam, lParam);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // PSN_ codes are negative numbers held as unsigned and count downwards from PSN_FIRST (-200)
    // to PSN_LAST (-299), so PSN_FIRST is the larger one. PSN_APPLY, -202, passes; notifications
    // from the page's own controls go to CDialog.
    if (!header || header->hwndFrom != GetParent() || header->code > PSN_FIRST ||
        header->code < PSN_LAST)
        return CDialog::OnNotify(wParam, lParam, pResult);
    CPropertySheet* sheet = m_pSheet;
    LRESULT result = 0;
    switch (header->code) {
    case PSN_SETACTIVE:
        result = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        result = OnKillActive() ? FALSE : TRUE;
        break;
    case PSN_APPLY: {
        const bool accepted = OnApply();
        // Apply sets IDOK just as OK does; if the user cancels afterwards, PSN_RESET puts IDCANCEL
        // back.
        if (accepted && sheet)
            sheet->m_nResult = IDOK;
        result = accepted ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    }
    case PSN_RESET:
        OnReset();
        if (sheet)
            sheet->m_nResult = IDCANCEL;
        break;
    case PSN_QUERYCANCEL:
        result = OnQueryCancel() ? FALSE : TRUE;
        break;
    case PSN_WIZNEXT:
        result = OnWizardNext() ? 0 : -1;
        break;
    case PSN_WIZBACK:
        result = OnWizardBack() ? 0 : -1;
        break;
    case PSN_WIZFINISH: {
        const bool accepted = OnWizardFinish();
        if (accepted && sheet)
            sheet->m_nResult = IDOK;
        result = accepted ? FALSE : TRUE;
        break;
    }
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // The control reads the answer from the procedure's result; a dialog's caller may read
    // DWLP_MSGRESULT: both say the same.
    if (m_hWnd)
        ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
    *pResult = result;
    return TRUE;
}

// ---- CPropertySheet ----

CPropertySheet::CPropertySheet(const wchar_t* caption, CWnd* parent, UINT selectPage)
    : m_psh(), m_pParentWnd(parent), m_caption(caption ? caption : L"") {
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_DEFAULT;
    m_psh.nStartPage = selectPage;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(static_cast<const wchar_t*>(nullptr), parent, selectPage) {
    m_caption = LoadResourceString(captionId);
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page)
        return;
    // The sheet keeps bare pointers, so a page must live as long as the sheet uses it. m_psp is
    // not copied until Run, so flags set after AddPage still count.
    page->m_pSheet = this;
    m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CALLBACK CPropertySheet::SheetCallback(HWND hWnd, UINT message, LPARAM) {
    if (message != PSCB_INITIALIZED)
        return 0;
    CPropertySheet* sheet = t_pCreatingSheet;
    const bool attached = sheet && sheet->AttachWhileCreating(hWnd);
    t_pCreatingSheet = nullptr;
    if (!attached)
        return 0;
    // An exception must not travel through the frames of the control that called this, so it is
    // written to the debugger and creation goes on.
    try {
        sheet->OnInitDialog();
    } catch (const std::exception& e) {
        OutputDebugStringA("Exception in a property sheet's OnInitDialog: ");
        OutputDebugStringA(e.what());
        OutputDebugStringA("\n");
    } catch (...) {
        OutputDebugStringA("Exception in a property sheet's OnInitDialog\n");
    }
    return 0;
}

bool CPropertySheet::AttachWhileCreating(HWND hWnd) {
    // Accepts a window only while this sheet is being created, or if it is the one already
    // attached. When PageProc has hooked the window first, the call from SheetCallback finds
    // m_hWnd equal and returns true without hooking twice.
    if (t_pCreatingSheet != this && m_hWnd != hWnd)
        return false;
    if (m_hWnd)
        return m_hWnd == hWnd;
    return hWnd && Hook(hWnd);
}

INT_PTR CPropertySheet::Run(HWND owner, bool modeless) {
    if (m_hWnd || m_pages.empty())
        return -1;
    m_pageHeaders.clear();
    for (CPropertyPage* page : m_pages) {
        // The copy gets the dialog procedure and the page's address, which PageProc reads back at
        // WM_INITDIALOG; the page's own m_psp stays as it was set.
        PROPSHEETPAGEW psp = page->m_psp;
        psp.dwSize = sizeof(psp);
        psp.hInstance = AfxGetInstanceHandle();
        psp.pfnDlgProc = CPropertyPage::PageProc;
        psp.lParam = reinterpret_cast<LPARAM>(page);
        m_pageHeaders.push_back(psp);
    }
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    if (modeless)
        m_psh.dwFlags |= PSH_MODELESS;
    else
        m_psh.dwFlags &= ~static_cast<DWORD>(PSH_MODELESS);
    m_psh.hwndParent = owner;
    m_psh.hInstance = AfxGetInstanceHandle();
    m_psh.pszCaption = m_caption;
    m_psh.nPages = static_cast<UINT>(m_pageHeaders.size());
    // A start page out of range falls back to the first: with 3 pages, 5 becomes 0 and 2 stays.
    if (m_psh.nStartPage >= m_psh.nPages)
        m_psh.nStartPage = 0;
    m_psh.ppsp = m_pageHeaders.data();
    m_psh.pfnCallback = SheetCallback;

    m_bModeless = modeless;
    m_bStarted = false;
    m_bEnded = false;
    m_nResult = IDCANCEL;
    t_pCreatingSheet = this;
    const INT_PTR result = ::PropertySheetW(&m_psh);
    t_pCreatingSheet = nullptr;
    // For a modeless sheet the call returns once the windows exist. Until then CheckEnded does
    // nothing, as a current page not yet made would look like an end.
    m_bStarted = true;
    return result;
}

INT_PTR CPropertySheet::DoModal() {
    const INT_PTR result = Run(ModalOwnerFor(m_pParentWnd, this), false);
    m_bEnded = true;
    return result < 0 ? -1 : m_nResult;
}

BOOL CPropertySheet::Create(CWnd* parent) {
    if (parent)
        m_pParentWnd = parent;
    const INT_PTR result = Run(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, true);
    // A window to which the object was not attached could not be managed from here, so it is
    // destroyed and Create fails.
    if (result <= 0 || !m_hWnd) {
        if (result > 0)
            ::DestroyWindow(reinterpret_cast<HWND>(result));
        return FALSE;
    }
    m_bOwnsWindow = true;
    // An end during creation went unnoticed because m_bStarted was still false, so it is looked
    // for now.
    CheckEnded();
    return TRUE;
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
    if (m_hWnd)
        SendMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (!m_hWnd) {
        if (index < 0 || index >= GetPageCount())
            return FALSE;
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    return SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(index), 0) != 0;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[static_cast<size_t>(i)] == page)
            return SetActivePage(i);
    }
    return FALSE;
}

int CPropertySheet::GetActiveIndex() const {
    CPropertyPage* page = GetActivePage();
    for (int i = 0; page && i < GetPageCount(); ++i) {
        if (m_pages[static_cast<size_t>(i)] == page)
            return i;
    }
    // Without a window the answer is the page the sheet would start on; with one, -1 says that
    // none of the added pages is current.
    return m_hWnd ? -1 : static_cast<int>(m_psh.nStartPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    if (!m_hWnd)
        return nullptr;
    HWND current = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
    for (CPropertyPage* page : m_pages) {
        // Pages not yet made have a null m_hWnd, so a null current window must match none of them.
        if (current && page->m_hWnd == current)
            return page;
    }
    return nullptr;
}

void CPropertySheet::PressButton(int button) {
    if (m_hWnd)
        SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(button));
}

void CPropertySheet::EndDialog(int) {
    // The control carries out its own Cancel: no WM_COMMAND IDCANCEL reaches the sheet again.
    if (m_hWnd)
        PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
}

void CPropertySheet::CheckEnded() {
    // m_bChecking stops a nested check while the SendMessage below runs through the sheet's own
    // window procedure; m_bEnded lets the end be posted only once per run.
    if (!m_bModeless || !m_bStarted || m_bEnded || m_bChecking || !m_hWnd)
        return;
    m_bChecking = true;
    const bool ended = SendMessage(PSM_GETCURRENTPAGEHWND) == 0;
    m_bChecking = false;
    if (!ended)
        return;
    m_bEnded = true;
    // Not destroyed here: the control is still inside the handling that ended it.
    PostMessage(SheetEndedMessage());
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SheetEndedMessage()) {
        if (m_bEnded && m_hWnd)
            DestroyWindow();
        return 0;
    }
    // The control handles the message first; only afterwards can its current page show that it has
    // ended.
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    // The messages with which the control ends a sheet: its buttons, Esc, the close box.
    switch (message) {
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_CLOSE:
    case PSM_PRESSBUTTON:
        CheckEnded();
        break;
    default:
        break;
    }
    return result;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
    if (!m_hWnd || !m_bModeless)
        return FALSE;
    // Catches an end that came by a message WindowProc does not look at. The window is then
    // destroyed at once and the message reported as handled.
    CheckEnded();
    if (m_bEnded) {
        DestroyWindow();
        return TRUE;
    }
    const UINT m = pMsg->message;
    const bool input =
        (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    if (!input)
        return FALSE;
    // PSM_ISDIALOGMESSAGE dispatches the messages it accepts, so a nonzero answer is passed on as
    // TRUE; otherwise the message loop would dispatch them a second time.
    return SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)) != 0;
}

/*
 * Shows an HTML text in the browser control or in the fallback view, and sends the links of both
 * through FollowLink. ShowHtml loads the text at once if it can, otherwise leaves it in m_pending
 * for the timer and the document event to retry, and falls back when there is no browser or the
 * tries run out. While m_fallback exists, later pages go to a new fallback view and the browser is
 * not asked again. Each ShowHtml call first drops a waiting page, so an older text cannot replace
 * a newer one.
 */
#include "config/html_window/html_window.h"

#include "config/html_window/link_action.h"
#include "kits/hyperlink.h"

namespace {

constexpr UINT_PTR kLoadTimer = 1;
constexpr UINT kFallbackId = 1;
constexpr wchar_t kClassName[] = L"VbHtmlWnd";

// Redrawn on every size change; no cursor, background brush or icon.
bool RegisterHtmlClass() {
    // The static local registers the class once per process; a failed registration is remembered
    // too and not tried again.
    static const ATOM atom = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc);
    }();
    return atom != 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CMyHtmlWnd, CWnd)
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CMyHtmlWnd::CMyHtmlWnd()
    : m_pCommands(m_commands), m_commands{{L"ok", IDOK}, {L"close", IDCANCEL}, {nullptr, 0}} {}

CMyHtmlWnd::~CMyHtmlWnd() {
    // OnDestroy may have released the browser already; the second call then finds null pointers
    // and does nothing.
    ReleaseBrowser();
}

bool CMyHtmlWnd::Create(const RECT& rect, CWnd* parent) {
    if (!RegisterHtmlClass())
        return false;
    if (!CreateEx(WS_EX_CONTROLPARENT, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                  rect, parent, kWindowId))
        return false;
    // CreateBrowser can stop halfway, so its partial result is cleared. The null m_pBrowser then
    // sends ShowHtml to the fallback view.
    if (!CreateBrowser())
        ReleaseBrowser();
    return true;
}

void CMyHtmlWnd::ShowHtml(const CString& text) {
    m_bPageLoaded = false;
    m_pending.Cancel();
    if (m_hWnd)
        KillTimer(kLoadTimer);
    if (m_fallback) {
        m_fallback.reset();
        ShowFallback(text);
        return;
    }
    if (m_pBrowser && SUCCEEDED(LoadHtml(text))) {
        m_bPageLoaded = true;
        return;
    }
    if (!m_pBrowser) {
        ShowFallback(text);
        return;
    }
    // The blank page is not there yet: try again when it is complete, or a little later.
    m_pending.Start(text, kLoadTries);
    // Twenty tries 100 ms apart give up after about two seconds. A document event also calls
    // TryPendingLoad and uses up a try if the load fails.
    SetTimer(kLoadTimer, kLoadRetryMs);
}

void CMyHtmlWnd::TryPendingLoad() {
    switch (m_pending.Try([this](const CString& page) { return LoadHtml(page); })) {
    case PageLoadRetry::Outcome::Loaded:
        m_bPageLoaded = true;
        KillTimer(kLoadTimer);
        break;
    case PageLoadRetry::Outcome::GaveUp:
        // The control never gave a document: the page is shown without it.
        KillTimer(kLoadTimer);
        // After GaveUp the text is still held by m_pending; TakeText hands it over and empties it.
        ShowFallback(m_pending.TakeText());
        break;
    case PageLoadRetry::Outcome::Idle:
    case PageLoadRetry::Outcome::Waiting:
        break;
    }
}

void CMyHtmlWnd::ShowFallback(const CString& text) {
    if (m_wndBrowser.m_hWnd)
        m_wndBrowser.ShowWindow(SW_HIDE);
    RECT rc;
    GetClientRect(&rc);
    auto view = std::make_unique<CHtmlFallbackView>();
    // The result of FollowLink is dropped here, so a "res:" link, which is left to the browser
    // control, does nothing in this view.
    if (!view->Create(rc, this, kFallbackId, text, [this](const CString& url) { FollowLink(url); }))
        return;
    m_fallback = std::move(view);
    HWND focus = ::GetFocus();
    // The focus is taken only if no visible control outside this window would lose it; a focused
    // child of the browser window hidden above counts as free.
    if (!focus || focus == m_hWnd || ::IsChild(m_hWnd, focus) || !::IsWindowVisible(focus))
        m_fallback->FocusFirstLink();
}

// App commands and shell links return false because they are handled here and the control must
// stay on its page.
bool CMyHtmlWnd::FollowLink(const CString& url) {
    switch (ClassifyLink(url)) {
    case LinkAction::AppCommand:
        OnAppCommand(AppCommandName(url));
        return false;
    case LinkAction::InControl:
        return true;
    case LinkAction::Shell:
        ShellOpenLink(nullptr, url);
        return false;
    case LinkAction::Refuse:
        break;
    }
    return false;
}

void CMyHtmlWnd::OnAppCommand(const CString& name) {
    for (const AppCommand* entry = m_pCommands; entry->name; ++entry) {
        // There is no break, so entries with equal names each post their command; "app:OK" posts
        // IDOK with the default table. Posting lets the browser or label callback return before
        // the parent reacts, perhaps by closing.
        if (_wcsicmp(entry->name, name) == 0)
            ::PostMessageW(GetParent(), WM_COMMAND, entry->commandId, 0);
    }
}

void CMyHtmlWnd::OnBeforeNavigate2(const CString& url, bool& cancel) {
    // The first navigation is the blank page that CreateBrowser asks for; FollowLink would refuse
    // it, and no document would appear to load into.
    if (m_bFirstNavigation) {
        m_bFirstNavigation = false;
        cancel = false;
        return;
    }
    cancel = !FollowLink(url);
}

BOOL CMyHtmlWnd::PreTranslateMessage(MSG* pMsg) {
    switch (pMsg->message) {
    case WM_CONTEXTMENU:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        if (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))
            return TRUE; // no context menu in the page
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // The browser's own keys (Tab between links, Enter on one); Esc stays with the dialog.
        if (m_pBrowser && pMsg->wParam != VK_ESCAPE && ::IsChild(m_wndBrowser.m_hWnd, pMsg->hwnd)) {
            IOleInPlaceActiveObject* active = nullptr;
            if (SUCCEEDED(m_pBrowser->QueryInterface(IID_IOleInPlaceActiveObject,
                                                     reinterpret_cast<void**>(&active))) &&
                active) {
                HRESULT hr = active->TranslateAccelerator(pMsg);
                active->Release();
                // Only S_OK means that the control used the key; otherwise the message goes on to
                // the normal handling.
                if (hr == S_OK)
                    return TRUE;
            }
        }
        break;
    default:
        break;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CMyHtmlWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_pBrowser && m_wndBrowser.m_hWnd) {
        m_wndBrowser.MoveWindow(0, 0, cx, cy, TRUE);
        IOleInPlaceObject* inPlace = nullptr;
        if (m_pOleObject && SUCCEEDED(m_pOleObject->QueryInterface(
                                IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
            // Moving the host window does not resize the control inside it, so it gets its new
            // rectangle separately, in the host's client coordinates.
            RECT rc = {0, 0, cx, cy};
            inPlace->SetObjectRects(&rc, &rc);
            inPlace->Release();
        }
    }
    if (m_fallback)
        m_fallback->MoveWindow(0, 0, cx, cy, TRUE);
}

void CMyHtmlWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kLoadTimer)
        TryPendingLoad();
    else
        CWnd::OnTimer(nIDEvent);
}

void CMyHtmlWnd::OnSetFocus(CWnd*) {
    if (m_fallback)
        m_fallback->FocusFirstLink();
    else if (m_wndBrowser.m_hWnd && m_pBrowser)
        m_wndBrowser.SetFocus();
}

void CMyHtmlWnd::OnDestroy() {
    // The timer and the waiting page go first, so no retry can reach a released browser.
    KillTimer(kLoadTimer);
    m_pending.Cancel();
    ReleaseBrowser();
    CWnd::OnDestroy();
}

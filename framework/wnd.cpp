/*
 * Ties window objects to Win32 windows and routes their messages. Hook puts StaticWindowProc in
 * place of a window's procedure and records the object and the replaced procedure in the window
 * table. A message is then looked up there and normally passes through WindowProc to OnWndMsg,
 * which searches the message maps. What no handler takes goes to the replaced procedure through
 * DefWindowProc; a handler can ask for the same with Default, which reads m_pCurrentMsg.
 * WM_NCDESTROY ends the tie. Attach, by contrast, only stores a handle and routes nothing.
 */
#include "framework/wnd.h"

#include "framework/app.h"
#include "framework/window_table.h"

#include <exception>

namespace {
constexpr wchar_t kDefaultClass[] = L"VbWnd";

// The object that CreateEx attaches to the next window created on this thread.
thread_local CWnd* t_pCreating = nullptr;

void TraceException(const char* what) {
    OutputDebugStringA("Exception in a message handler: ");
    OutputDebugStringA(what ? what : "unknown");
    OutputDebugStringA("\n");
}

// The static initializer runs once, so a failed registration is remembered and not tried again.
bool RegisterDefaultClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kDefaultClass;
        return ::RegisterClassExW(&wc);
    }();
    return atom != 0;
}
} // namespace

// Searches the given map first and then its bases, and the first match wins, so a derived class's
// entry hides a base entry for the same message. Within one map the order of entries decides in
// the same way.
const MsgEntry* FindMsgEntry(const MsgMap* map, UINT message, WPARAM wParam, LPARAM lParam) {
    UINT code = 0;
    UINT_PTR id = 0;
    if (message == WM_COMMAND) {
        code = HIWORD(wParam);
        id = LOWORD(wParam);
        // For example, wParam 0x00010064 with lParam 0 is id 100 with code 1, and is matched as
        // code 0, like a menu choice. With a control's handle in lParam, code 1 stays a
        // notification code.
        if (code == 1 && lParam == 0) // an accelerator counts as a command
            code = 0;
    } else if (message == WM_NOTIFY) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header)
            return nullptr;
        code = header->code;
        id = header->idFrom;
    }
    for (; map; map = map->base ? map->base() : nullptr) {
        for (const MsgEntry* e = map->entries; e->kind != MsgKind::End; ++e) {
            switch (e->kind) {
            case MsgKind::Message:
                if (message >= e->first && message <= e->last)
                    return e;
                break;
            case MsgKind::Registered:
                // An id of 0 means no registered message; without this test such an entry would
                // catch message 0, WM_NULL.
                if (*e->registered != 0 && message == *e->registered)
                    return e;
                break;
            case MsgKind::Command:
                if (message == WM_COMMAND && code == e->code && id >= e->first && id <= e->last)
                    return e;
                break;
            case MsgKind::Notify:
                if (message == WM_NOTIFY && code == e->code && id >= e->first && id <= e->last)
                    return e;
                break;
            case MsgKind::End:
                break;
            }
        }
    }
    return nullptr;
}

// The root of the chain: no entries and no base, so a search that gets here ends without a match.
const MsgMap* CWnd::GetThisMessageMap() {
    static const MsgEntry entries[] = {{MsgKind::End, 0, 0, 0, nullptr, nullptr}};
    static const MsgMap map = {nullptr, entries};
    return &map;
}

// Unhooks before destroying, because the derived part of the object is already gone and the
// window's last messages must not reach it. A window that was only attached or subclassed is left
// alive.
CWnd::~CWnd() {
    if (!m_hWnd)
        return;
    m_pCurrentMsg = nullptr;
    if (m_bSubclassed)
        Unhook();
    if (m_bOwnsWindow)
        ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU idOrMenu,
                    LPVOID param) {
    // An object serves one window at a time; it must be detached or its window destroyed before it
    // can create another.
    if (m_hWnd)
        return FALSE;
    if (!className) {
        if (!RegisterDefaultClass())
            return FALSE;
        className = kDefaultClass;
    }
    // The hook attaches the object before the window's first message.
    t_pCreating = this;
    // The hook is limited to this thread, matching the thread-local t_pCreating that it reads.
    HHOOK hook = ::SetWindowsHookExW(WH_CBT, CbtHook, nullptr, ::GetCurrentThreadId());
    HWND hWnd = ::CreateWindowExW(exStyle, className, windowName, style, x, y, width, height,
                                  parent, idOrMenu, ::GetModuleHandleW(nullptr), param);
    if (hook)
        ::UnhookWindowsHookEx(hook);
    // CbtHook clears this itself once it runs; this covers a creation that failed earlier, which
    // would otherwise leave the object waiting for some unrelated window.
    t_pCreating = nullptr;
    if (!hWnd)
        return FALSE;
    // Normally the hook has attached the object by now. If not, it is attached here, too late for
    // the creation messages, and a second failure destroys the window.
    if (!m_bSubclassed && !Hook(hWnd)) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    m_bOwnsWindow = true;
    return TRUE;
}

// Turns the rectangle's edges into a position and size: left 10, right 110 gives x 10 and width
// 100. The id travels in the menu parameter, as Win32 expects for child windows.
BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

// Takes the pending object out of t_pCreating before hooking, so windows created while this one is
// being made, such as its children, are not tied to the same object.
LRESULT CALLBACK CWnd::CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && t_pCreating) {
        CWnd* wnd = t_pCreating;
        t_pCreating = nullptr;
        wnd->Hook(reinterpret_cast<HWND>(wParam));
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The window is neither hooked nor owned nor entered in the table, so FromHandlePermanent does not
// find this object by its handle.
BOOL CWnd::Attach(HWND hWnd) {
    if (m_hWnd || !hWnd)
        return FALSE;
    m_hWnd = hWnd;
    return TRUE;
}

// Unhook needs m_hWnd, so it runs before the handle is cleared. The window stays alive and is the
// caller's to destroy.
HWND CWnd::Detach() {
    if (m_bSubclassed)
        Unhook();
    m_bOwnsWindow = false;
    HWND hWnd = m_hWnd;
    m_hWnd = nullptr;
    return hWnd;
}

// Fails when the window already has an object. On success m_hWnd, m_bSubclassed and m_pfnSuper are
// set together; a failed swap below clears them again.
bool CWnd::Hook(HWND hWnd) {
    const WindowAttachment existing = FindWindowAttachment(hWnd);
    if (existing.wnd)
        return false;
    if (existing.super) {
        // Detached earlier under another procedure: ours is still in the chain.
        m_pfnSuper = existing.super;
        m_hWnd = hWnd;
        m_bSubclassed = true;
        SetAttachedObject(hWnd, this);
        return true;
    }
    const auto super = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
    if (!super)
        return false;
    m_pfnSuper = super;
    m_hWnd = hWnd;
    m_bSubclassed = true;
    // The entry must exist before the procedure is swapped: StaticWindowProc sends messages for an
    // unlisted window to DefWindowProcW, bypassing super.
    AddWindowAttachment(hWnd, WindowAttachment{this, super});
    ::SetLastError(0);
    // The call returns the previous value, so 0 alone does not prove failure; the error code,
    // cleared beforehand, decides.
    if (!::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StaticWindowProc)) &&
        ::GetLastError() != 0) {
        RemoveWindowAttachment(hWnd);
        m_pfnSuper = nullptr;
        m_hWnd = nullptr;
        m_bSubclassed = false;
        return false;
    }
    return true;
}

void CWnd::Unhook() {
    if (m_bSubclassed && m_hWnd) {
        // The old procedure is put back only while ours is on top. Otherwise doing so would cut
        // the later procedure out of the chain, so the table entry stays and keeps super for
        // forwarding.
        if (::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) ==
            reinterpret_cast<LONG_PTR>(StaticWindowProc)) {
            ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
            RemoveWindowAttachment(m_hWnd);
        } else {
            // Another procedure took over after ours and calls it: ours passes messages on.
            SetAttachedObject(m_hWnd, nullptr);
        }
    }
    m_bSubclassed = false;
    m_pfnSuper = nullptr;
}

// Refuses if this object has a window already, the handle is not a window, or another object is
// attached. The window is not owned, so the destructor only unhooks it.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (m_hWnd || !::IsWindow(hWnd) || FromHandlePermanent(hWnd))
        return FALSE;
    return Hook(hWnd);
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent)
        return FALSE;
    HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    return Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return hWnd ? FindWindowAttachment(hWnd).wnd : nullptr;
}

// Offers the message to the objects from its target window upward until one returns TRUE.
// GetParent also yields the owner of a popup, so the walk can leave a dialog for its owner. A
// thread message with no window returns FALSE at once.
BOOL CWnd::WalkPreTranslateTree(MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        if (CWnd* wnd = FromHandlePermanent(hWnd)) {
            if (wnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
    }
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CALLBACK CWnd::StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const WindowAttachment attachment = FindWindowAttachment(hWnd);
    if (!attachment.super)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    CWnd* wnd = attachment.wnd;
    // Goes straight to the replaced procedure and not through WindowProc, so message map entries
    // do not see it; PostNcDestroy is the place for final cleanup.
    if (message == WM_NCDESTROY) {
        // The last message: detach, then let the object go (PostNcDestroy may delete it).
        const LRESULT result = ::CallWindowProcW(attachment.super, hWnd, message, wParam, lParam);
        if (::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(StaticWindowProc))
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(attachment.super));
        RemoveWindowAttachment(hWnd);
        // The object was detached earlier while another procedure sat above ours, so there is
        // nothing more to reset.
        if (!wnd)
            return result;
        wnd->m_hWnd = nullptr;
        wnd->m_bSubclassed = false;
        wnd->m_pfnSuper = nullptr;
        wnd->m_bOwnsWindow = false;
        wnd->m_pCurrentMsg = nullptr;
        // Must come before PostNcDestroy, after which wnd may point to a deleted object.
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == wnd)
            app->m_pMainWnd = nullptr;
        // Exceptions are traced and stopped here, so that they do not unwind through the system
        // code that called this procedure.
        try {
            wnd->PostNcDestroy();
        } catch (const std::exception& e) {
            TraceException(e.what());
        } catch (...) {
            TraceException(nullptr);
        }
        return result;
    }

    if (!wnd)
        return ::CallWindowProcW(attachment.super, hWnd, message, wParam, lParam);
    const CurrentMsg current = {message, wParam, lParam};
    // Messages nest: if a handler for WM_SIZE sends WM_SETTEXT to its own window, the inner call
    // saves the WM_SIZE record and puts it back, so a later Default in the outer handler still
    // forwards WM_SIZE. The records live on the stack, so the pointer is valid only during the
    // call.
    const CurrentMsg* previous = wnd->m_pCurrentMsg;
    wnd->m_pCurrentMsg = &current;
    LRESULT result = 0;
    try {
        // A child's notification goes to the child's own object first.
        CWnd* child = nullptr;
        if (message == WM_NOTIFY && lParam)
            child = FromHandlePermanent(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom);
        // When the child returns TRUE, its result is the answer and the parent's WindowProc does
        // not run.
        if (!child || child == wnd ||
            !child->OnChildNotify(reinterpret_cast<NMHDR*>(lParam), &result))
            result = wnd->WindowProc(message, wParam, lParam);
    } catch (const std::exception& e) {
        TraceException(e.what());
        result = 0;
    } catch (...) {
        TraceException(nullptr);
        result = 0;
    }
    // The handler may have destroyed the window (and with it, perhaps, the object).
    if (FromHandlePermanent(hWnd) == wnd)
        wnd->m_pCurrentMsg = previous;
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

// Returns FALSE when nothing handled the message, and WindowProc then falls back to DefWindowProc.
// A handled command yields 0.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (!OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    const MsgEntry* entry = FindMsgEntry(GetMessageMap(), message, wParam, lParam);
    if (!entry)
        return FALSE;
    *pResult = entry->call(this, message, wParam, lParam);
    return TRUE;
}

// The handler's return value is dropped; only whether an entry matched is reported.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const MsgEntry* entry = FindMsgEntry(GetMessageMap(), WM_COMMAND, wParam, lParam);
    if (!entry)
        return FALSE;
    entry->call(this, WM_COMMAND, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const MsgEntry* entry = FindMsgEntry(GetMessageMap(), WM_NOTIFY, wParam, lParam);
    if (!entry)
        return FALSE;
    *pResult = entry->call(this, WM_NOTIFY, wParam, lParam);
    return TRUE;
}

// Forwards the message as it arrived, so changed arguments passed to a base handler have no
// effect. Outside a message, or once the window is gone, it returns 0.
LRESULT CWnd::Default() {
    if (!m_pCurrentMsg || !m_hWnd)
        return 0;
    return DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

// A hooked window continues with the procedure ours replaced; one that is only attached gets the
// system default.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_bSubclassed && m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// This and the handlers below ignore their parameters and forward the current message, so an
// override that calls its base version keeps the default behavior.
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnSizing(UINT, LPRECT) {
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
void CWnd::OnChangeCbChain(HWND, HWND) {
    Default();
}
void CWnd::OnDrawClipboard() {
    Default();
}
void CWnd::OnClipboardUpdate() {
    Default();
}
BOOL CWnd::OnQueryEndSession() {
    return static_cast<BOOL>(Default());
}
void CWnd::OnEndSession(BOOL) {
    Default();
}
BOOL CWnd::OnEraseBkgnd(HDC) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnHotKey(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
// The brush chosen by default processing comes back as an LRESULT and is only cast here.
HBRUSH CWnd::OnCtlColor(HDC, CWnd*, UINT) {
    return reinterpret_cast<HBRUSH>(Default());
}

// One extra character leaves room for the zero: a title of 3 needs a buffer of 4. The count
// actually copied sets the final length, and a failure gives an empty string.
void CWnd::GetWindowText(CString& text) const {
    const int length = ::GetWindowTextLengthW(m_hWnd);
    wchar_t* buffer = text.GetBuffer(length + 1);
    const int copied = ::GetWindowTextW(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer(copied > 0 ? copied : 0);
}

CString CWnd::GetWindowText() const {
    CString text;
    GetWindowText(text);
    return text;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    // A subclassed object is detached at WM_NCDESTROY (and may be gone after it).
    const bool routed = m_bSubclassed;
    HWND hWnd = m_hWnd;
    const BOOL destroyed = ::DestroyWindow(hWnd);
    // Only an unhooked object is touched here; StaticWindowProc has already cleared a hooked one.
    if (destroyed && !routed)
        m_hWnd = nullptr;
    return destroyed;
}

// Removes first and then adds, so a bit in both masks ends up set: style 5, remove 1, add 2 gives
// 6. FALSE means that nothing changed.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    const DWORD style = GetStyle();
    const DWORD newStyle = (style & ~remove) | add;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(newStyle));
    // Some style changes show only after SetWindowPos is called with SWP_FRAMECHANGED, which
    // callers pass in flags; 0 skips the call.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

// Works like ModifyStyle, on the extended style.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    const DWORD style = GetExStyle();
    const DWORD newStyle = (style & ~remove) | add;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(newStyle));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

// Yields the object already hooked to the window, or else m_temp wrapped around the handle. In the
// second case the pointer is good only while this CTempWnd lives. A null handle leaves m_pWnd
// null.
CTempWnd::CTempWnd(HWND hWnd) : m_pWnd(nullptr) {
    if (!hWnd)
        return;
    m_pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!m_pWnd) {
        m_temp.Attach(hWnd);
        m_pWnd = &m_temp;
    }
}

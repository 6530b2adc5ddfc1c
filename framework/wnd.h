// CWnd: an HWND with thin inline operations, creation, subclassing and message dispatch.
//
// An object is attached to its window by the framework's window procedure, which replaces the
// window's own and finds the object in the process's table of attached windows (window_table.h).
// Every message of an attached window passes the exception barrier of that procedure, then
// WindowProc, which dispatches through the message maps (the most derived table first) and passes
// what no entry takes to the window's own procedure. A window the object created (CreateEx,
// CDialog::Create) is destroyed with the object; a window it only subclassed is left alone.
#pragma once

#include "framework/cstring.h"
#include "framework/msgmap.h"
#include "framework/msgbox.h"

// A point, as handlers of mouse messages receive it.
struct CPoint : POINT {
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT pt) : POINT(pt) {}
    // The coordinates packed in a mouse message's lParam (signed).
    explicit CPoint(LPARAM lParam)
        : POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))} {}
};

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // ---- Creation and attachment ----

    // Creates a window and attaches this object before the window's first message. A null
    // class name is the framework's default window class. The object owns the window.
    BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style,
                  int x, int y, int width, int height, HWND parent, HMENU idOrMenu,
                  LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);

    // Wraps an HWND without routing its messages (for non-owning wrappers).
    BOOL Attach(HWND hWnd);
    HWND Detach();

    // Routes the messages of an existing window through this object (which does not own it).
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // The object whose messages an HWND routes to, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Gives the windows from pMsg->hwnd up through its parents their PreTranslateMessage,
    // stopping at the first that returns TRUE.
    static BOOL WalkPreTranslateTree(MSG* pMsg);

    // ---- Message handling ----

    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // The map of this class; DECLARE_MESSAGE_MAP overrides it.
    static const MsgMap* GetThisMessageMap();
    virtual const MsgMap* GetMessageMap() const { return GetThisMessageMap(); }

    // Dispatches one message of this window; the escape hatch for messages no entry covers.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Looks the message up in the maps; false when no entry took it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // WM_COMMAND through the maps; TRUE when an entry took it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY through the maps; TRUE when an entry took it, *pResult is the result.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The default processing of the message being handled now.
    LRESULT Default();
    // The default processing of any message (the window's original procedure).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the window's last message (WM_NCDESTROY), when the object is detached.
    virtual void PostNcDestroy() {}
    // A notification of this window's to its parent, offered here before the parent handles it
    // (when the parent is a framework window); true when taken, with the parent's answer.
    virtual bool OnChildNotify(NMHDR*, LRESULT*) { return false; }

    // Handlers of the ON_WM_... entries; each passes the message to the default processing.
    virtual void OnDestroy();
    virtual void OnClose();
    virtual void OnPaint();
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnSizing(UINT fwSide, LPRECT pRect);
    virtual void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnContextMenu(CWnd* pWnd, CPoint point);
    virtual void OnChangeCbChain(HWND hWndRemove, HWND hWndAfter);
    virtual void OnDrawClipboard();
    virtual void OnClipboardUpdate();
    virtual BOOL OnQueryEndSession();
    virtual void OnEndSession(BOOL bEnding);
    virtual BOOL OnEraseBkgnd(HDC hdc);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnHotKey(UINT nHotKeyId, UINT nKey1, UINT nKey2);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    virtual HBRUSH OnCtlColor(HDC hdc, CWnd* pWnd, UINT nCtlColor);

    // ---- Thin operations ----

    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    HWND GetParent() const { return ::GetParent(m_hWnd); }
    void SetWindowText(const wchar_t* text) { ::SetWindowTextW(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void MoveWindow(int x, int y, int width, int height, BOOL bRepaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, width, height, bRepaint);
    }
    void MoveWindow(const RECT& rect, BOOL bRepaint = TRUE) {
        ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     bRepaint);
    }
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
        return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
    }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const {
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
    }
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const {
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
    }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    BOOL RedrawWindow(const RECT* rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
        return ::RedrawWindow(m_hWnd, rect, region, flags);
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
    }
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const {
        placement->length = sizeof(WINDOWPLACEMENT);
        return ::GetWindowPlacement(m_hWnd, placement);
    }
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement) {
        return ::SetWindowPlacement(m_hWnd, placement);
    }
    HICON SetIcon(HICON icon, BOOL bBigIcon) {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                                                   reinterpret_cast<LPARAM>(icon)));
    }
    void SetFont(HFONT font, BOOL bRedraw = TRUE) {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), bRedraw);
    }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    // Destroys the window (the object stays).
    BOOL DestroyWindow();
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const {
        return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
    }
    // Removes, then adds style bits; with flags, SetWindowPos makes the frame follow.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    // A message box through VbMessageBox, owned by this window.
    int MessageBox(const wchar_t* text, const wchar_t* caption = nullptr, UINT type = MB_OK) {
        return VbMessageBox(m_hWnd, text, caption, type);
    }

protected:
    // How this object is joined to m_hWnd.
    bool m_bSubclassed = false; // the framework's window procedure installed
    bool m_bOwnsWindow = false; // created by this object: destroyed with it

    // Installs the subclass procedure; every message then reaches WindowProc.
    bool Hook(HWND hWnd);

private:
    struct CurrentMsg {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    static LRESULT CALLBACK StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    void Unhook();

    const CurrentMsg* m_pCurrentMsg = nullptr;
    WNDPROC m_pfnSuper = nullptr; // the window's procedure before ours

    friend class CDialog;
};

// A CWnd* for any HWND while a handler runs: the attached object, or a temporary wrapper.
class CTempWnd {
public:
    explicit CTempWnd(HWND hWnd);
    CTempWnd(const CTempWnd&) = delete;
    CTempWnd& operator=(const CTempWnd&) = delete;
    CWnd* Get() const { return m_pWnd; }

private:
    CWnd m_temp;
    CWnd* m_pWnd;
};

// Message maps: a static table of typed entries per class, chained to the base class's table.
//
// Each ON_... entry carries a captureless adapter that casts the window to the class of the
// map and calls the handler with cracked, typed arguments; a handler with the wrong signature
// fails to compile at its entry. WM_COMMAND entries match the control id range and the
// notification code (a command without a control and code 1, an accelerator, counts as code 0);
// WM_NOTIFY entries match idFrom and code; all other entries match the message alone.
#pragma once

#include "framework/base.h"

// Builds one static table per class that sends window messages to member functions with typed
// arguments. BEGIN_MESSAGE_MAP opens the function that owns the table, the ON_ macros add entries,
// and END_MESSAGE_MAP closes the table and links it to the base class's. The entry macros rest on
// VB_MSG_ENTRY and need the ThisClass alias, so they compile only between those two. At run time
// the virtual GetMessageMap gives the most derived table, FindMsgEntry searches from there, and
// the entry's call pointer runs the handler.
class CWnd;

// The kind decides how the other fields of an entry are read. The macros fill the fields that a
// kind does not use with 0 or null.
enum class MsgKind : unsigned char {
    End,        // closes a table
    // An entry for one message holds the same id in first and last; ON_WM_CTLCOLOR uses a real
    // range.
    Message,    // message in [first, last]
    // Registered ids are known only at run time, so the entry holds the variable's address instead
    // of a number.
    Registered, // message equal to *registered
    Command,    // WM_COMMAND, notification code, control id in [first, last]
    Notify,     // WM_NOTIFY, code, idFrom in [first, last]
};

using MsgAdapter = LRESULT (*)(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);

// The macros fill this aggregate by position. code, first and last have the same type, so swapping
// them here without changing VB_MSG_ENTRY would still compile and match the wrong messages.
struct MsgEntry {
    MsgKind kind;
    // Used by Command and Notify entries. Common control codes are negative numbers seen as
    // unsigned, hence the cast to UINT in VB_MSG_ENTRY.
    UINT code;
    // Both ends of the range are inclusive: message ids for Message, control ids for Command and
    // Notify.
    UINT first;
    UINT last;
    // Set for Registered entries only. The table lives as long as the program, so the variable
    // must too.
    const UINT* registered;
    // Null in the End entry, which must never be called. The adapter casts wnd to the map's class
    // without a check, so an entry may only be called with a window whose own chain it came from.
    MsgAdapter call;
};

struct MsgMap {
    // A function instead of a table pointer: the base table is built when first asked for, so the
    // order in which source files are initialised does not matter.
    const MsgMap* (*base)(); // null for the root of the chain
    // No length is stored; the End entry alone marks where the table stops.
    const MsgEntry* entries;
};

// Finds the entry for a message in a chain of tables, the most derived table first.
const MsgEntry* FindMsgEntry(const MsgMap* map, UINT message, WPARAM wParam, LPARAM lParam);

#define DECLARE_MESSAGE_MAP()                                                                      \
public:                                                                                            \
    static const MsgMap* GetThisMessageMap();                                                      \
    const MsgMap* GetMessageMap() const override;                                                  \
                                                                                                   \
protected:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const MsgMap* theClass::GetMessageMap() const {                                                \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const MsgMap* theClass::GetThisMessageMap() {                                                  \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static const MsgEntry s_entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { MsgKind::End, 0, 0, 0, nullptr, nullptr }                                                    \
    }                                                                                              \
    ;                                                                                              \
    static const MsgMap s_map = {&TheBaseClass::GetThisMessageMap, s_entries};                     \
    return &s_map;                                                                                 \
    }

// Internal: an entry whose adapter runs `body` with `self` as the class of the map.
#define VB_MSG_ENTRY(kind, code, first, last, reg, body)                                           \
    {kind,                                                                                         \
     static_cast<UINT>(code),                                                                      \
     static_cast<UINT>(first),                                                                     \
     static_cast<UINT>(last),                                                                      \
     reg,                                                                                          \
     [](CWnd* vbWnd, UINT vbMessage, WPARAM wParam, LPARAM lParam) -> LRESULT {                    \
         (void)vbMessage;                                                                          \
         (void)wParam;                                                                             \
         (void)lParam;                                                                             \
         ThisClass* self = static_cast<ThisClass*>(vbWnd);                                         \
         body                                                                                      \
     }},

// Internal: `pmf` is &ThisClass::fn converted to the exact handler type `type`.
#define VB_HANDLER(type, fn)                                                                       \
    using VbHandler = type;                                                                        \
    VbHandler pmf = &ThisClass::fn;

// ---- WM_COMMAND and WM_NOTIFY ----

// void fn(); menu items, accelerators and BN_CLICKED (code 0).
#define ON_COMMAND(id, fn) ON_CONTROL(0, id, fn)
// void fn(UINT id) for commands first..last.
#define ON_COMMAND_RANGE(first, last, fn)                                                          \
    VB_MSG_ENTRY(MsgKind::Command, 0, first, last, nullptr,                                        \
                 VB_HANDLER(void (ThisClass::*)(UINT), fn)(self->*pmf)(LOWORD(wParam));            \
                 return 0;)
// void fn() for a notification code of one control.
#define ON_CONTROL(code, id, fn)                                                                   \
    VB_MSG_ENTRY(MsgKind::Command, code, id, id, nullptr,                                          \
                 VB_HANDLER(void (ThisClass::*)(), fn)(self->*pmf)();                              \
                 return 0;)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)

// void fn(NMHDR* pNMHDR, LRESULT* pResult); *pResult starts at 0 and is the message's result.
#define ON_NOTIFY(code, id, fn)                                                                    \
    VB_MSG_ENTRY(MsgKind::Notify, code, id, id, nullptr,                                           \
                 VB_HANDLER(void (ThisClass::*)(NMHDR*, LRESULT*), fn) LRESULT result = 0;         \
                 (self->*pmf)(reinterpret_cast<NMHDR*>(lParam), &result); return result;)
// The same for controls first..last.
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                     \
    VB_MSG_ENTRY(MsgKind::Notify, code, first, last, nullptr,                                      \
                 VB_HANDLER(void (ThisClass::*)(UINT, NMHDR*, LRESULT*), fn) LRESULT result = 0;   \
                 (self->*pmf)(static_cast<UINT>(reinterpret_cast<NMHDR*>(lParam)->idFrom),         \
                              reinterpret_cast<NMHDR*>(lParam), &result);                          \
                 return result;)

// ---- Any message ----

// LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(message, fn)                                                                    \
    VB_MSG_ENTRY(MsgKind::Message, 0, message, message, nullptr,                                   \
                 VB_HANDLER(LRESULT (ThisClass::*)(WPARAM, LPARAM),                                \
                            fn) return (self->*pmf)(wParam, lParam);)
// LRESULT fn(WPARAM, LPARAM) for a message id kept in a UINT variable of static storage
// (filled by RegisterWindowMessage).
#define ON_REGISTERED_MESSAGE(var, fn)                                                             \
    VB_MSG_ENTRY(MsgKind::Registered, 0, 0, 0, &(var),                                             \
                 VB_HANDLER(LRESULT (ThisClass::*)(WPARAM, LPARAM),                                \
                            fn) return (self->*pmf)(wParam, lParam);)

// Internal: an entry for a standard message with a fixed handler name.
#define VB_WM(message, type, fn, call)                                                             \
    VB_MSG_ENTRY(MsgKind::Message, 0, message, message, nullptr, VB_HANDLER(type, fn) call)

#define ON_WM_DESTROY()                                                                            \
    VB_WM(WM_DESTROY, void (ThisClass::*)(), OnDestroy, (self->*pmf)(); return 0;)
#define ON_WM_CLOSE() VB_WM(WM_CLOSE, void (ThisClass::*)(), OnClose, (self->*pmf)(); return 0;)
#define ON_WM_PAINT() VB_WM(WM_PAINT, void (ThisClass::*)(), OnPaint, (self->*pmf)(); return 0;)
#define ON_WM_SIZE()                                                                               \
    VB_WM(WM_SIZE, void (ThisClass::*)(UINT, int, int), OnSize,                                    \
          (self->*pmf)(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),              \
                       static_cast<short>(HIWORD(lParam)));                                        \
          return 0;)
#define ON_WM_SIZING()                                                                             \
    VB_WM(WM_SIZING, void (ThisClass::*)(UINT, LPRECT), OnSizing,                                  \
          (self->*pmf)(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));               \
          return TRUE;)
#define ON_WM_WINDOWPOSCHANGING()                                                                  \
    VB_WM(WM_WINDOWPOSCHANGING, void (ThisClass::*)(WINDOWPOS*), OnWindowPosChanging,              \
          (self->*pmf)(reinterpret_cast<WINDOWPOS*>(lParam));                                      \
          return 0;)
#define ON_WM_TIMER()                                                                              \
    VB_WM(WM_TIMER, void (ThisClass::*)(UINT_PTR), OnTimer,                                        \
          (self->*pmf)(static_cast<UINT_PTR>(wParam));                                             \
          return 0;)
#define ON_WM_ACTIVATE()                                                                           \
    VB_WM(WM_ACTIVATE, void (ThisClass::*)(UINT, CWnd*, BOOL), OnActivate,                         \
          CTempWnd other(reinterpret_cast<HWND>(lParam));                                          \
          (self->*pmf)(LOWORD(wParam), other.Get(), HIWORD(wParam) != 0); return 0;)
#define ON_WM_LBUTTONDOWN()                                                                        \
    VB_WM(WM_LBUTTONDOWN, void (ThisClass::*)(UINT, CPoint), OnLButtonDown,                        \
          (self->*pmf)(static_cast<UINT>(wParam), CPoint(lParam));                                 \
          return 0;)
#define ON_WM_LBUTTONUP()                                                                          \
    VB_WM(WM_LBUTTONUP, void (ThisClass::*)(UINT, CPoint), OnLButtonUp,                            \
          (self->*pmf)(static_cast<UINT>(wParam), CPoint(lParam));                                 \
          return 0;)
#define ON_WM_MOUSEMOVE()                                                                          \
    VB_WM(WM_MOUSEMOVE, void (ThisClass::*)(UINT, CPoint), OnMouseMove,                            \
          (self->*pmf)(static_cast<UINT>(wParam), CPoint(lParam));                                 \
          return 0;)
#define ON_WM_CONTEXTMENU()                                                                        \
    VB_WM(WM_CONTEXTMENU, void (ThisClass::*)(CWnd*, CPoint), OnContextMenu,                       \
          CTempWnd other(reinterpret_cast<HWND>(wParam));                                          \
          (self->*pmf)(other.Get(), CPoint(lParam)); return 0;)
#define ON_WM_SYSCOMMAND()                                                                         \
    VB_WM(WM_SYSCOMMAND, void (ThisClass::*)(UINT, LPARAM), OnSysCommand,                          \
          (self->*pmf)(static_cast<UINT>(wParam), lParam);                                         \
          return 0;)
#define ON_WM_CHANGECBCHAIN()                                                                      \
    VB_WM(WM_CHANGECBCHAIN, void (ThisClass::*)(HWND, HWND), OnChangeCbChain,                      \
          (self->*pmf)(reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));            \
          return 0;)
#define ON_WM_DRAWCLIPBOARD()                                                                      \
    VB_WM(WM_DRAWCLIPBOARD, void (ThisClass::*)(), OnDrawClipboard, (self->*pmf)(); return 0;)
#define ON_WM_CLIPBOARDUPDATE()                                                                    \
    VB_WM(WM_CLIPBOARDUPDATE, void (ThisClass::*)(), OnClipboardUpdate, (self->*pmf)(); return 0;)
#define ON_WM_QUERYENDSESSION()                                                                    \
    VB_WM(WM_QUERYENDSESSION, BOOL (ThisClass::*)(), OnQueryEndSession, return (self->*pmf)();)
#define ON_WM_ENDSESSION()                                                                         \
    VB_WM(WM_ENDSESSION, void (ThisClass::*)(BOOL), OnEndSession, (self->*pmf)(wParam != 0);       \
          return 0;)
#define ON_WM_ERASEBKGND()                                                                         \
    VB_WM(WM_ERASEBKGND, BOOL (ThisClass::*)(HDC), OnEraseBkgnd,                                   \
          return (self->*pmf)(reinterpret_cast<HDC>(wParam));)
#define ON_WM_SETFOCUS()                                                                           \
    VB_WM(WM_SETFOCUS, void (ThisClass::*)(CWnd*), OnSetFocus,                                     \
          CTempWnd other(reinterpret_cast<HWND>(wParam));                                          \
          (self->*pmf)(other.Get()); return 0;)
#define ON_WM_KILLFOCUS()                                                                          \
    VB_WM(WM_KILLFOCUS, void (ThisClass::*)(CWnd*), OnKillFocus,                                   \
          CTempWnd other(reinterpret_cast<HWND>(wParam));                                          \
          (self->*pmf)(other.Get()); return 0;)
#define ON_WM_HOTKEY()                                                                             \
    VB_WM(WM_HOTKEY, void (ThisClass::*)(UINT, UINT, UINT), OnHotKey,                              \
          (self->*pmf)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));                 \
          return 0;)
#define ON_WM_KEYDOWN()                                                                            \
    VB_WM(WM_KEYDOWN, void (ThisClass::*)(UINT, UINT, UINT), OnKeyDown,                            \
          (self->*pmf)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));                 \
          return 0;)
#define ON_WM_SETCURSOR()                                                                          \
    VB_WM(WM_SETCURSOR, BOOL (ThisClass::*)(CWnd*, UINT, UINT), OnSetCursor,                       \
          CTempWnd other(reinterpret_cast<HWND>(wParam));                                          \
          return (self->*pmf)(other.Get(), LOWORD(lParam), HIWORD(lParam));)
// HBRUSH OnCtlColor(HDC, CWnd* control, UINT CTLCOLOR_...) for every WM_CTLCOLOR... message.
#define ON_WM_CTLCOLOR()                                                                           \
    VB_MSG_ENTRY(MsgKind::Message, 0, WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, nullptr,               \
                 VB_HANDLER(HBRUSH (ThisClass::*)(HDC, CWnd*, UINT), OnCtlColor)                   \
                     CTempWnd other(reinterpret_cast<HWND>(lParam));                               \
                 return reinterpret_cast<LRESULT>(                                                 \
                     (self->*pmf)(reinterpret_cast<HDC>(wParam), other.Get(),                      \
                                  static_cast<UINT>(vbMessage - WM_CTLCOLORMSGBOX)));)

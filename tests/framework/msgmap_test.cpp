// Message maps and CWnd: dispatch order, id ranges and codes, typed arguments, Default(), the
// exception barrier and the attachment of objects to windows.
#include "framework/wnd.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
// The codes count up from WM_APP, the range Windows leaves to applications, so they clash neither
// with system messages nor with the private ones of the BUTTON and STATIC controls used below.
constexpr UINT WM_TEST_THROW_STD = WM_APP + 1;
constexpr UINT WM_TEST_THROW_OTHER = WM_APP + 2;
constexpr UINT WM_TEST_BASE_ONLY = WM_APP + 3;
constexpr UINT WM_TEST_BIG_RESULT = WM_APP + 4;
constexpr UINT WM_TEST_NESTED = WM_APP + 5;

// Windows assigns this number at run time, so it cannot be a constexpr like the codes above and
// the map entry has to name the variable.
UINT g_registeredMessage = RegisterWindowMessageW(L"VbFrameworkTestMessage");

// Shared by the handlers of all windows here. The fixture clears it in SetUp; a plain TEST that
// compares it has to clear it first, or entries of an earlier test remain.
std::vector<std::string> g_log;

// Supplies the second table of the search. Command 10 is also in the derived table and 11 is only
// here, so both hiding and falling through to the base can be seen.
class CTestBaseWnd : public CWnd {
protected:
    void OnBase10() { g_log.push_back("base10"); }
    void OnBase11() { g_log.push_back("base11"); }
    LRESULT OnBaseOnly(WPARAM, LPARAM) {
        g_log.push_back("baseOnly");
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestBaseWnd, CWnd)
ON_COMMAND(10, OnBase10)
ON_COMMAND(11, OnBase11)
ON_MESSAGE(WM_TEST_BASE_ONLY, OnBaseOnly)
END_MESSAGE_MAP()

class CTestWnd : public CTestBaseWnd {
public:
    // Read inside OnSetText straight after Default(), so it shows whether that call itself stored
    // the new text.
    CString m_textSeenAfterNested;
    // Tests use this pointer only to compare it. The handle is copied while the handler runs,
    // because a wrapper made for the message need not outlive it.
    CWnd* m_pContextWnd = nullptr;
    HWND m_contextHwnd = nullptr;
    CPoint m_contextPoint;
    // A count and not a flag, so that a second call for the same window would show as 2.
    int m_postNcDestroyCalls = 0;

protected:
    void OnDerived10() { g_log.push_back("derived10"); }
    void OnRange(UINT id) { g_log.push_back("range" + std::to_string(id)); }
    void OnClicked20() { g_log.push_back("clicked20"); }
    void OnSelChange30() { g_log.push_back("selchange30"); }
    void OnChange40() { g_log.push_back("change40"); }
    // The 7 travels through pResult and becomes the result of WM_NOTIFY; being non-zero, it
    // differs from the 0 of a notification that found no handler.
    void OnDblClk50(NMHDR* header, LRESULT* pResult) {
        g_log.push_back("dblclk" + std::to_string(header->idFrom));
        *pResult = 7;
    }
    LRESULT OnRegistered(WPARAM wParam, LPARAM) {
        g_log.push_back("registered" + std::to_string(wParam));
        return 2;
    }
    // One handler throws a std::exception and the next a plain int: a barrier that caught only
    // std::exception would pass the first check and fail the second.
    LRESULT OnThrowStd(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    LRESULT OnThrowOther(WPARAM, LPARAM) { throw 42; }
    LRESULT OnBigResult(WPARAM, LPARAM) {
        // Wider than 32 bits on x86_64: results travel as LRESULT.
        return static_cast<LRESULT>(reinterpret_cast<LONG_PTR>(this));
    }
    LRESULT OnNested(WPARAM, LPARAM) {
        g_log.push_back("nested");
        return 3;
    }
    LRESULT OnSetText(WPARAM, LPARAM) {
        // A nested message in between must not change what Default() processes.
        SendMessage(WM_TEST_NESTED);
        // Default() takes no arguments and depends on what the object holds as its current
        // message. The nested send ran OnNested on this same object, so WM_SETTEXT has to be
        // current again here, or the new text is never stored.
        const LRESULT result = Default();
        GetWindowText(m_textSeenAfterNested);
        return result;
    }
    void OnContextMenu(CWnd* pWnd, CPoint point) override {
        m_pContextWnd = pWnd;
        m_contextHwnd = pWnd ? pWnd->m_hWnd : nullptr;
        m_contextPoint = point;
    }
    // Only counts. The objects are locals or fixture members, so deleting them here would free
    // memory that was never allocated with new.
    void PostNcDestroy() override { ++m_postNcDestroyCalls; }
    DECLARE_MESSAGE_MAP()
};

// The search starts in this table and goes on to the one of CTestBaseWnd, named as the second
// argument. Both ends of the range 100 to 199 belong to it.
BEGIN_MESSAGE_MAP(CTestWnd, CTestBaseWnd)
ON_COMMAND(10, OnDerived10)
ON_COMMAND_RANGE(100, 199, OnRange)
ON_BN_CLICKED(20, OnClicked20)
ON_CBN_SELCHANGE(30, OnSelChange30)
ON_EN_CHANGE(40, OnChange40)
ON_NOTIFY(NM_DBLCLK, 50, OnDblClk50)
ON_REGISTERED_MESSAGE(g_registeredMessage, OnRegistered)
ON_MESSAGE(WM_TEST_THROW_STD, OnThrowStd)
ON_MESSAGE(WM_TEST_THROW_OTHER, OnThrowOther)
ON_MESSAGE(WM_TEST_BIG_RESULT, OnBigResult)
ON_MESSAGE(WM_TEST_NESTED, OnNested)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

class MessageMapTest : public testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        // A control that sends the notifications (any window of another object will do).
        m_control = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD, 0, 0, 10, 10, m_wnd, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_control, nullptr);
    }
    // Also runs after the test that has destroyed the window itself, so DestroyWindow must cope
    // with an object whose m_hWnd is already null.
    void TearDown() override { m_wnd.DestroyWindow(); }

    // Packs the message as Windows does: id in the low word, code in the high word, and the
    // control's handle in lParam or 0 for a menu or accelerator. SendMessage returns after the
    // handler, so the log is complete.
    std::vector<std::string> Command(WORD id, WORD code, bool fromControl) {
        g_log.clear();
        m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(id, code),
                          fromControl ? reinterpret_cast<LPARAM>(m_control) : 0);
        return g_log;
    }

    CTestWnd m_wnd;
    // Created without a control id, so tests put the id they want into the message. As a child of
    // m_wnd it is destroyed along with it.
    HWND m_control = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(MessageMapTest, CommandsMatchIdRangeAndCodeDerivedTableFirst) {
    struct Case {
        WORD id;
        WORD code;
        bool fromControl;
        Log expected;
    };
    // BN_CLICKED is 0 like a menu's code and CBN_SELCHANGE is 1 like an accelerator's, so lParam
    // alone tells them apart: id 30 with code 1 logs selchange30 from a control and nothing
    // without one. Ids 99 and 200 lie just outside the range.
    const Case cases[] = {
        {10, 0, false, {"derived10"}}, // the derived entry hides the base entry
        {11, 0, false, {"base11"}},    // the base table is searched next
        {10, 1, false, {"derived10"}}, // an accelerator is a command
        {10, BN_CLICKED, true, {"derived10"}},
        {10, CBN_SELCHANGE, true, {}}, // code 1 from a control is not an accelerator
        {99, 0, false, {}},
        {100, 0, false, {"range100"}},
        {150, 1, false, {"range150"}},
        {199, 0, false, {"range199"}},
        {200, 0, false, {}},
        {20, BN_CLICKED, true, {"clicked20"}},
        {30, CBN_SELCHANGE, true, {"selchange30"}},
        {30, 1, false, {}}, // an accelerator with the combo's id is no selection
        {30, CBN_SELENDOK, true, {}},
        {40, EN_CHANGE, true, {"change40"}},
        {40, EN_UPDATE, true, {}},
        {40, 0, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Command(c.id, c.code, c.fromControl), c.expected)
            << "id " << c.id << " code " << c.code;
}

TEST_F(MessageMapTest, NotifyMatchesIdAndCodeAndReturnsTheHandlersResult) {
    struct Case {
        UINT_PTR id;
        UINT code;
        LRESULT expectedResult;
        Log expected;
    };
    // The second row differs from the matching one only in the id and the third only in the code,
    // so each condition is tested by itself.
    const Case cases[] = {
        {50, static_cast<UINT>(NM_DBLCLK), 7, {"dblclk50"}},
        {51, static_cast<UINT>(NM_DBLCLK), 0, {}},
        {50, static_cast<UINT>(NM_CLICK), 0, {}},
    };
    for (const Case& c : cases) {
        g_log.clear();
        // The header can live on the stack because SendMessage returns only after the handlers
        // have read it.
        NMHDR header = {m_control, c.id, c.code};
        const LRESULT result =
            m_wnd.SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&header));
        EXPECT_EQ(result, c.expectedResult) << "id " << c.id;
        EXPECT_EQ(g_log, c.expected) << "id " << c.id;
    }
}

// A child that takes its own clicks back from the parent.
class CClickTakingChild : public CWnd {
protected:
    // Returning true ends the dispatch and makes *pResult the result of the message; returning
    // false leaves the notification to the parent's map.
    bool OnChildNotify(NMHDR* header, LRESULT* pResult) override {
        if (header->code != static_cast<UINT>(NM_CLICK))
            return false;
        g_log.push_back("child click");
        *pResult = 9;
        return true;
    }
};

TEST_F(MessageMapTest, AChildsNotificationIsOfferedToTheChildBeforeTheParent) {
    // A local, so its destructor runs before TearDown destroys the button it is attached to.
    CClickTakingChild child;
    ASSERT_TRUE(child.SubclassWindow(m_control));
    struct Case {
        UINT code;
        LRESULT expectedResult;
        Log expected;
    };
    // Both rows carry id 50. The parent's map has no entry for NM_CLICK, so the 9 can come only
    // from the child.
    const Case cases[] = {
        {static_cast<UINT>(NM_CLICK), 9, {"child click"}},
        {static_cast<UINT>(NM_DBLCLK), 7, {"dblclk50"}}, // declined: the parent's map
    };
    for (const Case& c : cases) {
        g_log.clear();
        NMHDR header = {m_control, 50, c.code};
        EXPECT_EQ(m_wnd.SendMessage(WM_NOTIFY, 50, reinterpret_cast<LPARAM>(&header)),
                  c.expectedResult);
        EXPECT_EQ(g_log, c.expected);
    }
}

TEST_F(MessageMapTest, MessagesReachTheirHandlersWithTheirResults) {
    // The 5 reappears in the log as registered5, which shows that wParam reaches the handler as
    // well.
    EXPECT_EQ(m_wnd.SendMessage(g_registeredMessage, 5), 2);
    EXPECT_EQ(m_wnd.SendMessage(WM_TEST_BASE_ONLY), 1);
    EXPECT_EQ(g_log, (Log{"registered5", "baseOnly"}));
    EXPECT_EQ(m_wnd.SendMessage(WM_TEST_BIG_RESULT),
              static_cast<LRESULT>(reinterpret_cast<LONG_PTR>(&m_wnd)));
}

TEST_F(MessageMapTest, DefaultProcessesTheCurrentMessageAfterANestedOne) {
    // SetWindowText sends WM_SETTEXT, so OnSetText has finished, nested message included, before
    // the checks start.
    m_wnd.SetWindowText(L"new title");
    EXPECT_EQ(g_log, (Log{"nested"}));
    EXPECT_EQ(m_wnd.m_textSeenAfterNested, L"new title");
    EXPECT_EQ(m_wnd.GetWindowText(), L"new title");
}

TEST_F(MessageMapTest, AThrowingHandlerDoesNotEndTheProcess) {
    EXPECT_EQ(m_wnd.SendMessage(WM_TEST_THROW_STD), 0);
    EXPECT_EQ(m_wnd.SendMessage(WM_TEST_THROW_OTHER), 0);
    // Also from the message loop (DispatchMessage), and the window goes on working.
    m_wnd.PostMessage(WM_TEST_THROW_STD);
    // Posted messages keep their order, so this one is dispatched after the throwing one; its log
    // entry proves that the loop went on.
    m_wnd.PostMessage(WM_TEST_NESTED);
    MSG msg;
    while (PeekMessageW(&msg, m_wnd, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    // Compared before the send below, which logs a second "nested".
    EXPECT_EQ(g_log, (Log{"nested"}));
    EXPECT_EQ(m_wnd.SendMessage(WM_TEST_NESTED), 3);
}

TEST_F(MessageMapTest, HandlersGetAWrapperForWindowsWithoutObject) {
    // Negative coordinates (a monitor left of the primary) keep their sign.
    m_wnd.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_control), MAKELPARAM(-20, 30));
    EXPECT_NE(m_wnd.m_pContextWnd, nullptr);
    EXPECT_EQ(m_wnd.m_contextHwnd, m_control);
    // MAKELPARAM stores -20 as the word 0xFFEC; read as unsigned, it would come out as 65516.
    EXPECT_EQ(m_wnd.m_contextPoint.x, -20);
    EXPECT_EQ(m_wnd.m_contextPoint.y, 30);
    // The button still has no object of its own after the message, so the wrapper was not
    // registered as one.
    EXPECT_EQ(CWnd::FromHandlePermanent(m_control), nullptr);

    // A window with an object gets the object itself.
    m_wnd.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_wnd.m_hWnd), MAKELPARAM(1, 2));
    EXPECT_EQ(m_wnd.m_pContextWnd, &m_wnd);
}

TEST_F(MessageMapTest, ObjectIsAttachedFromCreationToNcDestroy) {
    EXPECT_EQ(CWnd::FromHandlePermanent(m_wnd), &m_wnd);
    // Copied because m_hWnd is null after the destruction, while IsWindow needs the old value.
    const HWND hWnd = m_wnd;
    EXPECT_TRUE(m_wnd.DestroyWindow());
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(m_wnd.m_hWnd, nullptr);
    EXPECT_EQ(m_wnd.m_postNcDestroyCalls, 1);
}

// Attached from the first message on: WM_NCCREATE and WM_CREATE reach the map.
class CCreateWnd : public CWnd {
public:
    std::vector<UINT> m_seen;
    // Sees messages before the map does. The base result must be returned unchanged: a 0 for
    // WM_NCCREATE would make the creation fail.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NCCREATE || message == WM_CREATE)
            m_seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(CWndTest, CreateExAttachesBeforeTheFirstMessage) {
    // With null the class is left to CreateEx; STATIC is a system class with its own procedure, so
    // the object has to be attached before that procedure gets its first message. The cast gives
    // both list elements one type, which the loop needs.
    for (const wchar_t* className : {static_cast<const wchar_t*>(nullptr), L"STATIC"}) {
        CCreateWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, className, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        EXPECT_EQ(wnd.m_seen, (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
        const HWND hWnd = wnd;
        wnd.DestroyWindow();
        EXPECT_FALSE(IsWindow(hWnd));
    }
}

TEST(CWndTest, SubclassedWindowOutlivesItsObjectAndCreatedWindowDoesNot) {
    HWND control = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(control, nullptr);
    {
        CTestWnd wrapper;
        ASSERT_TRUE(wrapper.SubclassWindow(control));
        EXPECT_EQ(CWnd::FromHandlePermanent(control), &wrapper);
        CTestWnd second;
        EXPECT_FALSE(second.SubclassWindow(control)); // one object per window
    }
    // The object only subclassed this window, so its destructor lets go of it and the test has to
    // destroy it.
    EXPECT_TRUE(IsWindow(control));
    EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr);
    // Messages after the object has gone reach the window's own procedure.
    EXPECT_EQ(GetWindowLongPtrW(control, GWLP_WNDPROC), GetClassLongPtrW(control, GCLP_WNDPROC));
    SetWindowTextW(control, L"still works");
    DestroyWindow(control);

    HWND created;
    {
        CTestWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        created = owner;
    }
    // Here the object created the window, so its destructor destroyed it too; the handle was
    // copied out of the block for this check.
    EXPECT_FALSE(IsWindow(created));
}
// Counts the messages of the window it subclasses and passes them on.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR count) {
    // The reference data is the address of the test's counter, which must stay valid as long as
    // the procedure is installed.
    if (message == WM_SETTEXT)
        ++*reinterpret_cast<int*>(count);
    return DefSubclassProc(window, message, wParam, lParam);
}

// Here the object's procedure is no longer the outermost. Putting the old procedure back when the
// object goes would cut off the one installed on top.
TEST(CWndTest, AnObjectDetachedUnderAnotherProcedureLeavesTheChainWhole) {
    HWND control = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(control, nullptr);
    int outerCount = 0;
    CTestWnd second;
    {
        CTestWnd first;
        ASSERT_TRUE(first.SubclassWindow(control));
        // A procedure installed after ours, which calls ours in turn.
        ASSERT_TRUE(
            SetWindowSubclass(control, CountingProc, 1, reinterpret_cast<DWORD_PTR>(&outerCount)));
        g_log.clear();
        SetWindowTextW(control, L"one");
        EXPECT_EQ(g_log, (Log{"nested"}));
        EXPECT_EQ(first.m_textSeenAfterNested, L"one");
    }
    // The object has gone; the outer procedure, ours and the control's own still run in turn.
    EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr);
    g_log.clear();
    SetWindowTextW(control, L"two");
    // One for "one" and one for "two". The empty log beside it shows that the first object's
    // handlers no longer run.
    EXPECT_EQ(outerCount, 2);
    EXPECT_TRUE(g_log.empty());
    wchar_t text[8] = {};
    GetWindowTextW(control, text, 8);
    EXPECT_STREQ(text, L"two");

    // Another object takes the window over in the same place of the chain.
    ASSERT_TRUE(second.SubclassWindow(control));
    SetWindowTextW(control, L"three");
    // The log was empty after "two" and has not been cleared since, so this single entry comes
    // from the new object.
    EXPECT_EQ(g_log, (Log{"nested"}));
    EXPECT_EQ(outerCount, 3);
    // A subclass is identified by procedure and id together, so the 1 must match the one given at
    // installation.
    RemoveWindowSubclass(control, CountingProc, 1);
    DestroyWindow(control);
    EXPECT_EQ(second.m_hWnd, nullptr);
    // The window was destroyed through the API and not through the object, yet the object is
    // detached and told once.
    EXPECT_EQ(second.m_postNcDestroyCalls, 1);
}
} // namespace

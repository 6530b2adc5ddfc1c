// CDialog: results of handlers, the default processing of dialogs, and our modal loop (shown
// and hidden dialogs, PreTranslateMessage, EndDialog, WM_QUIT, the owner).
#include "framework/app.h"
#include "framework/dialog.h"
#include "framework/framework_test_ids.h"
#include "framework/raii.h"
#include "framework/framework_test_util.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {
// Private messages start at WM_APP so that they cannot collide with those of the system or its
// controls.
constexpr UINT WM_TEST_BIG_RESULT = WM_APP + 10;
constexpr UINT WM_TEST_END = WM_APP + 11; // wParam: the result for EndDialog
constexpr UINT WM_TEST_QUESTION = WM_APP + 12;
constexpr UINT WM_TEST_SWALLOW = WM_APP + 13; // taken by PreTranslateMessage
constexpr UINT WM_TEST_PASS = WM_APP + 14;    // seen by PreTranslateMessage, then dispatched
constexpr UINT WM_TEST_CHILD = WM_APP + 15;   // posted to a control of the dialog
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT_PTR kDeadlineTimer = 2;
constexpr int kDeadlineResult = -2; // the loop had to be ended by the safety timer

// ---- Results and default processing (a modeless dialog) ----

class CResultDlg : public CDialog {
public:
    // The brush is created before the window because the dialog asks for its background as soon as
    // it is painted. As a member it outlives each use of the handle that OnCtlColor returns.
    explicit CResultDlg(bool defaultFocus)
        : CDialog(IDD_TEST_VISIBLE), m_defaultFocus(defaultFocus) {
        m_brush.CreateSolidBrush(RGB(1, 2, 3));
    }
    std::vector<std::string> m_log;
    CBrush m_brush;

protected:
    // TRUE lets the dialog manager put the focus on the first control that takes it; FALSE keeps
    // the focus set here. The caller picks the branch through the constructor.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_defaultFocus)
            return TRUE;
        ::SetFocus(GetDlgItem(IDOK));
        return FALSE;
    }
    void OnCancel() override {
        m_log.push_back("cancel");
        CDialog::OnCancel();
    }
    void OnClose() override {
        m_log.push_back("close");
        CDialog::OnClose(); // the dialog's default turns WM_CLOSE into IDCANCEL
    }
    void OnClickText(NMHDR*, LRESULT* pResult) { *pResult = 9; }
    // Returns a value as wide as a pointer, which would arrive changed if a result were narrowed
    // on its way back to the sender.
    LRESULT OnBigResult(WPARAM, LPARAM) {
        return static_cast<LRESULT>(reinterpret_cast<LONG_PTR>(this));
    }
    // Only the dialog's own background gets the brush; the controls keep the colours of the base
    // class.
    HBRUSH OnCtlColor(HDC hdc, CWnd* pWnd, UINT nCtlColor) override {
        if (nCtlColor == CTLCOLOR_DLG)
            return m_brush;
        return CDialog::OnCtlColor(hdc, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_defaultFocus;
};

BEGIN_MESSAGE_MAP(CResultDlg, CDialog)
ON_NOTIFY(NM_CLICK, IDC_TEST_TEXT, OnClickText)
ON_MESSAGE(WM_TEST_BIG_RESULT, OnBigResult)
ON_WM_CTLCOLOR()
ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST(DialogResultTest, HandlerResultsReachTheSenderDirectly) {
    CResultDlg dlg(true);
    ASSERT_TRUE(dlg.Create(IDD_TEST_VISIBLE));

    // The notification is built by hand, so no real click is needed. NM_CLICK is a negative
    // number, hence the cast to the unsigned code field.
    NMHDR header = {dlg.GetDlgItem(IDC_TEST_TEXT), IDC_TEST_TEXT, static_cast<UINT>(NM_CLICK)};
    // The 9 is what OnClickText stored through pResult.
    EXPECT_EQ(dlg.SendMessage(WM_NOTIFY, IDC_TEST_TEXT, reinterpret_cast<LPARAM>(&header)), 9);
    EXPECT_EQ(dlg.SendMessage(WM_TEST_BIG_RESULT),
              static_cast<LRESULT>(reinterpret_cast<LONG_PTR>(&dlg)));
    // WM_CTLCOLOR... results are the brush itself.
    HDC dc = GetDC(dlg);
    EXPECT_EQ(dlg.SendMessage(WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(dlg.m_hWnd)),
              reinterpret_cast<LRESULT>(static_cast<HBRUSH>(dlg.m_brush)));
    ReleaseDC(dlg, dc);
    // What no entry takes gets the dialog's own default processing.
    const LRESULT defId = dlg.SendMessage(DM_GETDEFID);
    // The reply to DM_GETDEFID has the marker DC_HASDEFID in its high word and the id of the
    // default button in its low word.
    EXPECT_EQ(HIWORD(defId), DC_HASDEFID);
    EXPECT_EQ(LOWORD(defId), IDOK);

    dlg.SendMessage(WM_CLOSE);
    // Messages are pumped until both entries are there, so the check also holds if the cancel
    // command arrives through the queue. The order shows that closing leads to OnCancel and not
    // the reverse.
    EXPECT_TRUE(PumpUntil([&] { return dlg.m_log.size() >= 2; }));
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"close", "cancel"}));
    EXPECT_FALSE(dlg.IsWindowVisible()); // a modeless EndDialog hides
}

TEST(DialogResultTest, OnInitDialogResultChoosesTheFocus) {
    struct Case {
        bool defaultFocus;
        int expectedFocusId;
    };
    // With TRUE the focus goes to the text control, with FALSE it stays on the OK button chosen by
    // the handler.
    for (const Case& c : {Case{true, IDC_TEST_TEXT}, Case{false, IDOK}}) {
        CResultDlg dlg(c.defaultFocus);
        ASSERT_TRUE(dlg.Create(IDD_TEST_VISIBLE));
        EXPECT_EQ(GetFocus(), dlg.GetDlgItem(c.expectedFocusId)) << c.defaultFocus;
    }
}

TEST(DialogResultTest, ModelessDialogIsDestroyedWithItsObject) {
    HWND hWnd;
    {
        CResultDlg dlg(true);
        ASSERT_TRUE(dlg.Create(IDD_TEST_VISIBLE));
        // Copied because the object is gone when the window is checked.
        hWnd = dlg;
        EXPECT_TRUE(IsWindow(hWnd));
    }
    EXPECT_FALSE(IsWindow(hWnd));
}

// ---- The modal loop ----

// Samples its own state on a timer and ends itself after a number of ticks.
class CLoopDlg : public CDialog {
public:
    CLoopDlg(UINT templateId, bool show, CWnd* parent = nullptr)
        : CDialog(templateId, parent), m_show(show) {}

    int m_ticks = 0;
    // The tick on which the end is requested; at 20 ms a tick, 5 ticks take about 100 ms.
    int m_endAfterTicks = 5;
    int m_endResult = 42;
    bool m_quitInsteadOfEnd = false;
    bool m_endInInit = false;
    HWND m_owner = nullptr;
    // These flags are only ever set, never cleared, so a single sample is enough to reveal that
    // the dialog was visible or active or its owner enabled.
    bool m_everVisible = false;
    bool m_everActive = false;
    bool m_everForeground = false;
    bool m_ownerEverEnabled = false;
    // 0 means that no answer has arrived; OnQuestion answers 1234, which cannot be mistaken for
    // it.
    LRESULT m_answerFromThread = 0;
    // Must be joined before the dialog object is destroyed, because destroying a joinable
    // std::thread terminates the program. RunModal does this.
    std::thread m_asker;

protected:
    bool ShowOnModalStart() const override { return m_show; }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Leaves before the timers and the thread are started, so the tick count stays 0 and there
        // is nothing to join.
        if (m_endInInit) {
            EndDialog(7);
            return TRUE;
        }
        SetTimer(kTickTimer, 20);
        // A safety net: after 10 seconds the loop ends with kDeadlineResult, so a broken test
        // fails instead of hanging.
        SetTimer(kDeadlineTimer, 10000);
        // Another thread's SendMessage is answered only while the loop pumps.
        HWND self = m_hWnd;
        // The call gives up after 5 seconds and then leaves the answer at 0, so the thread ends in
        // any case and the join cannot wait forever.
        m_asker = std::thread([this, self] {
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(self, WM_TEST_QUESTION, 0, 0, SMTO_BLOCK, 5000, &answer))
                m_answerFromThread = static_cast<LRESULT>(answer);
        });
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override {
        if (id == kDeadlineTimer) {
            EndDialog(kDeadlineResult);
            return;
        }
        m_everVisible |= IsWindowVisible() != FALSE;
        m_everActive |= GetActiveWindow() == m_hWnd;
        m_everForeground |= GetForegroundWindow() == m_hWnd;
        if (m_owner)
            m_ownerEverEnabled |= ::IsWindowEnabled(m_owner) != FALSE;
        // The end is requested only on the tick whose count equals m_endAfterTicks, and only if
        // the thread has its answer. More ticks may follow before the posted message is handled,
        // so the tests compare the count with "at least".
        if (++m_ticks != m_endAfterTicks || m_answerFromThread == 0)
            return;
        // Either way the end comes through the message queue, so the loop itself has to notice it.
        if (m_quitInsteadOfEnd)
            PostQuitMessage(3);
        else
            PostMessage(WM_TEST_END, static_cast<WPARAM>(m_endResult));
    }
    LRESULT OnQuestion(WPARAM, LPARAM) { return 1234; }
    LRESULT OnEnd(WPARAM wParam, LPARAM) {
        EndDialog(static_cast<int>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_show;
};

BEGIN_MESSAGE_MAP(CLoopDlg, CDialog)
ON_WM_TIMER()
ON_MESSAGE(WM_TEST_QUESTION, OnQuestion)
ON_MESSAGE(WM_TEST_END, OnEnd)
END_MESSAGE_MAP()

INT_PTR RunModal(CLoopDlg& dlg) {
    const INT_PTR result = dlg.DoModal();
    // The thread does not exist when the dialog ended in OnInitDialog, and joining it then would
    // throw.
    if (dlg.m_asker.joinable())
        dlg.m_asker.join();
    return result;
}

TEST(ModalLoopTest, HiddenDialogRunsAnswersAndEndsWithoutEverShowing) {
    // The template asks for WS_VISIBLE; a dialog that refuses to show still never shows.
    for (UINT templateId : {IDD_TEST_VISIBLE, IDD_TEST_FORM}) {
        CLoopDlg dlg(templateId, false);
        dlg.m_endAfterTicks = 10;
        EXPECT_EQ(RunModal(dlg), 42) << templateId;
        EXPECT_GE(dlg.m_ticks, 10);
        EXPECT_EQ(dlg.m_answerFromThread, 1234);
        EXPECT_FALSE(dlg.m_everVisible) << templateId;
        EXPECT_FALSE(dlg.m_everActive) << templateId;
        EXPECT_FALSE(dlg.m_everForeground) << templateId;
        // DoModal destroys the window before it returns, so the object no longer holds a handle.
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST(ModalLoopTest, ShownDialogDisablesItsOwnerUntilItEnds) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr,
                               nullptr));
    CLoopDlg dlg(IDD_TEST_FORM, true, &owner);
    // Turns on the sampling of the owner in OnTimer, which is skipped while this is null.
    dlg.m_owner = owner;
    EXPECT_EQ(RunModal(dlg), 42);
    EXPECT_TRUE(dlg.m_everVisible);
    EXPECT_TRUE(dlg.m_everActive); // the sampling sees activation when there is some
    EXPECT_FALSE(dlg.m_ownerEverEnabled);
    // The owner was disabled at each sample and must be usable again after the loop.
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    owner.DestroyWindow();
}

TEST(ModalLoopTest, EndDialogInOnInitDialogReturnsAtOnce) {
    CLoopDlg dlg(IDD_TEST_FORM, true);
    dlg.m_endInInit = true;
    // The result passed to EndDialog before the loop began must still reach the caller.
    EXPECT_EQ(RunModal(dlg), 7);
    EXPECT_EQ(dlg.m_ticks, 0);
}

TEST(ModalLoopTest, QuitEndsTheLoopAndIsPostedAgain) {
    CLoopDlg dlg(IDD_TEST_FORM, false);
    dlg.m_quitInsteadOfEnd = true;
    // WM_QUIT carries no dialog result, so the dialog counts as cancelled.
    EXPECT_EQ(RunModal(dlg), IDCANCEL);
    MSG msg;
    // The loop took the message, so it must post it again for the loop outside it. Removing it
    // here also keeps it from ending the loops of later tests. Its exit code is still the 3 given
    // to PostQuitMessage.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(ModalLoopTest, MissingTemplateFails) {
    CLoopDlg dlg(4242, true);
    // Without a window OnInitDialog never runs and no thread is started, so DoModal can be called
    // without RunModal.
    EXPECT_EQ(dlg.DoModal(), -1);
}

// ---- PreTranslateMessage in the modal loop ----

class CPreTranslateDlg : public CDialog {
public:
    CPreTranslateDlg() : CDialog(IDD_TEST_FORM) {}
    std::vector<std::string> m_log;
    UINT m_keyToPost = 0;

protected:
    // TRUE means that the message is used up and will not be dispatched; the message that breaks
    // out of the switch goes on to the base class and then to its handler.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        switch (pMsg->message) {
        case WM_TEST_SWALLOW:
            m_log.push_back("pre swallow");
            return TRUE;
        case WM_TEST_PASS:
            m_log.push_back("pre pass");
            break;
        case WM_TEST_CHILD:
            // The message was posted to a control, so the hook must see the control's handle and
            // not the dialog's. Another window would show up as "pre ?" in the log.
            m_log.push_back(pMsg->hwnd == GetDlgItem(IDC_TEST_TEXT) ? "pre child" : "pre ?");
            return TRUE;
        }
        return CDialog::PreTranslateMessage(pMsg);
    }
    // Posted messages keep their order, so the log of a run is predictable. The end is posted last
    // and handled after the others.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        PostMessage(WM_TEST_SWALLOW);
        PostMessage(WM_TEST_PASS);
        ::PostMessageW(GetDlgItem(IDC_TEST_TEXT), WM_TEST_CHILD, 0, 0);
        SetTimer(kDeadlineTimer, 10000);
        // With a key set, no WM_TEST_END is posted: only the key can end the dialog with an
        // expected result, or else the deadline timer ends it with -2.
        if (m_keyToPost) {
            // Keyboard navigation runs in the dialog's PreTranslateMessage (IsDialogMessage).
            ::PostMessageW(GetDlgItem(IDC_TEST_TEXT), WM_KEYDOWN, m_keyToPost, 1);
        } else {
            PostMessage(WM_TEST_END, 5);
        }
        return TRUE;
    }
    // Has an entry in the message map so that a message dispatched in spite of the TRUE would
    // appear in the log.
    LRESULT OnSwallow(WPARAM, LPARAM) {
        m_log.push_back("handler swallow");
        return 0;
    }
    LRESULT OnPass(WPARAM, LPARAM) {
        m_log.push_back("handler pass");
        return 0;
    }
    LRESULT OnEnd(WPARAM wParam, LPARAM) {
        EndDialog(static_cast<int>(wParam));
        return 0;
    }
    // The deadline is the only timer this dialog sets, so the id needs no check.
    void OnTimer(UINT_PTR) override { EndDialog(kDeadlineResult); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPreTranslateDlg, CDialog)
ON_MESSAGE(WM_TEST_SWALLOW, OnSwallow)
ON_MESSAGE(WM_TEST_PASS, OnPass)
ON_MESSAGE(WM_TEST_END, OnEnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(ModalLoopTest, PreTranslateMessageSeesTheLoopsMessagesFirst) {
    CPreTranslateDlg dlg;
    EXPECT_EQ(dlg.DoModal(), 5);
    // "handler pass" stands before "pre child" because each message is dispatched completely
    // before the next one is fetched.
    EXPECT_EQ(dlg.m_log,
              (std::vector<std::string>{"pre swallow", "pre pass", "handler pass", "pre child"}));
}

// Records the messages from WM_APP upwards, which leaves out timers, painting and other system
// messages whose number and order may vary. Passing on the result of the base class lets the
// dialog have its turn.
class CTestApp : public CWinApp {
public:
    std::vector<UINT> m_seen;
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message >= WM_APP)
            m_seen.push_back(pMsg->message);
        return CWinApp::PreTranslateMessage(pMsg);
    }
};

TEST(ModalLoopTest, TheApplicationsPreTranslateMessageComesFirst) {
    CTestApp app;
    ASSERT_EQ(AfxGetApp(), &app);
    CPreTranslateDlg dlg;
    EXPECT_EQ(dlg.DoModal(), 5);
    // The application also sees the message that the dialog swallows, which shows that it is asked
    // first. The dialog's log is the same as without an application.
    EXPECT_EQ(app.m_seen,
              (std::vector<UINT>{WM_TEST_SWALLOW, WM_TEST_PASS, WM_TEST_CHILD, WM_TEST_END}));
    EXPECT_EQ(dlg.m_log,
              (std::vector<std::string>{"pre swallow", "pre pass", "handler pass", "pre child"}));
}

TEST(ModalLoopTest, EnterAndEscapeEndTheDialogThroughIsDialogMessage) {
    struct Case {
        UINT key;
        INT_PTR expected;
    };
    // IsDialogMessage turns Enter into the command of the default button, here IDOK, and Escape
    // into IDCANCEL.
    for (const Case& c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}}) {
        CPreTranslateDlg dlg;
        dlg.m_keyToPost = c.key;
        EXPECT_EQ(dlg.DoModal(), c.expected) << c.key;
    }
}
} // namespace

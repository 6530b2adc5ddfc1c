// Property sheets over the system's control: wizard walks with PSM_PRESSBUTTON, refusals by the
// pages' bool handlers, the end of a modeless sheet, a modal sheet's result, and a child dialog
// inside a frame that Tab walks through.
#include "framework/controls.h"
#include "framework/ddx.h"
#include "framework/framework_test_ids.h"
#include "framework/framework_test_util.h"
#include "framework/propsheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using Log = std::vector<std::string>;

// A page that logs its notifications and answers as told.
class CLoggingPage : public CPropertyPage {
public:
    // The log is kept by reference, so it must outlive the page.
    CLoggingPage(UINT templateId, const char* name, Log& log)
        : CPropertyPage(templateId), m_name(name), m_log(log) {}

    // These answers are read at each notification, so a test can change them while the sheet is
    // open.
    bool m_allowNext = true;
    bool m_allowCancel = true;
    bool m_allowFinish = true;
    bool m_last = false;

    bool OnSetActive() override {
        m_log.push_back(m_name + " active");
        DWORD buttons = PSWIZB_NEXT;
        // The second condition holds for any page but the first, so Back is offered even if the
        // sheet does not yet report the new index while it activates the page.
        if (GetSheet()->GetActiveIndex() > 0 || GetSheet()->GetPage(0) != this)
            buttons |= PSWIZB_BACK;
        // Assigned and not added, because Finish takes the place of Next on the last page.
        if (m_last)
            buttons = PSWIZB_BACK | PSWIZB_FINISH;
        GetSheet()->SetWizardButtons(buttons);
        return true;
    }
    bool OnWizardNext() override {
        m_log.push_back(m_name + " next");
        return m_allowNext;
    }
    bool OnWizardBack() override {
        m_log.push_back(m_name + " back");
        return true;
    }
    bool OnWizardFinish() override {
        m_log.push_back(m_name + " finish");
        return m_allowFinish;
    }
    // Asked before a cancel takes effect. With false the sheet stays open and no reset follows;
    // with true the next entry is the page's reset.
    bool OnQueryCancel() override {
        m_log.push_back(m_name + " query cancel");
        return m_allowCancel;
    }
    // Reached by OK in a plain property sheet. In a wizard, Finish is logged through
    // OnWizardFinish and the expected log holds no apply.
    bool OnApply() override {
        m_log.push_back(m_name + " apply");
        return true;
    }
    void OnReset() override { m_log.push_back(m_name + " reset"); }

protected:
    std::string m_name;
    Log& m_log;
};

// The first page enables Next alone once, when it is made.
class CFirstPage : public CLoggingPage {
public:
    CFirstPage(Log& log) : CLoggingPage(IDD_TEST_PAGE1, "first", log) {}
    bool m_sheetKnown = false;
    BOOL OnInitDialog() override {
        // The page is made while the sheet is still being created, so this records whether the
        // sheet's handle is already known by then; the button call below depends on it.
        m_sheetKnown = GetSheet()->m_hWnd == GetParent();
        GetSheet()->SetWizardButtons(PSWIZB_NEXT);
        return CLoggingPage::OnInitDialog();
    }
    // Does not call the base version, which would set the buttons again and hide whether the
    // setting made in OnInitDialog took effect.
    bool OnSetActive() override {
        m_log.push_back(m_name + " active");
        return true;
    }
};

// The second page holds a number that must be valid to leave the page.
class CNumberPage : public CLoggingPage {
public:
    CNumberPage(Log& log) : CLoggingPage(IDD_TEST_PAGE2, "second", log) {}
    int m_number = 7;

protected:
    // Runs in both directions: 7 goes into the edit when the page is made, and the edit's text
    // comes back when the page is left. A text that is no integer leaves m_number as it was and
    // keeps the page.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_TEST_PAGE_EDIT, m_number);
    }
};

class CTestWizard : public CPropertySheet {
public:
    // The pages are members and thus already built when the body takes their addresses. The order
    // of the calls gives them the indexes 0, 1 and 2.
    CTestWizard() : CPropertySheet(L"Test wizard") {
        AddPage(&m_first);
        AddPage(&m_second);
        AddPage(&m_third);
        m_third.m_last = true;
        SetWizardMode();
    }

    // Declared before the pages that refer to it, so it is built before them and destroyed after
    // them.
    Log m_log;
    CFirstPage m_first{m_log};
    CNumberPage m_second{m_log};
    CLoggingPage m_third{IDD_TEST_PAGE3, "third", m_log};
    std::vector<int> m_script; // buttons pressed (posted) once the sheet exists
    bool m_initialised = false;
    bool m_destroyed = false;

    BOOL OnInitDialog() override {
        m_initialised = true;
        // Posted and not sent, so the presses wait for the message loop and run in order once
        // initialisation is over. A script of Next alone thus becomes Next, then Cancel, and ends
        // on the second page.
        for (int button : m_script)
            PostMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(button));
        // Whatever the script does, the sheet ends.
        PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
        return TRUE;
    }
    // Called through the ON_WM_DESTROY entry below. The base handler still has to run after the
    // flag is set.
    void OnDestroy() override {
        m_destroyed = true;
        CPropertySheet::OnDestroy();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestWizard, CPropertySheet)
ON_WM_DESTROY()
END_MESSAGE_MAP()

// A modeless wizard without a script: the test presses the buttons.
class ModelessWizardTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sheet.Create()); }
    void Press(int button) {
        m_sheet.PressButton(button);
        // The condition is never true, so this pumps for about 50 ms and gives posted follow-up
        // messages time to arrive; the false it returns means nothing here.
        PumpUntil([] { return false; }, 50);
    }
    int Active() const { return m_sheet.GetActiveIndex(); }

    // Without the modal runs' script and final Cancel.
    class CNoCancelWizard : public CTestWizard {
    public:
        // Replaces the scripted version without calling it, since that one would post the Cancel.
        BOOL OnInitDialog() override {
            m_initialised = true;
            return TRUE;
        }
    };
    CNoCancelWizard m_sheet;
    // Lets a test read the text of the message an invalid entry brings up.
    MessageBoxRecorder m_boxes;
};

TEST_F(ModelessWizardTest, NextAndBackWalkThePagesAndFinishEndsAndDestroysTheSheet) {
    EXPECT_TRUE(m_sheet.m_initialised);
    EXPECT_TRUE(m_sheet.IsWindowVisible());
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(m_sheet.GetActivePage(), &m_sheet.m_first);
    Press(PSBTN_NEXT);
    EXPECT_EQ(Active(), 1);
    // The page's number went into the edit when the page was made.
    wchar_t text[32] = {};
    GetDlgItemTextW(m_sheet.m_second, IDC_TEST_PAGE_EDIT, text, 32);
    EXPECT_STREQ(text, L"7");
    Press(PSBTN_BACK);
    EXPECT_EQ(Active(), 0);
    Press(PSBTN_NEXT);
    Press(PSBTN_NEXT);
    EXPECT_EQ(Active(), 2);
    EXPECT_FALSE(m_sheet.IsEnded());
    Press(PSBTN_FINISH);
    // The sheet ends while messages are pumped, so the test waits for the handle to become null.
    // The object remains and still answers for its result and log.
    ASSERT_TRUE(PumpUntil([&] { return m_sheet.m_hWnd == nullptr; }));
    EXPECT_TRUE(m_sheet.IsEnded());
    EXPECT_TRUE(m_sheet.m_destroyed);
    EXPECT_EQ(m_sheet.GetResult(), IDOK);
    // Each move logs the page being left before the one being entered. The second page appears
    // twice because the walk goes forward, back and forward again.
    const Log expected = {"first active", "first next",  "second active", "second back",
                          "first active", "first next",  "second active", "second next",
                          "third active", "third finish"};
    EXPECT_EQ(m_sheet.m_log, expected);
}

TEST_F(ModelessWizardTest, TheFirstPageSetsTheWizardButtonsWhenItIsMade) {
    EXPECT_TRUE(m_sheet.m_first.m_sheetKnown);
    const int kBack = 0x3023, kNext = 0x3024; // the control's button ids
    // Waits because the button state may be set by a message that is still in the queue.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowEnabled(m_sheet.GetDlgItem(kBack)); }));
    EXPECT_TRUE(IsWindowEnabled(m_sheet.GetDlgItem(kNext)));
    Press(PSBTN_NEXT);
    // The second page's OnSetActive asks for Back as well as Next.
    EXPECT_TRUE(IsWindowEnabled(m_sheet.GetDlgItem(kBack)));
}

TEST_F(ModelessWizardTest, PagesThatSayFalseKeepTheSheetWhereItIs) {
    m_sheet.m_first.m_allowNext = false;
    Press(PSBTN_NEXT);
    EXPECT_EQ(Active(), 0);
    // Allowed again, so that the next two presses go from page 0 to page 2.
    m_sheet.m_first.m_allowNext = true;
    Press(PSBTN_NEXT);
    Press(PSBTN_NEXT);
    m_sheet.m_third.m_allowFinish = false;
    Press(PSBTN_FINISH);
    EXPECT_EQ(Active(), 2);
    EXPECT_FALSE(m_sheet.IsEnded());
    m_sheet.m_third.m_allowCancel = false;
    Press(PSBTN_CANCEL);
    EXPECT_FALSE(m_sheet.IsEnded());
    EXPECT_TRUE(IsWindow(m_sheet.m_hWnd));
    EXPECT_EQ(Active(), 2);
    // The query is the last entry: after a refusal no reset was logged.
    EXPECT_EQ(m_sheet.m_log.back(), "third query cancel");
    m_sheet.m_third.m_allowCancel = true;
    Press(PSBTN_CANCEL);
    ASSERT_TRUE(PumpUntil([&] { return m_sheet.m_hWnd == nullptr; }));
    EXPECT_TRUE(m_sheet.m_destroyed);
    EXPECT_EQ(m_sheet.GetResult(), IDCANCEL);
    EXPECT_EQ(m_sheet.m_log.back(), "third reset");
}

TEST_F(ModelessWizardTest, AnInvalidEntryKeepsItsPageWithTheDataExchangesMessage) {
    Press(PSBTN_NEXT);
    ASSERT_EQ(Active(), 1);
    SetDlgItemTextW(m_sheet.m_second, IDC_TEST_PAGE_EDIT, L"12abc");
    Press(PSBTN_NEXT);
    EXPECT_EQ(Active(), 1);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, L"Please enter an integer.");
    // The refused text "12abc" left the member alone; the 12 at its start was not taken either.
    EXPECT_EQ(m_sheet.m_second.m_number, 7);
    SetDlgItemTextW(m_sheet.m_second, IDC_TEST_PAGE_EDIT, L"42");
    Press(PSBTN_NEXT);
    EXPECT_EQ(Active(), 2);
    EXPECT_EQ(m_sheet.m_second.m_number, 42);
}

TEST_F(ModelessWizardTest, EndDialogCancelsThroughTheControlWithoutASecondCancelCommand) {
    // The 0 does not become the result, which is IDCANCEL below. The expected log has a single
    // query cancel, so a second Cancel command would make it longer.
    m_sheet.EndDialog(0);
    ASSERT_TRUE(PumpUntil([&] { return m_sheet.m_hWnd == nullptr; }));
    EXPECT_EQ(m_sheet.GetResult(), IDCANCEL);
    const Log expected = {"first active", "first query cancel", "first reset"};
    EXPECT_EQ(m_sheet.m_log, expected);
}

TEST_F(ModelessWizardTest, TheCloseBoxEndsTheSheet) {
    // Sent directly, yet the test still pumps, because the window may go only after this call
    // returns.
    m_sheet.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return m_sheet.m_hWnd == nullptr; }));
    EXPECT_TRUE(m_sheet.m_destroyed);
    EXPECT_EQ(m_sheet.GetResult(), IDCANCEL);
}

TEST(ModalSheetTest, AModalWizardReturnsIdokAfterFinishAndIdcancelAfterCancel) {
    struct Case {
        std::vector<int> script;
        INT_PTR result;
        const char* lastEvent;
    };
    // OnInitDialog adds a Cancel to both scripts. In the first row it comes after Finish and
    // leaves no trace in the log; in the second it is what ends the sheet.
    const Case cases[] = {
        {{PSBTN_NEXT, PSBTN_NEXT, PSBTN_FINISH}, IDOK, "third finish"},
        {{PSBTN_NEXT}, IDCANCEL, "second reset"},
    };
    for (const Case& c : cases) {
        CTestWizard sheet;
        sheet.m_script = c.script;
        EXPECT_EQ(sheet.DoModal(), c.result);
        EXPECT_TRUE(sheet.m_initialised);
        EXPECT_TRUE(sheet.m_destroyed);
        EXPECT_EQ(sheet.m_hWnd, nullptr);
        ASSERT_FALSE(sheet.m_log.empty());
        EXPECT_EQ(sheet.m_log.back(), c.lastEvent);
    }
}

TEST(ModalSheetTest, APropertySheetAppliesEveryPageItShowedOnOk) {
    Log log;
    CLoggingPage first(IDD_TEST_PAGE1, "first", log);
    CLoggingPage third(IDD_TEST_PAGE3, "third", log);
    class CSheet : public CPropertySheet {
    public:
        using CPropertySheet::CPropertySheet;
        BOOL OnInitDialog() override {
            // Selecting index 1 first makes the second page exist, as a sheet creates its pages
            // only when they are shown and applies only those. The Cancel after OK ends the sheet
            // should OK have been refused.
            PostMessage(PSM_SETCURSEL, 1);
            PostMessage(PSM_PRESSBUTTON, PSBTN_OK);
            PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
            return TRUE;
        }
    } sheet(L"Test sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&third);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Looks only for the presence of the entries, not for their order or number.
    EXPECT_NE(std::find(log.begin(), log.end(), "first apply"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "third apply"), log.end());
}

// ---- A child dialog inside a frame ----

class CFrameDlg : public CDialog {
public:
    CFrameDlg() : CDialog(IDD_TEST_FRAME) {}
};

class CChildDlg : public CDialog {
public:
    CChildDlg() : CDialog(IDD_TEST_CHILD) {}
};

// Plays one Tab key press through the same steps as a message loop, without using the queue, and
// returns the window that has the focus afterwards.
HWND Tab(bool shift = false) {
    HWND focus = GetFocus();
    MSG msg = {focus, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    if (shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // The high bit marks a key as down. Dialog navigation reads the direction from this
        // thread's key state and not from the message.
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
    }
    // True means that a dialog has used the key up; dispatching it as well would handle it twice.
    if (!CWnd::WalkPreTranslateTree(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Released again, or the next call would move backwards too.
    if (shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    return GetFocus();
}

TEST(ChildDialogTest, TabMovesFromTheFrameIntoTheChildAndOutAgain) {
    CFrameDlg frame;
    ASSERT_TRUE(frame.Create(IDD_TEST_FRAME));
    CChildDlg child;
    ASSERT_TRUE(child.Create(IDD_TEST_CHILD, &frame));
    EXPECT_EQ(child.GetParent(), frame.m_hWnd);
    // This style makes the dialog manager step into the child's controls instead of treating the
    // child as one stop.
    EXPECT_TRUE(child.GetExStyle() & WS_EX_CONTROLPARENT);
    // In the frame's tab order right after its edit, in the frame's empty area.
    RECT area = {80, 5, 255, 100};
    // The rectangle is in dialog units, while SetWindowPos needs pixels.
    MapDialogRect(frame, &area);
    // Tab order follows the z-order of siblings, so inserting the child behind the edit makes it
    // the next stop.
    child.SetWindowPos(frame.GetDlgItem(IDC_TEST_FRAME_EDIT), area.left, area.top,
                       area.right - area.left, area.bottom - area.top, SWP_SHOWWINDOW);
    frame.ShowWindow(SW_SHOW);
    SetForegroundWindow(frame);
    // The focus can be set reliably only once the frame is the active window.
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == frame.m_hWnd; }));
    ::SetFocus(frame.GetDlgItem(IDC_TEST_FRAME_EDIT));

    EXPECT_EQ(Tab(), child.GetDlgItem(IDC_TEST_CHILD_EDIT1));
    EXPECT_EQ(Tab(), child.GetDlgItem(IDC_TEST_CHILD_EDIT2));
    EXPECT_EQ(Tab(), frame.GetDlgItem(IDOK));
    // Going backwards from OK enters the child at its last edit, not its first.
    EXPECT_EQ(Tab(true), child.GetDlgItem(IDC_TEST_CHILD_EDIT2));
    child.DestroyWindow();
    frame.DestroyWindow();
}
} // namespace

namespace {
TEST_F(ModelessWizardTest, TabInAPageMovesThroughTheSheetsControls) {
    Press(PSBTN_NEXT);
    SetForegroundWindow(m_sheet);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == m_sheet.m_hWnd; }));
    HWND edit = m_sheet.m_second.GetDlgItem(IDC_TEST_PAGE_EDIT);
    ::SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    HWND next = Tab();
    EXPECT_NE(next, edit);
    // The page's own controls have the page as parent, so this shows that the focus has left the
    // page; which button gets it is left open.
    EXPECT_EQ(GetParent(next), m_sheet.m_hWnd); // one of the sheet's buttons
}
} // namespace

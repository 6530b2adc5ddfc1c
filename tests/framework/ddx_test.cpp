// Dialog data exchange: whole-number parsing and range checks before the member is written,
// the first failure stopping the exchange, its report and focus, and the control kinds.
#include "framework/controls.h"
#include "framework/ddx.h"
#include "framework/dialog.h"
#include "framework/framework_test_ids.h"
#include "framework/framework_test_util.h"

#include <gtest/gtest.h>

namespace {
// An id without a control in the form, exchanged only when m_exchangeMissing is set.
constexpr int kMissingId = 4711;

// A form whose members start with recognizable values such as 555, 556 and "untouched", so that a
// test can tell a member that was written from one the exchange never reached.
class CFormDlg : public CDialog {
public:
    CFormDlg() : CDialog(IDD_TEST_FORM) {}

    CString m_text = L"untouched";
    int m_int = 555;
    int m_int2 = 556;
    UINT m_uint = 557;
    BOOL m_check = BST_UNCHECKED;
    int m_radio = -1;
    CString m_combo;
    int m_dropIndex = -1;
    bool m_flag = false;
    CString m_listText = L"untouched";
    int m_listIndex = -2;
    bool m_listByIndex = false;
    CEdit m_editText;
    bool m_exchangeMissing = false;

protected:
    // The same calls serve both directions, and their order is the order of the exchange. The
    // tests rely on it: the text comes before the first integer, and everything after that integer
    // must stay untouched when it is refused.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TEST_TEXT, m_editText);
        DDX_Text(pDX, IDC_TEST_TEXT, m_text);
        // Placed ahead of the integers so that a failure here leaves m_int at its old value.
        if (m_exchangeMissing)
            DDX_Text(pDX, kMissingId, m_text);
        DDX_Text(pDX, IDC_TEST_INT, m_int);
        DDX_Text(pDX, IDC_TEST_INT2, m_int2);
        DDX_Text(pDX, IDC_TEST_UINT, m_uint);
        DDX_Check(pDX, IDC_TEST_CHECK, m_check);
        DDX_Radio(pDX, IDC_TEST_RADIO1, m_radio);
        DDX_CBString(pDX, IDC_TEST_COMBO, m_combo);
        DDX_CBIndex(pDX, IDC_TEST_DROPLIST, m_dropIndex);
        DDX_Check(pDX, IDC_TEST_CHECK2, m_flag);
        // Only one of the two exchanges runs. Both use the same list box, so when the members are
        // written to the controls the second would override the selection made by the first.
        if (m_listByIndex)
            DDX_LBIndex(pDX, IDC_TEST_LIST, m_listIndex);
        else
            DDX_LBString(pDX, IDC_TEST_LIST, m_listText);
    }
};

class DdxTest : public testing::Test {
protected:
    void SetUp() override {
        // Create already runs the first exchange from members to controls, while the lists are
        // still empty. The items and texts are therefore set afterwards.
        ASSERT_TRUE(m_dlg.Create(IDD_TEST_FORM));
        m_dlg.ShowWindow(SW_SHOW);
        // In both combo boxes "alpha" gets index 0 and "beta" index 1, the numbers used by the
        // index checks.
        for (int id : {IDC_TEST_COMBO, IDC_TEST_DROPLIST}) {
            m_dlg.SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"alpha"));
            m_dlg.SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"beta"));
        }
        // "red" stands before "reddish" and is also its beginning, so a search by prefix and one
        // for the exact text can be told apart. The tests expect the indices in this order: 0, 1,
        // 2.
        for (const wchar_t* item : {L"red", L"reddish", L"green"})
            m_dlg.SendDlgItemMessage(IDC_TEST_LIST, LB_ADDSTRING, 0,
                                     reinterpret_cast<LPARAM>(item));
        // All number fields start valid and differ from the members, so a refusal can come only
        // from the field that a test changes, and a successful exchange shows in the member.
        SetText(IDC_TEST_TEXT, L"hello");
        SetText(IDC_TEST_INT, L"12");
        SetText(IDC_TEST_INT2, L"13");
        SetText(IDC_TEST_UINT, L"14");
        ::SetFocus(m_dlg.GetDlgItem(IDOK));
    }

    void SetText(int id, const wchar_t* text) { SetDlgItemTextW(m_dlg, id, text); }
    // Returns at most 255 characters; the tests use shorter texts.
    CString Text(int id) {
        wchar_t buffer[256] = {};
        GetDlgItemTextW(m_dlg, id, buffer, 256);
        return buffer;
    }
    UINT Check(int id) { return IsDlgButtonChecked(m_dlg, id); }

    // Expects a refused exchange: one box with the message, the control focused with its
    // text selected.
    void ExpectRefused(int id, const wchar_t* message) {
        // A failed ASSERT leaves only this helper, not the test that called it. It keeps the
        // access to the first box below from running on an empty list.
        ASSERT_EQ(m_boxes.Boxes().size(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].text, message);
        EXPECT_EQ(m_boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(GetFocus(), m_dlg.GetDlgItem(id));
        // The start values are reversed on purpose: if the control did not answer EM_GETSEL, both
        // checks would not pass by chance.
        DWORD start = 1, end = 0;
        m_dlg.SendDlgItemMessage(id, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                 reinterpret_cast<LPARAM>(&end));
        // The selection runs from 0 to the length of the text, such as 0 to 5 for "12abc". For an
        // empty text both ends are 0.
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, static_cast<DWORD>(Text(id).GetLength()));
    }

    // Declared before the dialog, so it is constructed first and destroyed last, and is in place
    // for as long as the dialog object exists.
    MessageBoxRecorder m_boxes;
    CFormDlg m_dlg;
};

// One input text with its outcome. The value is a long long because it has to hold both the
// negative int values and the UINT values above 2147483647.
struct NumberCase {
    const wchar_t* text;
    bool accepted;
    long long value;        // when accepted
    const wchar_t* message; // when refused
};

constexpr wchar_t kIntMessage[] = L"Please enter an integer.";
constexpr wchar_t kIntRange[] = L"Please enter an integer between -2147483648 and 2147483647.";
constexpr wchar_t kUintMessage[] = L"Please enter a positive integer.";
constexpr wchar_t kUintRange[] = L"Please enter an integer between 0 and 4294967295.";

TEST_F(DdxTest, IntegersAreParsedWholeAndRangeCheckedBeforeTheMemberIsWritten) {
    // Blanks around the number and a leading sign are accepted, but the rest must be digits
    // throughout. Text that is a number but too large gets the range message instead, even with 23
    // digits, where a 64-bit value would overflow as well.
    const NumberCase cases[] = {
        {L"12", true, 12, nullptr},
        {L" -7 ", true, -7, nullptr},
        {L"+5", true, 5, nullptr},
        {L"2147483647", true, 2147483647LL, nullptr},
        {L"-2147483648", true, -2147483648LL, nullptr},
        {L"12abc", false, 0, kIntMessage},
        {L"1 2", false, 0, kIntMessage},
        {L"", false, 0, kIntMessage},
        {L"-", false, 0, kIntMessage},
        {L"0x10", false, 0, kIntMessage},
        {L"2147483648", false, 0, kIntRange},
        {L"-2147483649", false, 0, kIntRange},
        {L"99999999999999999999999", false, 0, kIntRange},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << CString(c.text).ToUtf8() << "\"");
        // The recorded boxes and the focus are reset for each case, so that ExpectRefused counts
        // this case's box alone and sees the focus move from OK to the field.
        m_boxes.Clear();
        ::SetFocus(m_dlg.GetDlgItem(IDOK));
        SetText(IDC_TEST_INT, c.text);
        // An accepted case leaves its value in the member, so the known value is restored before
        // the next one.
        m_dlg.m_int = 555;
        EXPECT_EQ(m_dlg.UpdateData(TRUE) != FALSE, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(m_dlg.m_int, c.value);
            EXPECT_TRUE(m_boxes.Boxes().empty());
        } else {
            EXPECT_EQ(m_dlg.m_int, 555);
            ExpectRefused(IDC_TEST_INT, c.message);
        }
    }
}

TEST_F(DdxTest, UnsignedIntegersRefuseNegativesAndOverflow) {
    // A negative number must be refused with the range message and not wrap around: -1 taken as
    // unsigned would be 4294967295, which is itself a valid input. "7x" is no number at all and
    // gets the other message.
    const NumberCase cases[] = {
        {L"0", true, 0, nullptr},        {L"4294967295", true, 4294967295LL, nullptr},
        {L"-1", false, 0, kUintRange},   {L"4294967296", false, 0, kUintRange},
        {L"7x", false, 0, kUintMessage},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << CString(c.text).ToUtf8() << "\"");
        m_boxes.Clear();
        SetText(IDC_TEST_UINT, c.text);
        m_dlg.m_uint = 557;
        EXPECT_EQ(m_dlg.UpdateData(TRUE) != FALSE, c.accepted);
        if (c.accepted)
            EXPECT_EQ(m_dlg.m_uint, static_cast<UINT>(c.value));
        else {
            EXPECT_EQ(m_dlg.m_uint, 557u);
            ExpectRefused(IDC_TEST_UINT, c.message);
        }
    }
}

TEST_F(DdxTest, FirstFailureStopsTheExchange) {
    SetText(IDC_TEST_INT, L"12abc");
    // This field is wrong too, but the exchange ends at the one before it, so only a single box
    // may appear.
    SetText(IDC_TEST_INT2, L"also wrong");
    CheckDlgButton(m_dlg, IDC_TEST_CHECK, BST_CHECKED);
    EXPECT_FALSE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_text, L"hello"); // exchanged before the failure
    EXPECT_EQ(m_dlg.m_int, 555);
    EXPECT_EQ(m_dlg.m_int2, 556);
    EXPECT_EQ(m_dlg.m_uint, 557u);
    EXPECT_EQ(m_dlg.m_check, BST_UNCHECKED);
    EXPECT_EQ(m_dlg.m_listText, L"untouched");
    ExpectRefused(IDC_TEST_INT, kIntMessage);

    // OK keeps the dialog open while its data is refused.
    m_boxes.Clear();
    // Sends what a click on OK sends. The new box shows that the handler tried the exchange again.
    m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                      reinterpret_cast<LPARAM>(m_dlg.GetDlgItem(IDOK)));
    EXPECT_TRUE(m_dlg.IsWindowVisible());
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(DdxTest, MissingControlFailsWithoutABox) {
    m_dlg.m_exchangeMissing = true;
    EXPECT_FALSE(m_dlg.UpdateData(TRUE));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // The exchange of the missing id comes before this member, so the valid "12" in the control
    // was never read.
    EXPECT_EQ(m_dlg.m_int, 555);
}

TEST_F(DdxTest, ButtonsAndComboBoxesRoundTrip) {
    // A button of another group is checked to show that setting m_radio leaves it alone.
    CheckDlgButton(m_dlg, IDC_TEST_RADIO_OTHER, BST_CHECKED);
    m_dlg.m_check = BST_CHECKED;
    m_dlg.m_radio = 2; // the third radio button: the static text in the group is skipped
    // Only the beginning of an item: the match selects "beta", and the edit shows the whole item.
    m_dlg.m_combo = L"be";
    m_dlg.m_dropIndex = 1;
    ASSERT_TRUE(m_dlg.UpdateData(FALSE));
    // The member replaces the "12" that SetUp had put into the control.
    EXPECT_EQ(Text(IDC_TEST_INT), L"555");
    EXPECT_EQ(Check(IDC_TEST_CHECK), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(Check(IDC_TEST_RADIO1), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(Check(IDC_TEST_RADIO2), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(Check(IDC_TEST_RADIO3), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(Check(IDC_TEST_RADIO_OTHER), static_cast<UINT>(BST_CHECKED)); // another group
    EXPECT_EQ(Text(IDC_TEST_COMBO), L"beta");
    EXPECT_EQ(m_dlg.SendDlgItemMessage(IDC_TEST_DROPLIST, CB_GETCURSEL), 1);

    m_dlg.m_combo = L"gamma"; // no such item: the text goes into the edit
    ASSERT_TRUE(m_dlg.UpdateData(FALSE));
    EXPECT_EQ(Text(IDC_TEST_COMBO), L"gamma");

    CheckDlgButton(m_dlg, IDC_TEST_CHECK, BST_UNCHECKED);
    // CheckDlgButton changes just the button it names, so the old radio button must be unchecked
    // by hand before another one is checked.
    CheckDlgButton(m_dlg, IDC_TEST_RADIO3, BST_UNCHECKED);
    CheckDlgButton(m_dlg, IDC_TEST_RADIO2, BST_CHECKED);
    SetText(IDC_TEST_COMBO, L"delta");
    m_dlg.SendDlgItemMessage(IDC_TEST_DROPLIST, CB_SETCURSEL, 0);
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_check, BST_UNCHECKED);
    // The index counts the radio buttons of the group from 0, so the second one gives 1.
    EXPECT_EQ(m_dlg.m_radio, 1);
    EXPECT_EQ(m_dlg.m_combo, L"delta");
    EXPECT_EQ(m_dlg.m_dropIndex, 0);

    // With no button of the group checked the member becomes -1.
    CheckDlgButton(m_dlg, IDC_TEST_RADIO2, BST_UNCHECKED);
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_radio, -1);
}

TEST_F(DdxTest, ListBoxesAndBoolCheckBoxesRoundTrip) {
    m_dlg.m_flag = true;
    m_dlg.m_listText = L"reddish"; // exactly, not the item "red" that begins the text
    ASSERT_TRUE(m_dlg.UpdateData(FALSE));
    EXPECT_EQ(Check(IDC_TEST_CHECK2), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(m_dlg.SendDlgItemMessage(IDC_TEST_LIST, LB_GETCURSEL), 1);

    m_dlg.m_listText = L"re"; // no item of that text: no selection
    ASSERT_TRUE(m_dlg.UpdateData(FALSE));
    EXPECT_EQ(m_dlg.SendDlgItemMessage(IDC_TEST_LIST, LB_GETCURSEL), LB_ERR);
    // Reading back without a selection clears the text; the "re" from before must not remain.
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_listText, L"");

    m_dlg.SendDlgItemMessage(IDC_TEST_LIST, LB_SETCURSEL, 0);
    CheckDlgButton(m_dlg, IDC_TEST_CHECK2, BST_UNCHECKED);
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_listText, L"red");
    EXPECT_FALSE(m_dlg.m_flag);

    // Switches DoDataExchange from the text of the list box to its index.
    m_dlg.m_listByIndex = true;
    m_dlg.m_listIndex = 2;
    ASSERT_TRUE(m_dlg.UpdateData(FALSE));
    EXPECT_EQ(m_dlg.SendDlgItemMessage(IDC_TEST_LIST, LB_GETCURSEL), 2);
    // -1 removes the selection, and the member follows from 2 to -1.
    m_dlg.SendDlgItemMessage(IDC_TEST_LIST, LB_SETCURSEL, static_cast<WPARAM>(-1));
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_listIndex, -1);
}

TEST_F(DdxTest, ControlIsSubclassedOnceAndReleasedWithTheDialog) {
    // Fetched before the dialog is destroyed, since the control can be looked up only while the
    // dialog exists.
    const HWND edit = m_dlg.GetDlgItem(IDC_TEST_TEXT);
    EXPECT_EQ(m_dlg.m_editText.m_hWnd, edit); // by OnInitDialog's UpdateData(FALSE)
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), &m_dlg.m_editText);
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    // Each exchange runs DDX_Control again. The repeated calls must find the control already
    // attached and leave the wrapper as it is.
    ASSERT_TRUE(m_dlg.UpdateData(FALSE));
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), &m_dlg.m_editText);
    // The control goes with its dialog, and the wrapper, which lives on in the dialog object, must
    // then let go of the handle.
    m_dlg.DestroyWindow();
    EXPECT_EQ(m_dlg.m_editText.m_hWnd, nullptr);
}
} // namespace

/*
 * Moves values between dialog controls and variables, one call per control. m_bSaveAndValidate
 * gives the direction: true reads the control into the variable, false writes the variable to the
 * control. The first failure is kept in the CDataExchange, and the DDX functions called after it
 * return at once; variables read before it keep their new values. ReportFailure then shows the
 * stored message and leads the user back to the control. Numbers are parsed and range-checked,
 * while check states and selection indexes pass through a common pair of messages.
 */
#include "framework/ddx.h"

#include "framework/msgbox.h"
#include "framework/wnd.h"

#include <climits>

namespace {
// The two failures stay apart because ReadNumber answers them with different messages.
enum class Parse { Ok, NotANumber, OutOfRange };

bool IsBlank(wchar_t ch) {
    return ch == L' ' || ch == L'\t';
}

// A whole decimal number with an optional sign and blanks around it, within [min, max].
Parse ParseWhole(const wchar_t* p, long long min, long long max, long long& value) {
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    // One sign at most, with a digit directly behind it: "+-5" and "- 5" are both NotANumber.
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    if (*p < L'0' || *p > L'9')
        return Parse::NotANumber;
    long long magnitude = 0;
    bool overflow = false;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        // The limit leaves room for one more digit of up to 9, so the multiplication cannot
        // overflow. After an overflow the loop still runs over the remaining digits, so that the
        // text behind them is checked too.
        if (magnitude > (LLONG_MAX - 9) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + (*p - L'0');
    }
    while (IsBlank(*p))
        ++p;
    // Tested before the range, so a number too long for the type with a letter behind it is
    // reported as no number, not as out of range.
    if (*p)
        return Parse::NotANumber;
    const long long result = negative ? -magnitude : magnitude;
    if (overflow || result < min || result > max)
        return Parse::OutOfRange;
    value = result;
    return Parse::Ok;
}

CString WindowText(HWND hWnd) {
    CString text;
    const int length = ::GetWindowTextLengthW(hWnd);
    // One unit more than the reported length, for the terminator that GetWindowTextW writes.
    wchar_t* buffer = text.GetBuffer(length + 1);
    const int copied = ::GetWindowTextW(hWnd, buffer, length + 1);
    // The copied count decides, as the length asked for beforehand may be larger than the real
    // one. A failed copy gives an empty string.
    text.ReleaseBuffer(copied > 0 ? copied : 0);
    return text;
}

// Reads a number from the control; false (and the failure recorded) when the text is invalid.
bool ReadNumber(CDataExchange* pDX, HWND control, long long min, long long max,
                const wchar_t* notANumber, long long& value) {
    switch (ParseWhole(WindowText(control), min, max, value)) {
    case Parse::Ok:
        return true;
    case Parse::NotANumber:
        pDX->Fail(control, notANumber);
        return false;
    case Parse::OutOfRange: {
        CString message;
        message.Format(L"Please enter an integer between %lld and %lld.", min, max);
        pDX->Fail(control, message);
        return false;
    }
    }
    return false;
}
} // namespace

HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    // A missing control is an error in the program, not in the input: it is traced for the
    // developer and recorded without a message, so ReportFailure shows the user nothing.
    if (!control) {
        CString text;
        text.Format(L"DDX: the dialog has no control %d\n", id);
        OutputDebugStringW(text);
        Fail(nullptr, CString());
    }
    return control;
}

void CDataExchange::Fail(HWND control, const CString& message) {
    // The first failure wins; a later one does not replace its control or message.
    if (m_failed)
        return;
    m_failed = true;
    m_failedCtrl = control;
    m_message = message;
}

void CDataExchange::ReportFailure() const {
    // The message box comes first because it takes the focus while it is open; the focus set
    // afterwards stays on the failed control.
    if (!m_message.IsEmpty())
        AfxMessageBox(m_message, MB_ICONEXCLAMATION);
    if (m_failedCtrl) {
        ::SetFocus(m_failedCtrl);
        // Only controls that say they understand EM_SETSEL get it. The range 0 to -1 selects all
        // the text, so typing replaces the wrong entry.
        if (::SendMessageW(m_failedCtrl, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            ::SendMessageW(m_failedCtrl, EM_SETSEL, 0, -1);
    }
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    if (pDX->Failed())
        return;
    HWND control = pDX->PrepareCtrl(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = WindowText(control);
    else
        ::SetWindowTextW(control, value);
}

namespace {
// A number member: read whole and range-checked (the member is written only when valid), or
// written in decimal.
template <typename T>
void ExchangeNumber(CDataExchange* pDX, int id, T& value, long long min, long long max,
                    const wchar_t* notANumber) {
    if (pDX->Failed())
        return;
    HWND control = pDX->PrepareCtrl(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate) {
        // Parsed into a local wide enough for both int and UINT, so the cast below happens only
        // after the range check and loses nothing.
        long long number = 0;
        if (ReadNumber(pDX, control, min, max, notANumber, number))
            value = static_cast<T>(number);
    } else {
        CString text;
        // Widened to long long so that one format serves signed and unsigned members.
        text.Format(L"%lld", static_cast<long long>(value));
        ::SetWindowTextW(control, text);
    }
}
} // namespace

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    ExchangeNumber(pDX, id, value, INT_MIN, INT_MAX, L"Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    // "abc" brings up the message given here, but "-5" is a number and gets the range message,
    // from 0 to 4294967295.
    ExchangeNumber(pDX, id, value, 0, UINT_MAX, L"Please enter a positive integer.");
}

namespace {
// An int read with one message and written with another (check state, selection index).
void ExchangeIntByMessages(CDataExchange* pDX, int id, int& value, UINT get, UINT set) {
    // On failure value stays untouched, which the bool version of DDX_Check relies on.
    if (pDX->Failed())
        return;
    HWND control = pDX->PrepareCtrl(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(control, get, 0, 0));
    else
        ::SendMessageW(control, set, static_cast<WPARAM>(value), 0);
}
} // namespace

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    ExchangeIntByMessages(pDX, id, value, BM_GETCHECK, BM_SETCHECK);
}

// id names the first button of the group. value is the zero-based position of the checked button
// among the radio buttons, or -1 when none is checked; writing -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    if (pDX->Failed())
        return;
    HWND control = pDX->PrepareCtrl(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from the first control to the next control with WS_GROUP; controls in it
    // that are not radio buttons are skipped.
    int index = 0;
    // The first control is handled before WS_GROUP is looked at, since it normally carries that
    // style itself and would end the loop at once.
    do {
        if (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (value == -1 && ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    value = index;
            } else {
                ::SendMessageW(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED,
                               0);
            }
            // Only radio buttons are counted: with button, label, button, the second button has
            // index 1.
            ++index;
        }
        // Siblings are visited in z-order, which for a dialog template is the order of its
        // controls.
        control = ::GetWindow(control, GW_HWNDNEXT);
    } while (control && !(::GetWindowLongPtrW(control, GWL_STYLE) & WS_GROUP));
}

// No selection reads as CB_ERR, which is -1, and writing -1 clears the selection.
void DDX_CBIndex(CDataExchange* pDX, int id, int& value) {
    ExchangeIntByMessages(pDX, id, value, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
    if (pDX->Failed())
        return;
    HWND control = pDX->PrepareCtrl(id);
    if (!control)
        return;
    // The two low style bits hold the combo box type. A drop-down list has no edit field, so its
    // text is read from the selected item; the other types give their window text.
    const bool dropList = (::GetWindowLongPtrW(control, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        if (!dropList) {
            value = WindowText(control);
            return;
        }
        const LRESULT index = ::SendMessageW(control, CB_GETCURSEL, 0, 0);
        // Without a selection there is no item to ask, so the error is carried on and value ends
        // up empty.
        const LRESULT length =
            index == CB_ERR ? CB_ERR : ::SendMessageW(control, CB_GETLBTEXTLEN, index, 0);
        if (length == CB_ERR) {
            value.Empty();
            return;
        }
        CString text;
        wchar_t* buffer = text.GetBuffer(static_cast<int>(length) + 1);
        const LRESULT copied =
            ::SendMessageW(control, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
        text.ReleaseBuffer(copied == CB_ERR ? 0 : static_cast<int>(copied));
        value = text;
    } else if (::SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR &&
               !dropList) {
        ::SetWindowTextW(control, value);
    }
}

// Goes through an int so the same messages serve. The indeterminate state reads as false. When
// writing, or after a failure, state is unchanged and value keeps what it had.
void DDX_Check(CDataExchange* pDX, int id, bool& value) {
    int state = value ? BST_CHECKED : BST_UNCHECKED;
    ExchangeIntByMessages(pDX, id, state, BM_GETCHECK, BM_SETCHECK);
    value = state == BST_CHECKED;
}

// As with the combo box, -1 stands for no selection in both directions.
void DDX_LBIndex(CDataExchange* pDX, int id, int& value) {
    ExchangeIntByMessages(pDX, id, value, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_LBString(CDataExchange* pDX, int id, CString& value) {
    if (pDX->Failed())
        return;
    HWND control = pDX->PrepareCtrl(id);
    if (!control)
        return;
    if (!pDX->m_bSaveAndValidate) {
        // The exact text, else no selection (LB_SELECTSTRING would take a prefix).
        const LRESULT index = ::SendMessageW(control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(value.GetString()));
        ::SendMessageW(control, LB_SETCURSEL, index == LB_ERR ? static_cast<WPARAM>(-1) : index, 0);
        return;
    }
    const LRESULT index = ::SendMessageW(control, LB_GETCURSEL, 0, 0);
    const LRESULT length =
        index == LB_ERR ? LB_ERR : ::SendMessageW(control, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) {
        value.Empty();
        return;
    }
    // Filled as a separate string, so value is assigned only once the item's text is complete.
    CString text;
    wchar_t* buffer = text.GetBuffer(static_cast<int>(length) + 1);
    const LRESULT copied =
        ::SendMessageW(control, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer(copied == LB_ERR ? 0 : static_cast<int>(copied));
    value = text;
}

// Attaches the wrapper object to the control in either direction of the exchange. An object that
// already has a window is left alone, so repeated exchanges do not subclass it twice.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (pDX->Failed() || control.m_hWnd)
        return;
    HWND hWnd = pDX->PrepareCtrl(id);
    if (!hWnd)
        return;
    if (!control.SubclassWindow(hWnd)) {
        OutputDebugStringW(L"DDX_Control: the control is attached to another object\n");
        // Recorded without control or message: the exchange counts as failed, but ReportFailure
        // has nothing to show.
        pDX->Fail(nullptr, CString());
    }
}

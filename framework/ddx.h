// Dialog data exchange without exceptions: the first failure is recorded, later DDX_ calls do
// nothing, and UpdateData reports the failure, focuses its control and returns false.
#pragma once

#include "framework/cstring.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate; // TRUE: controls to members
    CWnd* m_pDlgWnd;

    bool Failed() const { return m_failed; }
    // The control with the id, or null after recording a failure.
    HWND PrepareCtrl(int id);
    // Records the first failure: its control and the message to show.
    void Fail(HWND control, const CString& message);
    // Focuses the failed control (selecting an edit's text) and shows the message.
    void ReportFailure() const;

private:
    bool m_failed = false;
    HWND m_failedCtrl = nullptr;
    CString m_message;
};

// Edit text. Numbers are parsed whole (blanks around them allowed) and must fit the member's
// type; the member is written only when the whole text is valid.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
// Check box state (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE).
void DDX_Check(CDataExchange* pDX, int id, int& value);
// Check box as a bool: checked or not.
void DDX_Check(CDataExchange* pDX, int id, bool& value);
// Index of the checked button of the radio group that begins with the control id (-1: none).
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// Combo box selection index (-1: none).
void DDX_CBIndex(CDataExchange* pDX, int id, int& value);
// Combo box text: the edit's text, or the selected item's for a drop-down list. Loading
// selects the first item that begins with the text; when none does, the text goes into the
// edit.
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
// List box selection index (-1: none).
void DDX_LBIndex(CDataExchange* pDX, int id, int& value);
// List box text: the selected item's (empty: none). Loading selects the item with exactly the
// text, or none.
void DDX_LBString(CDataExchange* pDX, int id, CString& value);
// Subclasses the control into the member the first time.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// CDialog: dialogs from resource templates, modal (our own loop) or modeless.
//
// The dialog procedure only attaches the object at WM_INITDIALOG; every later message goes
// through the subclass procedure of CWnd, so a handler's result is the message's result and
// nothing else needs DWLP_MSGRESULT.
#pragma once

#include "framework/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the dialog hidden from its template, disables the owner and runs a message loop
    // (AfxPumpMessage) until EndDialog; then re-enables the owner, destroys the window and
    // returns EndDialog's result (-1 when the dialog could not be created). A WM_QUIT ends the
    // loop with IDCANCEL and is posted again.
    virtual INT_PTR DoModal();
    // Creates a modeless dialog. With a child template (WS_CHILD | DS_CONTROL) the dialog is a
    // control of the parent: the parent's keyboard navigation (Tab, mnemonics) reaches into it.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Ends the modal loop with the result; a modeless dialog is hidden.
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // Moves data between the controls and the members (TRUE: controls to members). False when
    // an exchange failed; the failure was then reported and its control focused.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Keyboard navigation (IsDialogMessage) for messages of this dialog and its controls; a
    // child dialog leaves it to its top-level dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Whether the modal loop shows the dialog when it starts. A dialog that says false is never
    // shown, activated or brought to the foreground by the loop.
    virtual bool ShowOnModalStart() const { return true; }

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

    // Attaches the object to the dialog at WM_INITDIALOG and runs OnInitDialog; returns
    // WM_INITDIALOG's result. The dialog procedures of dialogs and property pages call it.
    static INT_PTR AttachAtInitDialog(CDialog* dlg, HWND hWnd, WPARAM wParam, LPARAM lParam);

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND CreateFromTemplate(HWND owner, bool hidden);

    bool m_bInModalLoop = false;
    bool m_bEndModal = false;
    int m_nModalResult = -1;
};

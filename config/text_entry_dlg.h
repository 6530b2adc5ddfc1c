// CTextEntryDlg: asks for one line of text in a small window built at run time (no template):
// a prompt, an edit box, OK and Cancel. Used to rename an item and for the %Env()% name.
#pragma once

#include "framework/controls.h"
#include "framework/raii.h"

class CTextEntryDlg : public CWnd {
public:
    CTextEntryDlg() = default;
    ~CTextEntryDlg() override;

    // Builds and runs the window modally. parent may be null (the main window is used).
    // Returns 1 on OK or Enter, 2 on Cancel, Esc or the close box, 0 when a window or
    // control could not be created.
    int Show(CWnd* parent, const wchar_t* title, const wchar_t* prompt, const wchar_t* initialText);
    // The edit text as it was when the window ended (untrimmed).
    CString GetText() const { return m_strText; }

    // Runs the window modally for its parent (see Show).
    int RunModal(CWnd* parent);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Control id of the edit box.
    static constexpr UINT kEditId = 11;

protected:
    BOOL OnEraseBkgnd(HDC hdc) override;
    void OnClose() override;
    void OnOK();
    void OnCancel();
    void OnChangeEdit();
    // Ends the modal loop with a result.
    void EndModal(int result);

    DECLARE_MESSAGE_MAP()

private:
    CString m_strText;
    CEdit m_edit;
    CFont m_font;
    CStatic m_prompt;
    CButton m_btnCancel;
    CButton m_btnOK;

    bool m_bEndModal = false;
    int m_nResult = 2;
};

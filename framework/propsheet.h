// CPropertyPage and CPropertySheet over the system's property-sheet control (PropertySheetW):
// modal, modeless and wizard sheets whose pages are dialogs from templates, with message maps
// and data exchange like any CDialog.
//
// The pages answer the sheet's notifications with bool handlers; only propsheet.cpp turns
// their answers into PSNRET_ codes and DWLP_MSGRESULT. A modeless sheet notices that the
// control has ended it (no current page any more) and destroys its window; OnDestroy of a
// derived sheet runs then, however the sheet was closed.
#pragma once

#include "framework/dialog.h"

#include <prsht.h>

#include <vector>

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    // A page from a dialog template (WS_CHILD | WS_CAPTION, its caption is the tab's text).
    explicit CPropertyPage(UINT templateId);

    // The sheet the page belongs to (null before the sheet's window exists).
    CPropertySheet* GetSheet() const;
    // Enables the sheet's Apply button (PSM_CHANGED) or takes the change back.
    void SetModified(BOOL bChanged = TRUE);

    // ---- The sheet's notifications; each is called on this page only ----

    // The page is about to be shown; false keeps the sheet from showing it.
    virtual bool OnSetActive() { return true; }
    // The page is about to be left; false keeps it. By default the controls are read back
    // (UpdateData), so a refused entry keeps the page.
    virtual bool OnKillActive();
    // OK or Apply: false keeps the sheet open on this page. By default OnOK, then true.
    virtual bool OnApply();
    // The sheet was cancelled. By default OnCancel.
    virtual void OnReset();
    // Cancel was pressed: false keeps the sheet open (nothing is cancelled).
    virtual bool OnQueryCancel() { return true; }
    // Wizard buttons: true goes on to the next (previous) page, false stays on this one.
    virtual bool OnWizardNext() { return true; }
    virtual bool OnWizardBack() { return true; }
    // Finish: true lets the sheet end, false keeps it open.
    virtual bool OnWizardFinish() { return true; }

    // In a page these do nothing: the sheet ends, not the page.
    void OnOK() override {}
    void OnCancel() override {}

    // The page's description for the control; AddPage reads it. dwFlags may take more PSP_
    // flags before the sheet is created.
    PROPSHEETPAGEW m_psp;

    // The sheet's notifications (PSN_) go to the handlers above; others to the message map.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    static INT_PTR CALLBACK PageProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    CPropertySheet* m_pSheet = nullptr;
    friend class CPropertySheet;
};

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(const wchar_t* caption = L"", CWnd* parent = nullptr,
                            UINT selectPage = 0);
    // The caption from a string resource.
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    // Pages are shown in the order they were added; the sheet does not own them.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;

    // Makes the sheet a wizard (Back, Next, Finish in place of OK, Cancel, Apply).
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    bool IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }

    // Runs the sheet modally; IDOK after OK or Finish, IDCANCEL after Cancel, -1 when the
    // sheet could not be created.
    virtual INT_PTR DoModal();
    // Creates a modeless sheet, owned by the parent (null: no owner, as with the desktop); it
    // destroys its own window when the control ends it.
    BOOL Create(CWnd* parent = nullptr);

    // PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH, PSWIZB_DISABLEDFINISH.
    void SetWizardButtons(DWORD flags);
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const;
    // Presses a button of the sheet as the user would (PSBTN_ code).
    void PressButton(int button);
    // Ends the sheet: the control presses its own Cancel (posted), which asks the pages'
    // OnQueryCancel but sends the sheet no second IDCANCEL command.
    void EndDialog(int result);

    // Whether the control has ended the sheet (a modeless sheet then destroys its window).
    bool IsEnded() const { return m_bEnded; }
    // IDOK when the sheet ended with OK or Finish, else IDCANCEL.
    int GetResult() const { return m_nResult; }

    // After the control has made the sheet and its first page.
    virtual BOOL OnInitDialog() { return TRUE; }

    // A modeless sheet's keyboard navigation (PSM_ISDIALOGMESSAGE); destroys the window of a
    // sheet the control has ended.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The header for the control; DoModal and Create fill its pages, callback and parent.
    // dwFlags may take more PSH_ flags beforehand.
    PROPSHEETHEADERW m_psh;

protected:
    CWnd* m_pParentWnd;

private:
    static int CALLBACK SheetCallback(HWND hWnd, UINT message, LPARAM lParam);
    INT_PTR Run(HWND owner, bool modeless);
    // Attaches the object to the sheet's window while PropertySheetW makes it; true when the
    // object is attached to that window.
    bool AttachWhileCreating(HWND hWnd);
    // After a message that may have ended a modeless sheet: posts the sheet its destruction.
    void CheckEnded();

    CString m_caption;
    std::vector<CPropertyPage*> m_pages;
    std::vector<PROPSHEETPAGEW> m_pageHeaders;
    bool m_bModeless = false;
    bool m_bStarted = false; // the control has made the sheet and its first page
    bool m_bEnded = false;
    bool m_bChecking = false;
    int m_nResult = IDCANCEL;

    friend class CPropertyPage;
};

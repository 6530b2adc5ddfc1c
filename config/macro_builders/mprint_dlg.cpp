#include "config/macro_builders/mprint_dlg.h"

#include "config/macro_builders/macro_text_escape.h"
#include "framework/ddx.h"
#include "res/resource.h"
#include "settings/lang_text.h"

namespace {

// Works on its own copy of the text, so the caller's string keeps its access-key mark.
CString WithoutAmpersands(CString text) {
    text.Replace(L"&", L"");
    return text;
}

struct PrintUse {
    const wchar_t* macro;
    const wchar_t* titleKey;
    const wchar_t* titleDefault;
    const wchar_t* form;
    const wchar_t* promptKey;
    const wchar_t* promptDefault;
    const wchar_t* helpPage;
    // The lines of a list stand on lines of their own between "(" and ")%".
    bool linesApart;
};

const PrintUse kPrint = {L"Print",
                         L"42",
                         L"&Print String",
                         L": %Print(\u2026)%",
                         L"52",
                         L"Enter string that should be printed in target window:",
                         L"print-macros.html",
                         false};
const PrintUse kList = {L"List",
                        L"46",
                        L"&List of Strings",
                        L": %List(\u2026)%",
                        L"63",
                        L"Enter strings, line by line:",
                        L"list-macros.html",
                        true};
const PrintUse kRandomFromList = {L"RandomFromList",
                                  L"47",
                                  L"&Random String from List",
                                  L": %RandomFromList(\u2026)%",
                                  L"63",
                                  L"Enter strings, line by line:",
                                  L"list-macros.html",
                                  true};

CString RunPrintUse(const PrintUse& use, CWnd* parent) {
    CMPrintDlg dialog(parent);
    dialog.m_strTitle =
        WithoutAmpersands(GetLangText(L"Menu", use.titleKey, use.titleDefault)) + use.form;
    dialog.m_strPrompt = GetLangText(L"Service", use.promptKey, use.promptDefault);
    dialog.m_strHelpPage = use.helpPage;
    if (dialog.DoModal() != IDOK)
        return CString();
    if (!use.linesApart)
        return BuildMacroText(use.macro, dialog.GetText());
    return BuildMacroText(use.macro, L"\r\n" + dialog.GetText() + L"\r\n");
}

} // namespace

BEGIN_MESSAGE_MAP(CMPrintDlg, CDialog)
ON_COMMAND(IDC_PRINT_HELP, OnHelp)
END_MESSAGE_MAP()

CMPrintDlg::CMPrintDlg(CWnd* parent) : CDialog(IDD_MPRINT, parent) {}

void CMPrintDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PRINT_TEXT, m_strText);
}

BOOL CMPrintDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    SetDlgItemTextW(m_hWnd, IDC_PRINT_PROMPT, m_strPrompt);
    return TRUE;
}

void CMPrintDlg::OnHelp() {
    OpenHelp(m_strHelpPage);
}

CString BuildPrintMacro(CWnd* parent) {
    return RunPrintUse(kPrint, parent);
}

CString BuildListMacro(CWnd* parent) {
    return RunPrintUse(kList, parent);
}

CString BuildRandomFromListMacro(CWnd* parent) {
    return RunPrintUse(kRandomFromList, parent);
}

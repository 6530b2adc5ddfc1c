/*
 * Gathers the parts of an open command in a dialog and joins them into one macro argument. The
 * exchange in DoDataExchange moves the controls' contents into members, and GetMacroArgument reads
 * nothing but those members, so the browse and test handlers run UpdateData(TRUE) before they use
 * them. BuildOpenMacro shows the dialog and turns the argument into macro text once OK has closed
 * it.
 */
#include "config/macro_builders/mopen_dlg.h"

#include "config/macro_builders/macro_text_escape.h"
#include "engine/action_macros.h"
#include "framework/commondlg.h"
#include "framework/ddx.h"
#include "res/resource.h"
#include "settings/lang_text.h"

BEGIN_MESSAGE_MAP(MOpenDlg, CDialog)
ON_COMMAND(IDC_OPEN_BROWSE, OnBrowse)
ON_COMMAND(IDC_OPEN_TEST_NOW, OnTestNow)
ON_COMMAND(IDC_OPEN_HELP, OnHelp)
END_MESSAGE_MAP()

MOpenDlg::MOpenDlg(CWnd* parent) : CDialog(IDD_MOPEN, parent) {}

void MOpenDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPEN_OPERATION, m_comboOperation);
    DDX_CBString(pDX, IDC_OPEN_OPERATION, m_strOperation);
    DDX_Control(pDX, IDC_OPEN_MODE, m_comboMode);
    DDX_CBString(pDX, IDC_OPEN_MODE, m_strMode);
    DDX_CBIndex(pDX, IDC_OPEN_MODE, m_nMode);
    DDX_Text(pDX, IDC_OPEN_PARAMETERS, m_strParameters);
    DDX_Text(pDX, IDC_OPEN_TARGET, m_strTarget);
}

BOOL MOpenDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CString caption = GetLangText(L"Menu", L"44", L"&Open Document");
    // The text is borrowed from a menu, where & marks the access key; "&Open Document" becomes
    // "Open Document" here.
    caption.Replace(L"&", L"");
    SetWindowText(caption + L": %Open(...)%");
    const struct {
        int id;
        const wchar_t* key;
        const wchar_t* text;
    } texts[] = {
        {IDC_OPEN_TARGET_LABEL, L"55", L"Target (URL, File name, Path to Folder etc.):"},
        {IDC_OPEN_PARAMETERS_LABEL, L"56", L"Parameters:"},
        {IDC_OPEN_OPERATION_LABEL, L"57", L"Operation:"},
        {IDC_OPEN_MODE_LABEL, L"58", L"Run:"},
        {IDC_OPEN_TEST_NOW, L"59", L"Test Now"},
        {IDC_OPEN_GROUP, L"60", L"Specify parameters"},
    };
    for (const auto& text : texts)
        SetDlgItemTextW(m_hWnd, text.id, GetLangText(L"Service", text.key, text.text));
    // These words go into the macro itself, so they are not taken from the language file.
    for (const wchar_t* verb : {L"Open", L"Explore", L"Edit", L"Print", L"Find"})
        m_comboOperation.AddString(verb);
    // The lists are empty when the base class does its first exchange, so the selection has to be
    // made here.
    m_comboOperation.SetCurSel(0);
    m_comboMode.AddString(GetLangText(L"Service", L"606", L"1: Normal Window"));
    m_comboMode.AddString(GetLangText(L"Service", L"607", L"2: Minimized"));
    m_comboMode.AddString(GetLangText(L"Service", L"608", L"3: Maximized"));
    m_comboMode.SetCurSel(0);
    UpdateData(TRUE); // the members take the first entries
    return TRUE;
}

CString MOpenDlg::GetMacroArgument() const {
    // The mode is the entry's place in its list, whatever the language's text of it says.
    CString mode;
    // An index outside 0 to 2, such as -1 for no selection, counts as the first entry: 2 gives
    // "3", -1 gives "1".
    mode.Format(L"%d", (m_nMode >= 0 && m_nMode <= 2 ? m_nMode : 0) + 1);
    // An empty field keeps its bar: notes.txt with Open, no parameters and the first mode gives
    // "notes.txt|Open||1".
    return m_strTarget + L"|" + m_strOperation + L"|" + m_strParameters + L"|" + mode;
}

void MOpenDlg::OnBrowse() {
    if (!UpdateData(TRUE))
        return;
    CFileDialog dialog(TRUE, nullptr, m_strTarget, OFN_PATHMUSTEXIST, L"All Files|*.*|", this);
    if (dialog.DoModal() == IDOK) {
        // UpdateData(FALSE) rewrites all the fields, which is why the typed values were read
        // before the file dialog opened.
        m_strTarget = dialog.GetPathName();
        UpdateData(FALSE);
    }
}

void MOpenDlg::OnTestNow() {
    if (!UpdateData(TRUE))
        return;
    ExecuteOpenMacro(GetMacroArgument());
}

void MOpenDlg::OnHelp() {
    OpenHelp(L"open-macros.html");
}

CString BuildOpenMacro(CWnd* parent) {
    MOpenDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return CString();
    return BuildMacroText(L"Open", dialog.GetMacroArgument());
}

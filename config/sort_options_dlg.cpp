/*
 * Shows the sort choices and hands them back in public members. OnInitDialog resets members and
 * controls to the defaults, and OnOK reads the controls into the members. A caller should
 * therefore use the members only when the dialog ended with OK; after a cancel they do not hold
 * what the user had chosen.
 */
#include "config/sort_options_dlg.h"

#include "framework/ddx.h"
#include "res/config_window_ids.h"
#include "settings/lang_text.h"

CSortOptionsDlg::CSortOptionsDlg(CWnd* parent, bool hasChildren)
    : CDialog(IDD_SORT_OPTIONS, parent), m_bHasChildren(hasChildren) {}

void CSortOptionsDlg::DoDataExchange(CDataExchange* pDX) {
    // Each DDX_Radio names the first button of its group and stores the position of the checked
    // one, so the order of the buttons decides what 0 and 1 mean.
    DDX_Radio(pDX, IDC_SORT_CURRENT_LEVEL, m_nTarget);
    DDX_Radio(pDX, IDC_SORT_BY_NAME, m_nSortBy);
    DDX_Check(pDX, IDC_SORT_RECURSIVE, m_bRecursive);
    DDX_Check(pDX, IDC_SORT_FOLDERS_FIRST, m_bFoldersFirst);
    DDX_Check(pDX, IDC_SORT_DESCENDING, m_bDescending);
    DDX_Check(pDX, IDC_SORT_DONT_SAVE, m_bDontSave);
}

BOOL CSortOptionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(GetLangText(L"Options", L"90", L"Sort options"));
    struct {
        int id;
        const wchar_t* key;
        const wchar_t* text;
    } const texts[] = {
        {IDC_SORT_TARGET_GROUP, L"91", L"Target:"},
        {IDC_SORT_CURRENT_LEVEL, L"92", L"&Items at the current level"},
        {IDC_SORT_SUB_ITEMS, L"93", L"&Sub-items of the current items"},
        {IDC_SORT_RECURSIVE, L"94", L"&Recursive processing"},
        {IDC_SORT_BY_GROUP, L"95", L"Sort by:"},
        {IDC_SORT_BY_NAME, L"96", L"&Name"},
        {IDC_SORT_BY_CREATION, L"97", L"&Creation order"},
        {IDC_SORT_FOLDERS_FIRST, L"98", L"&Folder first"},
        {IDC_SORT_DESCENDING, L"99", L"&Descending order"},
        {IDC_SORT_DONT_SAVE, L"100",
         L"D&on't save changes to database (you can use File -> Reopen Database in order to "
         L"restore current order)"},
    };
    for (const auto& t : texts)
        ::SetDlgItemTextW(m_hWnd, t.id, GetLangText(L"Options", t.key, t.text));
    ::EnableWindow(GetDlgItem(IDC_SORT_SUB_ITEMS), m_bHasChildren);
    // The reset comes after the base call, so it needs the UpdateData(FALSE) below to reach the
    // controls.
    m_nTarget = m_nSortBy = 0;
    m_bRecursive = m_bFoldersFirst = m_bDescending = m_bDontSave = FALSE;
    UpdateData(FALSE);
    return TRUE;
}

void CSortOptionsDlg::OnOK() {
    UpdateData(TRUE);
    CDialog::OnOK();
}

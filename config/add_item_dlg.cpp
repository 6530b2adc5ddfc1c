/*
 * Asks for the title, kind and place of a new item. The title box is offered the clipboard text in
 * shortened form, and OK closes the dialog only if a title remains after trimming. The members
 * match the controls only after UpdateData(TRUE).
 */
#include "config/add_item_dlg.h"

#include "config/conf_dlg/conf_dlg.h"
#include "framework/ddx.h"
#include "framework/msgbox.h"
#include "res/config_window_ids.h"
#include "settings/lang_text.h"
#include "shell/seldlg.h"

CAddItem::CAddItem(CWnd* parent, const wchar_t* title)
    : CDialog(IDD_ADD_ITEM, parent), m_strTitle(title) {}

void CAddItem::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ADD_TITLE, m_strTitle);
    DDX_Radio(pDX, IDC_ADD_KIND_FOLDER, m_nType);
    DDX_Check(pDX, IDC_ADD_TO_ROOT, m_bAddToRoot);
}

CString CAddItem::ShortenTitle(const CString& title) {
    if (title.GetLength() <= 20)
        return title;
    return title.Left(20) + L"...";
}

BOOL CAddItem::OnInitDialog() {
    CDialog::OnInitDialog();
    CString caption = GetLangText(L"Menu", L"16", L"New Item", 255);
    // The text is borrowed from a menu, and its mnemonic mark would appear literally in a caption.
    caption.Remove(L'&');
    SetWindowText(caption);
    struct {
        int id;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* text;
    } const texts[] = {
        {IDC_ADD_TITLE_GROUP, L"Service", L"35", L"Title:"},
        {IDC_ADD_KIND_GROUP, L"Service", L"36", L"This item should be:"},
        {IDC_ADD_KIND_FOLDER, L"Service", L"37", L"&Folder"},
        {IDC_ADD_KIND_RTF, L"Service", L"38", L"&Rich Text Format (RTF)"},
        {IDC_ADD_KIND_TEXT, L"Service", L"39", L"&Text (without formating, recommended)"},
        {IDC_ADD_TO_ROOT, L"Menu", L"39", L"&Add to root"},
    };
    for (const auto& t : texts)
        ::SetDlgItemTextW(m_hWnd, t.id, GetLangText(t.section, t.key, t.text, 255));

    const CVerbantineDlg* conf = g_pSelDlg ? g_pSelDlg->m_pConfDlg : nullptr;
    // Outside the strings view, neither a folder nor the root can be chosen.
    if (conf && !conf->IsStringsView()) {
        ::EnableWindow(GetDlgItem(IDC_ADD_KIND_FOLDER), FALSE);
        ::EnableWindow(GetDlgItem(IDC_ADD_TO_ROOT), FALSE);
    }
    // The edit control does the pasting, so a clipboard without text leaves the box as it was. The
    // result is read back, shortened and written again: 25 characters become 20 plus three dots.
    SendDlgItemMessage(IDC_ADD_TITLE, WM_PASTE);
    UpdateData(TRUE);
    m_strTitle = ShortenTitle(m_strTitle);
    UpdateData(FALSE);
    return TRUE;
}

void CAddItem::OnOK() {
    UpdateData(TRUE);
    m_strTitle.Trim();
    if (m_strTitle.IsEmpty()) {
        VbMessageBox(m_hWnd, L"Item Title is empty!", nullptr, MB_OK);
        ::SetFocus(GetDlgItem(IDC_ADD_TITLE));
        // Returning without EndDialog keeps the dialog open for another try.
        return;
    }
    EndDialog(IDOK);
}

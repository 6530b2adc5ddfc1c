/*
 * Builds a key-sequence macro by inserting names from a list into an edit. A double click, the Add
 * Key button and Enter in the list all lead to InsertKeyName, which first refreshes m_strKey and
 * m_strSequence from the controls and then changes only the edit. BuildControlMacro wraps the
 * accepted sequence.
 */
#include "config/macro_builders/mcontrol_dlg.h"

#include "config/macro_builders/macro_text_escape.h"
#include "engine/key_sequence_player.h"
#include "framework/ddx.h"
#include "res/resource.h"
#include "settings/lang_text.h"

BEGIN_MESSAGE_MAP(CMControlDlg, CDialog)
ON_LBN_DBLCLK(IDC_CONTROL_KEYS, InsertKeyName)
ON_COMMAND(IDC_CONTROL_ADD_KEY, InsertKeyName)
ON_COMMAND(IDC_CONTROL_HELP, OnHelp)
END_MESSAGE_MAP()

CMControlDlg::CMControlDlg(const KeySequencePlayer& player, CWnd* parent)
    : CDialog(IDD_MCONTROL, parent), m_player(player) {}

void CMControlDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONTROL_KEYS, m_listKeys);
    DDX_Text(pDX, IDC_CONTROL_SEQUENCE, m_strSequence);
    // The key name travels only from the list to the member. It is emptied first, so no selection
    // leaves it empty, which InsertKeyName takes as nothing to insert.
    if (pDX->m_bSaveAndValidate) {
        const int selected = m_listKeys.GetCurSel();
        m_strKey.Empty();
        if (selected != LB_ERR)
            m_listKeys.GetText(selected, m_strKey);
    }
}

BOOL CMControlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CString caption = GetLangText(L"Menu", L"41", L"&Send Control Keys");
    // The menu text carries a mnemonic mark, which a window caption would show as a plain
    // ampersand.
    caption.Replace(L"&", L"");
    SetWindowText(caption + L": %Control(...)%");
    SetDlgItemTextW(
        m_hWnd, IDC_CONTROL_PROMPT,
        GetLangText(L"Service", L"53",
                    L"Enter sequence of cotrol keys that should be sent to target window:"));
    SetDlgItemTextW(m_hWnd, IDC_CONTROL_ADD_KEY, GetLangText(L"Service", L"54", L"&Add Key"));
    for (const auto& name : m_player.GetKeyNames())
        m_listKeys.AddString(name.first.c_str());
    for (const auto& name : m_player.GetModifierNames())
        m_listKeys.AddString(name.first.c_str());
    return TRUE;
}

BOOL CMControlDlg::PreTranslateMessage(MSG* pMsg) {
    // Enter in the list adds the name; passed on, it would count as the dialog's own Enter key.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN &&
        pMsg->hwnd == m_listKeys.GetSafeHwnd()) {
        InsertKeyName();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CMControlDlg::InsertKeyName() {
    if (!UpdateData(TRUE) || m_strKey.IsEmpty())
        return;
    DWORD start = 0, end = 0;
    SendDlgItemMessage(IDC_CONTROL_SEQUENCE, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
    const std::wstring& sequence = m_strSequence.str();
    CString piece;
    // With the caret between A and B, inserting X gives A_X_B; at the end of "A_" it gives "A_X",
    // as an underscore already there is not doubled. The bounds checks cover both ends of the
    // text.
    if (start > 0 && start <= sequence.size() && sequence[start - 1] != L'_')
        piece += L"_";
    piece += m_strKey;
    if (end < sequence.size() && sequence[end] != L'_')
        piece += L"_";
    // TRUE lets the user undo the insertion.
    SendDlgItemMessage(IDC_CONTROL_SEQUENCE, EM_REPLACESEL, TRUE,
                       reinterpret_cast<LPARAM>(piece.GetString()));
}

void CMControlDlg::OnHelp() {
    OpenHelp(L"control-macros.html");
}

CString BuildControlMacro(const KeySequencePlayer& player, CWnd* parent) {
    CMControlDlg dialog(player, parent);
    if (dialog.DoModal() != IDOK)
        return CString();
    return BuildMacroText(L"Control", dialog.GetSequence());
}

/*
 * Lets the user choose or type a dictionary key, shows the value stored under it and returns a
 * macro naming that key. The entries belong to the selection dialog and are only read here, after
 * a reload if they are stale. Choosing and typing both go through ShowValue to ShowTypedValue,
 * which swaps two controls lying in the same place, one for plain text and one for RTF.
 * m_nShownType remembers which of them is up.
 */
#include "config/macro_builders/mdictionary_dlg.h"

#include "config/macro_builders/macro_text_escape.h"
#include "engine/value_macros.h"
#include "framework/ddx.h"
#include "kits/rulerrichedit.h"
#include "res/resource.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "shell/seldlg.h"
#include "store/databases.h"
#include "store/dictionary_map.h"

namespace {
constexpr UINT kRtfValueId = 32875;
constexpr int kRtfType = 1;
constexpr int kPlainType = 2;
} // namespace

BEGIN_MESSAGE_MAP(MDictionaryDlg, CDialog)
ON_CBN_SELENDOK(IDC_DICTIONARY_KEY, OnKeySelected)
ON_CBN_EDITUPDATE(IDC_DICTIONARY_KEY, OnKeyEdited)
END_MESSAGE_MAP()

MDictionaryDlg::MDictionaryDlg(CSelDlg& selDlg, CWnd* parent)
    : CDialog(IDD_MDICTIONARY, parent), m_selDlg(selDlg) {}

MDictionaryDlg::~MDictionaryDlg() {
    // The window is destroyed while its C++ object still exists; the pointer is null if the dialog
    // never opened.
    if (m_rtfValue && m_rtfValue->GetSafeHwnd())
        m_rtfValue->DestroyWindow();
}

void MDictionaryDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DICTIONARY_KEY, m_comboKey);
    DDX_Control(pDX, IDC_DICTIONARY_VALUE, m_editValue);
    // The combo box is exchanged by hand through its window text, so a typed key that is not in
    // the list is accepted too.
    if (pDX->m_bSaveAndValidate)
        m_strKey = m_comboKey.GetWindowText();
    else
        m_comboKey.SetWindowText(m_strKey);
    DDX_Text(pDX, IDC_DICTIONARY_VALUE, m_strValue);
}

BOOL MDictionaryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The reload fills the selection dialog's own map, so it is done before the combo box is
    // filled from it.
    if (m_selDlg.m_bTreeStale)
        LoadDictionaryMap(m_selDlg.m_dictionary, g_bUseLocalDB ? &g_dbLocal : nullptr);

    CString caption = GetLangText(L"Menu", L"72", L"Text from Dictionary");
    caption.Replace(L"&", L"");
    SetWindowText(caption + L": %Dictionary(...)%");
    SetDlgItemTextW(m_hWnd, IDC_DICTIONARY_KEY_LABEL, GetLangText(L"Menu", L"73", L"Key name:"));
    SetDlgItemTextW(m_hWnd, IDC_DICTIONARY_VALUE_LABEL, GetLangText(L"Menu", L"74", L"Key value"));

    // The rich edit takes over the plain edit's rectangle, converted to client coordinates. It is
    // created without WS_VISIBLE and so stays hidden until an RTF value is shown.
    RECT place = {};
    m_editValue.GetWindowRect(&place);
    ScreenToClient(&place);
    m_rtfValue = std::make_unique<CRulerRichEditCtrl>();
    // Framed like the plain edit it stands in for.
    if (m_rtfValue->Create(WS_CHILD | WS_TABSTOP | WS_BORDER, place, this, kRtfValueId)) {
        m_rtfValue->SetRulerVisible(false);
        m_rtfValue->SetToolbarVisible(true);
        m_rtfValue->GetToolbar().EnableWindow(FALSE);
        m_rtfValue->SetReadOnly(true);
    }

    for (const auto& entry : m_selDlg.m_dictionary)
        m_comboKey.AddString(entry.first);
    if (!m_selDlg.m_dictionary.empty()) {
        m_strKey = m_selDlg.m_dictionary.begin()->first;
        m_comboKey.SetCurSel(0);
        // Selecting an entry from code sends no notification, so the value has to be shown
        // explicitly.
        ShowValue(m_strKey);
    }
    return TRUE;
}

// An unknown key, such as one only half typed, shows the error text as a plain value.
void MDictionaryDlg::ShowValue(const CString& key) {
    const auto found = m_selDlg.m_dictionary.find(key);
    if (found == m_selDlg.m_dictionary.end())
        ShowTypedValue(kPlainType, kDictionaryKeyError);
    else
        ShowTypedValue(found->second.type, found->second.data);
}

// The controls are swapped only when the type changes. A type that is neither RTF nor plain leaves
// both as they are but is still remembered, so the next known type sets the visibility again.
void MDictionaryDlg::ShowTypedValue(int type, const CString& value) {
    if (type == kRtfType) {
        if (m_nShownType != kRtfType) {
            m_editValue.ShowWindow(SW_HIDE);
            m_rtfValue->ShowWindow(SW_SHOW);
        }
        m_rtfValue->SetRtfText(value);
    } else if (type == kPlainType) {
        if (m_nShownType != kPlainType) {
            m_rtfValue->ShowWindow(SW_HIDE);
            m_editValue.ShowWindow(SW_SHOW);
        }
        m_strValue = value;
        m_editValue.SetWindowText(m_strValue);
    }
    m_nShownType = type;
}

void MDictionaryDlg::OnKeySelected() {
    const int selected = m_comboKey.GetCurSel();
    if (selected == CB_ERR)
        return;
    CString key;
    // At this notification the edit part of the combo box can still hold the previous text, so the
    // key is read from the list.
    m_comboKey.GetLBText(selected, key);
    ShowValue(key);
}

void MDictionaryDlg::OnKeyEdited() {
    // Here the typed text is what counts, and the exchange brings it into m_strKey; the value
    // follows each edit of the key.
    if (!UpdateData(TRUE))
        return;
    ShowValue(m_strKey);
}

CString BuildDictionaryMacro(CSelDlg& selDlg, CWnd* parent) {
    MDictionaryDlg dialog(selDlg, parent);
    if (dialog.DoModal() != IDOK)
        return CString();
    return BuildMacroText(L"Dictionary", dialog.GetKeyName());
}

// The editors of the right-hand pane: the plain-text edit 1001 and the RTF editor 32827,
// chosen by the item's type; saving the edited text into its row; the conversions; the HTML
// commands and the insertion of macro texts.
#include "config/conf_dlg/conf_dlg.h"

#include "engine/cf_html.h"
#include "engine/clipboard.h"
#include "framework/msgbox.h"
#include "res/config_window_ids.h"
#include "shell/seldlg.h"
#include "store/item_text.h"
#include "store/tree_editing.h"

#include <algorithm>

namespace {

// The RTF editor's limit while a whole text goes in: more than any text it is given.
constexpr long kWholeTextLimit = 0x7FFFFFFE;

// The characters a text takes in an editor: a rich edit keeps a line break as one.
int EditorLength(const CString& text, bool rtf) {
    int length = text.GetLength();
    if (rtf) {
        const wchar_t* p = text.GetString();
        for (int i = 0; i + 1 < text.GetLength(); ++i) {
            if (p[i] == L'\r' && p[i + 1] == L'\n')
                --length;
        }
    }
    return length;
}

} // namespace

// Both editors exist all the time and only one is shown: any type other than RTF or plain text,
// such as 0 for no item, hides both. When the type stays the same only the macro menu is
// refreshed, because it also depends on the view. m_nItemType starts at -10, so even a first call
// with type 0 takes effect.
void CVerbantineDlg::ShowEditorForType(int type) {
    if (type == m_nItemType) {
        UpdateInsertMacrosMenu();
        return;
    }
    const bool rtf = type == static_cast<int>(ItemType::RtfString);
    const bool text = type == static_cast<int>(ItemType::TextString);
    m_edit.ShowWindow(text ? SW_SHOW : SW_HIDE);
    m_richEdit.ShowWindow(rtf ? SW_SHOW : SW_HIDE);
    m_nItemType = type;
    UpdateInsertMacrosMenu();
}

// Edits are recorded in two places: m_bTextChanged, and the RTF editor's own modified flag. Code
// that loads, saves or discards a text has to clear both, or the next save writes a text that
// nobody edited.
bool CVerbantineDlg::HasUnsavedText() const {
    return m_bTextChanged || m_richEdit.IsModified();
}

bool CVerbantineDlg::IsTextEditable() const {
    return !IsReadOnlyView() && m_bHasSelection && !m_bTextUnread;
}

void CVerbantineDlg::ApplyEditorsReadOnly() {
    const bool editable = IsTextEditable();
    m_edit.SetReadOnly(!editable);
    m_richEdit.SetReadOnly(!editable);
    m_richEdit.GetToolbar().EnableWindow(editable);
}

bool CVerbantineDlg::SaveCurrentItemText(HTREEITEM item) {
    // A text that was never read must not be written over the stored one.
    if (IsReadOnlyView() || m_bTextUnread || !HasUnsavedText())
        return true;
    // The failure's message box deactivates the window, which saves again: not twice.
    if (m_bSavingText)
        return false;
    if (!item)
        item = m_tree.GetSelectedItem();
    if (!item)
        return true;
    const ItemType type = m_tree.GetItemType(item);
    CString data;
    if (type == ItemType::TextString) {
        UpdateData(TRUE);
        data = m_strText;
    } else if (type == ItemType::RtfString) {
        data = m_richEdit.GetRtfText();
    } else {
        return true;
    }
    m_bSavingText = true;
    bool saved = false;
    try {
        CString sql;
        sql.Format(L"UPDATE %s SET data='%s' WHERE id='%i'", ViewTable(),
                   static_cast<const wchar_t*>(EscapeSqlString(data)), m_tree.GetItemId(item));
        m_db.ExecuteCommand(sql);
        saved = true;
    } catch (const CppSQLite3Exception& e) {
        // The text stays in the editor and stays marked unsaved, so the next leave or close
        // tries again.
        MessageBox(CString(L"Verbantine: Can't update text.\n Error # 1  - ") + e.GetErrorMessage(),
                   nullptr, MB_ICONERROR);
    }
    m_bSavingText = false;
    if (!saved)
        return false;
    m_bTextChanged = false;
    m_richEdit.SetModifiedFlag(false);
    m_bModified = true;
    MarkSelectionTreeStale();
    return true;
}

void CVerbantineDlg::LoadItemText(HTREEITEM item) {
    const ItemType type = item ? m_tree.GetItemType(item) : ItemType::None;
    bool read = true;
    if (type == ItemType::TextString) {
        read = ReadStringByHTREEITEM(m_tree, item, m_db, m_db, IsStringsView(), m_strText);
        m_edit.SetWindowText(m_strText);
    } else if (type == ItemType::RtfString) {
        CString rtf;
        read = ReadStringByHTREEITEM(m_tree, item, m_db, m_db, IsStringsView(), rtf);
        FillRtfEditor(rtf, true);
        m_richEdit.SetModifiedFlag(false);
    }
    m_bTextChanged = false;
    m_bTextUnread = !read;
    ApplyEditorsReadOnly();
    UpdateInsertMacrosMenu();
}

void CVerbantineDlg::FillRtfEditor(const CString& text, bool asRtf) {
    CRichEditCtrl& inner = m_richEdit.GetRichEditCtrl();
    // The whole text goes in first; then the limit leaves it as much room again as a short
    // text has.
    inner.LimitText(kWholeTextLimit);
    if (asRtf)
        m_richEdit.SetRtfText(text);
    else
        m_richEdit.SetWindowText(text);
    const long long length = inner.GetTextLengthEx(GTL_NUMCHARS | GTL_PRECISE);
    const long long limit = std::max<long long>(m_nRtfLimit, length + m_nRtfLimit);
    inner.LimitText(static_cast<long>(std::min<long long>(limit, kWholeTextLimit)));
}

bool CVerbantineDlg::InsertionFits(bool rtf, int length) {
    long long current = 0;
    long long selected = 0;
    long long limit = 0;
    if (rtf) {
        const CRichEditCtrl& inner = m_richEdit.GetRichEditCtrl();
        long start = 0, end = 0;
        inner.GetSel(start, end);
        current = inner.GetTextLengthEx(GTL_NUMCHARS | GTL_PRECISE);
        selected = end - start;
        limit = inner.GetLimitText();
    } else {
        int start = 0, end = 0;
        m_edit.GetSel(start, end);
        current = m_edit.GetWindowTextLength();
        selected = end - start;
        limit = m_edit.GetLimitText();
    }
    const long long room = std::max<long long>(limit - (current - selected), 0);
    if (length <= room)
        return true;
    // The room is less than the length, an int.
    CString text;
    text.Format(L"Verbantine: The text does not fit into the string: it has %i characters, "
                L"the string can take %i more.\nNothing was inserted.",
                length, static_cast<int>(room));
    MessageBox(text, nullptr, MB_ICONEXCLAMATION);
    return false;
}

bool CVerbantineDlg::ClipboardTextFits(bool rtf) {
    CString text;
    if (!GetClipboardText(text))
        return true;
    return InsertionFits(rtf, EditorLength(text, rtf));
}

void CVerbantineDlg::OnChangeEditor() {
    m_bTextChanged = true;
}

void CVerbantineDlg::InsertMacroText(const wchar_t* text) {
    // A replacement goes in also where the user cannot type.
    if (!IsTextEditable())
        return;
    const bool rtf = m_nItemType == static_cast<int>(ItemType::RtfString);
    if (rtf) {
        if (InsertionFits(true, EditorLength(text, true)))
            m_richEdit.GetRichEditCtrl().ReplaceSel(text, TRUE);
        m_richEdit.GetRichEditCtrl().SetFocus();
    } else if (m_nItemType == static_cast<int>(ItemType::TextString)) {
        m_edit.ReplaceSel(text, TRUE);
        m_edit.SetFocus();
    }
}

void CVerbantineDlg::OnUpdateConvertToRtf(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsTextEditable() && m_nItemType == static_cast<int>(ItemType::TextString));
}

void CVerbantineDlg::OnUpdateConvertToText(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsTextEditable() && m_nItemType == static_cast<int>(ItemType::RtfString));
}

void CVerbantineDlg::OnConvertToRtf() {
    HTREEITEM item = m_tree.GetSelectedItem();
    // A text that was not read would be converted to an empty one.
    if (!item || !IsTextEditable() || m_nItemType != static_cast<int>(ItemType::TextString))
        return;
    UpdateData(TRUE);
    FillRtfEditor(m_strText, false);
    const CString rtf = m_richEdit.GetRtfText();
    try {
        CString sql;
        sql.Format(L"UPDATE %s SET type=%i, data='%s' WHERE id=%i", ViewTable(), 1,
                   static_cast<const wchar_t*>(EscapeSqlString(rtf)), m_tree.GetItemId(item));
        m_db.ExecuteCommand(sql);
    } catch (const CppSQLite3Exception& e) {
        MessageBox(CString(L"Verbantine: Can't convert to RTF.. .\n Error #25  - ") +
                       e.GetErrorMessage(),
                   nullptr, MB_ICONERROR);
        return;
    }
    // The text was written with the conversion.
    m_bTextChanged = false;
    m_richEdit.SetModifiedFlag(false);
    m_tree.SetItemType(item, ItemType::RtfString);
    ShowEditorForType(static_cast<int>(ItemType::RtfString));
    m_bModified = true;
    MarkSelectionTreeStale();
}

void CVerbantineDlg::OnConvertToText() {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item || !IsTextEditable() || m_nItemType != static_cast<int>(ItemType::RtfString))
        return;
    const CString plain = m_richEdit.GetPlainText();
    try {
        CString sql;
        sql.Format(L"UPDATE %s SET type=%i, data='%s' WHERE id=%i", ViewTable(), 2,
                   static_cast<const wchar_t*>(EscapeSqlString(plain)), m_tree.GetItemId(item));
        m_db.ExecuteCommand(sql);
    } catch (const CppSQLite3Exception& e) {
        MessageBox(CString(L"Verbantine: Can't convert to Plane Text.. .\n Error #26  - ") +
                       e.GetErrorMessage(),
                   nullptr, MB_ICONERROR);
        return;
    }
    m_strText = plain;
    m_edit.SetWindowText(m_strText);
    m_bTextChanged = false;
    m_richEdit.SetModifiedFlag(false);
    m_tree.SetItemType(item, ItemType::TextString);
    ShowEditorForType(static_cast<int>(ItemType::TextString));
    m_bModified = true;
    MarkSelectionTreeStale();
}

void CVerbantineDlg::InsertClipboardHtml() {
    if (!IsTextEditable() || m_nItemType != static_cast<int>(ItemType::TextString))
        return;
    const CString html = ClipboardHtmlToItemText();
    if (html.IsEmpty())
        return;
    m_edit.SetSel(0, -1);
    m_edit.ReplaceSel(CString(PasteAsHtmlMarker) + html, TRUE);
    m_edit.SetFocus();
}

void CVerbantineDlg::InsertClipboardHtmlFragment() {
    if (!IsTextEditable() || m_nItemType != static_cast<int>(ItemType::TextString))
        return;
    const CString fragment = GetClipboardHtmlFragment();
    if (fragment.IsEmpty())
        return;
    m_edit.ReplaceSel(fragment, TRUE);
    UpdateData(TRUE);
    if (!IsHtmlItemText(m_strText)) {
        m_strText = CString(PasteAsHtmlMarker) + L"\r\n" + m_strText;
        UpdateData(FALSE);
        m_bTextChanged = true;
    }
    m_edit.SetFocus();
}

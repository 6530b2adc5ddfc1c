// The editors of the right-hand pane: the plain-text edit 1001 and the RTF editor 32827,
// chosen by the item's type; saving the edited text into its row; the conversions; the HTML
// commands and the insertion of macro texts.
#include "config/conf_dlg/conf_dlg.h"

#include "engine/cf_html.h"
#include "framework/msgbox.h"
#include "res/config_window_ids.h"
#include "shell/seldlg.h"
#include "store/item_text.h"
#include "store/tree_editing.h"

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

bool CVerbantineDlg::SaveCurrentItemText(HTREEITEM item) {
    if (IsReadOnlyView() || !HasUnsavedText())
        return true;
    // The failure's message box deactivates the window, which saves again: not twice.
    if (m_bSavingText)
        return false;
    // The selection change passes the item being left explicitly; commands pass null and mean the
    // selected one.
    if (!item)
        item = m_tree.GetSelectedItem();
    if (!item)
        return true;
    // The tree's type decides which editor is read, so it has to agree with the editor on show. An
    // item that is neither text nor RTF has no text to write and counts as saved.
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
        // The text stands between single quotes in the statement, so an apostrophe in it would end
        // the literal early if it were not escaped.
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
    // Reached only after the UPDATE succeeded. m_bModified then marks the working copy as changed,
    // so that it is copied back later.
    m_bTextChanged = false;
    m_richEdit.SetModifiedFlag(false);
    m_bModified = true;
    MarkSelectionTreeStale();
    return true;
}

void CVerbantineDlg::LoadItemText(HTREEITEM item) {
    // A null item gets the type None, loads nothing and just ends up with the changed flag
    // cleared.
    const ItemType type = item ? m_tree.GetItemType(item) : ItemType::None;
    if (type == ItemType::TextString) {
        m_strText = GetStringByHTREEITEM(m_tree, item, m_db, m_db, IsStringsView());
        m_edit.SetWindowText(m_strText);
    } else if (type == ItemType::RtfString) {
        m_richEdit.SetRtfText(GetStringByHTREEITEM(m_tree, item, m_db, m_db, IsStringsView()));
        m_richEdit.SetModifiedFlag(false);
    }
    // Cleared last, so that a change notice raised while the editor is being filled does not count
    // as an edit.
    m_bTextChanged = false;
}

void CVerbantineDlg::OnChangeEditor() {
    m_bTextChanged = true;
}

void CVerbantineDlg::InsertMacroText(const wchar_t* text) {
    if (m_nItemType == static_cast<int>(ItemType::RtfString)) {
        // TRUE lets the user undo the insertion. The focus goes back to the editor so that typing
        // continues behind the inserted text.
        m_richEdit.GetRichEditCtrl().ReplaceSel(text, TRUE);
        m_richEdit.GetRichEditCtrl().SetFocus();
    } else if (m_nItemType == static_cast<int>(ItemType::TextString)) {
        m_edit.ReplaceSel(text, TRUE);
        m_edit.SetFocus();
    }
}

void CVerbantineDlg::OnUpdateConvertToRtf(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!IsReadOnlyView() && m_nItemType == static_cast<int>(ItemType::TextString));
}

void CVerbantineDlg::OnUpdateConvertToText(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!IsReadOnlyView() && m_nItemType == static_cast<int>(ItemType::RtfString));
}

void CVerbantineDlg::OnConvertToRtf() {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item || IsReadOnlyView() || m_nItemType != static_cast<int>(ItemType::TextString))
        return;
    // Takes the text as it stands in the edit, unsaved typing included, so no separate save is
    // needed before the conversion.
    UpdateData(TRUE);
    // The hidden RTF editor serves as the converter: it is given the plain text and hands it back
    // as RTF.
    m_richEdit.SetWindowText(m_strText);
    const CString rtf = m_richEdit.GetRtfText();
    try {
        CString sql;
        // Type and data change in one statement, so a row never holds RTF under the plain-text
        // type. For item 12 of a strings view it begins "UPDATE common SET type=1, data='" and
        // ends "WHERE id=12".
        sql.Format(L"UPDATE %s SET type=%i, data='%s' WHERE id=%i", ViewTable(), 1,
                   static_cast<const wchar_t*>(EscapeSqlString(rtf)), m_tree.GetItemId(item));
        m_db.ExecuteCommand(sql);
    } catch (const CppSQLite3Exception& e) {
        MessageBox(CString(L"Verbantine: Can't convert to RTF.. .\n Error #25  - ") +
                       e.GetErrorMessage(),
                   nullptr, MB_ICONERROR);
        // Nothing but the hidden editor has been touched yet: the item keeps its type and the
        // plain-text editor stays on show.
        return;
    }
    // The text was written with the conversion.
    m_bTextChanged = false;
    m_richEdit.SetModifiedFlag(false);
    // The tree's type and the shown editor change together, because saving chooses the editor by
    // the first and inserting a macro by the second.
    m_tree.SetItemType(item, ItemType::RtfString);
    ShowEditorForType(static_cast<int>(ItemType::RtfString));
    m_bModified = true;
    MarkSelectionTreeStale();
}

void CVerbantineDlg::OnConvertToText() {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item || IsReadOnlyView() || m_nItemType != static_cast<int>(ItemType::RtfString))
        return;
    // Only the characters survive; the formatting is dropped with the old data, which the UPDATE
    // below overwrites.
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
    // The text is already in the row, so the flags are cleared once the edit has been filled with
    // it.
    m_bTextChanged = false;
    m_richEdit.SetModifiedFlag(false);
    m_tree.SetItemType(item, ItemType::TextString);
    ShowEditorForType(static_cast<int>(ItemType::TextString));
    m_bModified = true;
    MarkSelectionTreeStale();
}

void CVerbantineDlg::InsertClipboardHtml() {
    if (IsReadOnlyView() || m_nItemType != static_cast<int>(ItemType::TextString))
        return;
    const CString html = ClipboardHtmlToItemText();
    if (html.IsEmpty())
        return;
    // Selects everything, so the clipboard's HTML replaces the whole text. An empty result has
    // returned above and leaves the text alone.
    m_edit.SetSel(0, -1);
    m_edit.ReplaceSel(CString(PasteAsHtmlMarker) + html, TRUE);
    m_edit.SetFocus();
}

void CVerbantineDlg::InsertClipboardHtmlFragment() {
    if (IsReadOnlyView() || m_nItemType != static_cast<int>(ItemType::TextString))
        return;
    const CString fragment = GetClipboardHtmlFragment();
    if (fragment.IsEmpty())
        return;
    // Unlike InsertClipboardHtml, this replaces only the selection, or inserts at the caret, and
    // keeps the rest of the text.
    m_edit.ReplaceSel(fragment, TRUE);
    // ReplaceSel changed the control alone; m_strText has to be read back before it can be tested
    // for the marker.
    UpdateData(TRUE);
    if (!IsHtmlItemText(m_strText)) {
        // The marker goes on a line of its own before the whole text, and only if it is not there
        // yet, so a second fragment does not add another.
        m_strText = CString(PasteAsHtmlMarker) + L"\r\n" + m_strText;
        UpdateData(FALSE);
        // Set by hand, because a multiline edit sends no change notice for a text that is set as a
        // whole.
        m_bTextChanged = true;
    }
    m_edit.SetFocus();
}

// Item commands: add, rename, delete, bold, move up and down, sort; the gating by the toolbar's
// enabled state; the selection change; the row copy of a copying drag.
#include "config/conf_dlg/conf_dlg.h"

#include "config/conf_dlg/conf_dlg_prompts.h"
#include "engine/engine_globals.h"
#include "framework/msgbox.h"
#include "res/config_window_ids.h"
#include "settings/lang_text.h"
#include "shell/seldlg.h"
#include "store/tree_editing.h"

namespace {

// The stop-icon message of a failed statement: the command's fixed text, then the error's.
void ShowDbError(CWnd& owner, const wchar_t* text, const CppSQLite3Exception& e) {
    owner.MessageBox(CString(text) + e.GetErrorMessage(), nullptr, MB_ICONERROR);
}

} // namespace

// ---- Gating ----

bool CVerbantineDlg::IsGateOpen(UINT id) const {
    // The toolbar button's state is the one record of whether a command is allowed. Menu updates
    // and the commands themselves read it, so a key press obeys the same rule as a click.
    return m_toolBar.IsButtonEnabled(id);
}

void CVerbantineDlg::UpdateEditState(HTREEITEM item) {
    ApplyEditState(item ? item : m_tree.GetSelectedItem());
}

void CVerbantineDlg::ApplyEditState(HTREEITEM item) {
    m_bHasSelection = item != nullptr;
    const bool writable = !IsReadOnlyView();
    const bool editable = writable && m_bHasSelection;
    if (!item) {
        m_strText.Empty();
        m_edit.SetWindowText(L"");
        FillRtfEditor(L"", false);
        m_bTextChanged = false;
        m_bTextUnread = false;
        m_richEdit.SetModifiedFlag(false);
        ShowEditorForType(0);
    }
    ApplyEditorsReadOnly();
    m_toolBar.EnableButton(ID_ADD_ITEM, writable && !m_bFiltered);
    m_toolBar.EnableButton(ID_DELETE_ITEM, editable);
    EnableMoveButtons(item);
    m_tree.m_bDragAllowed = writable && IsStringsView() && !m_bFiltered;
}

void CVerbantineDlg::EnableMoveButtons(HTREEITEM item) {
    // A null item makes this false, and the sibling queries below are then not reached. Of three
    // siblings A, B and C, A can only move down, B both ways and C only up.
    const bool movable = !IsReadOnlyView() && IsStringsView() && item && !m_bFiltered;
    m_toolBar.EnableButton(ID_MOVE_DOWN, movable && m_tree.GetNextSiblingItem(item));
    m_toolBar.EnableButton(ID_MOVE_UP, movable && m_tree.GetPrevSiblingItem(item));
}

void CVerbantineDlg::OnUpdateAddItem(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!IsReadOnlyView() && !m_bFiltered);
}

void CVerbantineDlg::OnUpdateDeleteItem(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsGateOpen(ID_DELETE_ITEM));
}

void CVerbantineDlg::OnUpdateMoveUp(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsGateOpen(ID_MOVE_UP));
}

void CVerbantineDlg::OnUpdateMoveDown(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsGateOpen(ID_MOVE_DOWN));
}

void CVerbantineDlg::OnUpdateSortItems(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!IsReadOnlyView() && IsStringsView() && !m_bFiltered && m_bHasSelection);
}

void CVerbantineDlg::OnUpdateMarkBold(CCmdUI* pCmdUI) {
    const bool enabled = !IsReadOnlyView() && IsStringsView() && m_bHasSelection;
    pCmdUI->Enable(enabled);
    // The selected item is asked for its bold state only when enabled, that is, when there is a
    // selection.
    pCmdUI->SetCheck(enabled && m_tree.IsItemBold(m_tree.GetSelectedItem()) ? 1 : 0);
}

// ---- Selection ----

void CVerbantineDlg::OnTreeSelChanging(NMHDR* pNMHDR, LRESULT* pResult) {
    // Switched off while commands delete or replace tree items themselves; they then set up the
    // editors on their own.
    if (!m_bSelChangeEnabled)
        return;
    const NMTREEVIEWW* info = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
    // A text that could not be saved keeps its item selected: leaving would lose it.
    if (info->itemOld.hItem && !SaveCurrentItemText(info->itemOld.hItem)) {
        *pResult = TRUE;
        return;
    }
    HTREEITEM item = info->itemNew.hItem;
    // The tree still reports the item being left as selected: a null new item means none.
    ApplyEditState(item);
    // Order matters: ApplyEditState has emptied the editors if there is no item, the matching
    // editor is shown next, and the text is loaded last, which also clears the changed flag.
    ShowEditorForType(item ? static_cast<int>(m_tree.GetItemType(item)) : 0);
    LoadItemText(item);
}

void CVerbantineDlg::OnTreeDblClk(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
    // Enter in the tree arrives here too, as a notification sent by PreTranslateMessage. The
    // result 1 suppresses the tree's own handling, which would toggle a folder a second time.
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    if (m_tree.IsContainer(item))
        m_tree.Expand(item, TVE_TOGGLE);
    else
        OnRenameItem();
}

// ---- Add ----

void CVerbantineDlg::OnAddItem() {
    if (IsReadOnlyView() || m_bFiltered)
        return;
    if (!SaveCurrentItemText(nullptr))
        return;
    AddItemAnswer answer;
    if (!GetConfDlgPrompts().addItem(this, answer))
        return;
    const bool strings = IsStringsView();
    const ItemType type = static_cast<ItemType>(answer.type);
    // Dictionary entries are a flat list of strings.
    if (!strings && type == ItemType::Folder)
        return;

    HTREEITEM selected = m_tree.GetSelectedItem();
    HTREEITEM parent = nullptr;
    if (strings && !answer.addToRoot && selected)
        parent = m_tree.IsContainer(selected) ? selected : m_tree.GetParentItem(selected);

    HTREEITEM item = m_tree.AddItem(answer.title, 0, type, false, false, parent, TVI_LAST);
    if (!item)
        return;
    try {
        CString sql;
        if (strings)
            sql.Format(L"INSERT INTO common VALUES(NULL,%i,%i,%i,'%s','',0,0,0,0,'','')",
                       m_tree.GetItemId(parent), 0, answer.type,
                       static_cast<const wchar_t*>(EscapeSqlString(answer.title)));
        else
            sql.Format(L"INSERT INTO dictionary VALUES(NULL,%i,%i,%i,'%s','',0,0,'','')", 0, 0,
                       answer.type, static_cast<const wchar_t*>(EscapeSqlString(answer.title)));
        m_db.ExecuteCommand(sql);
        m_tree.SetItemId(item, static_cast<int>(m_db.LastInsertId()));
    } catch (const CppSQLite3Exception& e) {
        // An item without a row must not stay: every row operation on it would miss, and the
        // subtree delete of its id 0 would take the whole table.
        m_bSelChangeEnabled = false;
        m_tree.DeleteItem(item);
        m_bSelChangeEnabled = true;
        ShowDbError(*this, L"Verbantine: Can't add new item.\n Error # 27  - ", e);
        return;
    }
    m_bModified = true;
    MarkSelectionTreeStale();

    m_tree.SelectItem(item);
    // A clipboard text that does not fit is not cut: nothing is pasted, and the user is told.
    const bool rtf = type == ItemType::RtfString;
    if ((type == ItemType::TextString || rtf) && IsTextEditable() && ClipboardTextFits(rtf)) {
        if (rtf) {
            m_richEdit.GetRichEditCtrl().SendMessage(WM_PASTE);
            m_richEdit.GetRichEditCtrl().SendMessage(EM_SETMODIFY, 1);
        } else {
            m_edit.SendMessage(WM_PASTE);
            m_bTextChanged = true;
        }
    }

    if (strings) {
        UpdateEditState(nullptr);
        UpdatePositions(m_db, m_tree, parent, false);
    } else if (SaveIfModified(false)) {
        OpenView(true);
    }
}

// ---- Rename ----

void CVerbantineDlg::OnRenameItem() {
    // Renaming shares the delete button's gate: both need a writable view and a selected item.
    if (!IsGateOpen(ID_DELETE_ITEM))
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item || !SaveCurrentItemText(nullptr))
        return;
    UpdateData(TRUE);
    CString text;
    const int result = GetConfDlgPrompts().enterText(
        this, GetLangText(L"Service", L"34", L"Rename Item", 127),
        GetLangText(L"Service", L"35", L"Title:", 127), m_tree.GetItemText(item), text);
    // The trimmed copy serves only for the test: a title of blanks alone is refused, while " abc "
    // is stored with its blanks.
    CString trimmed = text;
    if (result != 1 || trimmed.Trim().IsEmpty())
        return;
    try {
        CString sql;
        sql.Format(L"UPDATE %s SET name='%s' WHERE id=%i", ViewTable(),
                   static_cast<const wchar_t*>(EscapeSqlString(text)), m_tree.GetItemId(item));
        m_db.ExecuteCommand(sql);
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(*this, L"Verbantine: Can't update the item after rename.\n Error #31  - ", e);
        return;
    }
    // The tree follows only after the row was updated, so a failed statement leaves the old title
    // in both.
    m_tree.SetItemText(item, text);
    MarkSelectionTreeStale();
    m_bModified = true;
    if (!IsStringsView() && SaveIfModified(false))
        OpenView(true);
}

// ---- Delete ----

void CVerbantineDlg::OnDeleteItem() {
    if (!IsGateOpen(ID_DELETE_ITEM))
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    // Fetched now, because the item's handle is no longer valid once it is deleted, and the parent
    // is needed for storing the positions.
    HTREEITEM parent = m_tree.GetParentItem(item);
    const CString question =
        GetLangText(L"Service", L"15", L"Do you want to delete selected string?", 255);
    if (MessageBox(question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        SaveCurrentItemText(nullptr);
        return;
    }
    const bool strings = IsStringsView();
    const int id = m_tree.GetItemId(item);
    // The rows go first; if that fails, the tree item and its text stay as they are.
    if (!(strings ? DeleteRecordTree(m_db, id) : DeleteDictionaryRecord(m_db, id)))
        return;

    // The text of a deleted item is gone with its row.
    m_bTextChanged = false;
    m_richEdit.SetModifiedFlag(false);
    // Deleting the selected item makes the tree select another one. With the handler active, that
    // would run in the middle of the deletion; the editors are set up once below instead.
    m_bSelChangeEnabled = false;
    m_tree.DeleteItem(item);
    m_bSelChangeEnabled = true;
    HTREEITEM next = m_tree.GetSelectedItem();
    // If the tree is now empty, next is null, and the three calls empty and hide the editors.
    UpdateEditState(next);
    ShowEditorForType(next ? static_cast<int>(m_tree.GetItemType(next)) : 0);
    LoadItemText(next);

    if (strings) {
        // A filtered tree need not show every sibling, so positions are not taken from it; the
        // deletion is only noted.
        if (m_bFiltered)
            m_bDeletedWhileFiltered = true;
        else
            UpdatePositions(m_db, m_tree, parent, false);
        // The remembered handle may belong to the deleted item or to one beneath it.
        g_hLastPastedItem = nullptr;
    }
    MarkSelectionTreeStale();
    m_bModified = true;
}

// ---- Bold ----

void CVerbantineDlg::OnMarkBold() {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item || IsReadOnlyView() || !IsStringsView() || !SaveCurrentItemText(nullptr))
        return;
    UpdateData(TRUE);
    const bool bold = !m_tree.IsItemBold(item);
    try {
        CString sql;
        sql.Format(L"UPDATE common SET int1=%i WHERE id=%i", bold ? 1 : 0, m_tree.GetItemId(item));
        m_db.ExecuteCommand(sql);
    } catch (const CppSQLite3Exception& e) {
        // The record, the tree and the row keep the old state together.
        ShowDbError(*this, L"Verbantine: Can't mark item bold.\n Error # 158 - ", e);
        return;
    }
    // The state is kept twice: the tree's own record, which IsItemBold reads, and the control's
    // display state. The mask TVIS_BOLD leaves the item's other states, such as expanded,
    // untouched.
    m_tree.SetItemBold(item, bold);
    m_tree.SetItemState(item, bold ? TVIS_BOLD : 0, TVIS_BOLD);
    MarkSelectionTreeStale();
    m_bModified = true;
}

// ---- Move ----

void CVerbantineDlg::OnMoveUp() {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!IsGateOpen(ID_MOVE_UP) || !item)
        return;
    HTREEITEM previous = m_tree.GetPrevSiblingItem(item);
    if (!previous || !SaveCurrentItemText(nullptr))
        return;
    try {
        // Moves the previous sibling behind the selected item instead of moving the selected one:
        // from A, B with B selected, A goes after B and gives B, A. The selected item remains the
        // same tree item, so its editor needs no reloading.
        m_tree.MoveOrCopy(previous, m_tree.GetParentItem(item), item, true);
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(*this, L"Verbantine: Can't move up item.\n Error # 32  - ", e);
        return;
    }
    m_bModified = true;
    // The neighbours have changed: an item that reached the top loses its move-up button.
    UpdateEditState(nullptr);
}

void CVerbantineDlg::OnMoveDown() {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!IsGateOpen(ID_MOVE_DOWN) || !item)
        return;
    HTREEITEM next = m_tree.GetNextSiblingItem(item);
    if (!next || !SaveCurrentItemText(nullptr))
        return;
    // Here the selected item itself is replaced by a new one, so the selection changes on the way.
    // The handler is off until the move is done and has to be switched on again on both paths.
    m_bSelChangeEnabled = false;
    HTREEITEM moved = nullptr;
    try {
        moved = m_tree.MoveOrCopy(item, m_tree.GetParentItem(item), next, true);
        m_tree.SelectItem(moved);
    } catch (const CppSQLite3Exception& e) {
        m_bSelChangeEnabled = true;
        ShowDbError(*this, L"Verbantine: Can't move down item.\n Error # 33  - ", e);
        return;
    }
    m_bSelChangeEnabled = true;
    m_bModified = true;
    // The moved item is a new tree item: its text goes into the editor again (it was saved
    // above), or what is typed next would be written over it.
    ShowEditorForType(static_cast<int>(m_tree.GetItemType(moved)));
    LoadItemText(moved);
    UpdateEditState(nullptr);
}

// ---- Sort ----

void CVerbantineDlg::OnSortItems() {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (IsReadOnlyView() || !IsStringsView() || m_bFiltered || !item)
        return;
    if (!SaveCurrentItemText(nullptr))
        return;
    SortAnswer answer;
    if (!GetConfDlgPrompts().sortOptions(this, m_tree.GetChildItem(item) != nullptr, answer))
        return;
    // Target 0 sorts the level the selected item stands in, where a null parent means the top
    // level; any other target sorts the item's children.
    HTREEITEM level = answer.target == 0 ? m_tree.GetParentItem(item) : item;
    m_tree.SortItems(level, answer.recursive, answer.sortBy == 0 ? kSortByName : kSortById,
                     answer.descending, answer.foldersFirst);
    // Stored positions are a change of the working copy like any other: it is copied back.
    if (!answer.dontSave && UpdatePositions(m_db, m_tree, level, answer.recursive))
        m_bModified = true;
    // Sorting can give the selected item other neighbours, or make it the first or last of its
    // level.
    EnableMoveButtons(m_tree.GetSelectedItem());
}

// ---- Row copy ----

int CVerbantineDlg::CopyRecord(int oldId, int newPid, int position) {
    // Dictionary entries are not copied; the tree's copy reports that it found no row.
    if (!IsStringsView())
        return -1;
    try {
        return CopyCommonRow(m_db, oldId, newPid, position);
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(*this,
                    L"Verbantine: Can't update database after drag&drop operation.\n Error #31  - ",
                    e);
        // Shown once: the drop that rolls back shows nothing more.
        throw ReportedDbFailure(e);
    }
}

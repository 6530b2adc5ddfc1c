/*
 * Runs a tree control whose items carry records, with one map from item handle to record and one
 * from row id to items. Insertion goes straight to the control's window procedure and fills the
 * maps; the control's delete notification empties them and frees the record. That notification
 * goes to the parent window, so the class hooks the parent to get it back, and the hook must be in
 * place from the first insertion to the last deletion. Up and Down can also wrap round at the ends
 * of the tree.
 */
#include "store/mytreectrl.h"

#include <algorithm>

#include "settings/globals.h"
#include "store/selection_host.h"

#include <exception>

namespace {
// Drag cursors in the program's resources (IDC_DRAG_MOVE, IDC_DRAG_COPY of res/resource.h).
constexpr WORD kMoveCursorId = 104;
constexpr WORD kCopyCursorId = 105;

// History labels show this many characters of the captured text.
constexpr int kHistoryLabelLength = 50;

ItemRecord* RecordOf(LPARAM data) {
    return reinterpret_cast<ItemRecord*>(data);
}
} // namespace

BEGIN_MESSAGE_MAP(MyCTreeCtr, CTreeCtrl)
ON_WM_KEYDOWN()
ON_WM_DESTROY()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

MyCTreeCtr::MyCTreeCtr() {
    // LoadCursorW gives shared cursors, so the destructor has none to destroy.
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    m_hNoDropCursor = ::LoadCursorW(nullptr, IDC_NO);
    m_hMoveCursor = ::LoadCursorW(instance, MAKEINTRESOURCEW(kMoveCursorId));
    m_hCopyCursor = ::LoadCursorW(instance, MAKEINTRESOURCEW(kCopyCursorId));
}

MyCTreeCtr::~MyCTreeCtr() {
    // The window may outlive this object: free the records while the parent still hands
    // the deletions to us, then let the parent go.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        HookParent();
        DeleteAllItems();
    }
    // The parent's subclass holds a plain pointer to this object and must not outlive it.
    UnhookParent();
    delete m_pDragImage;
    m_pDragImage = nullptr;
}

// ---- Queries and insertion, straight to the control ----

LRESULT MyCTreeCtr::QueryMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!m_hWnd)
        return 0;
    // The window class's own procedure is looked up once and kept until PostNcDestroy. Calling it
    // directly passes by this object's WindowProc and any other subclass of the window.
    if (!m_controlProc)
        m_controlProc = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(m_hWnd, GCLP_WNDPROC));
    if (!m_controlProc)
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    return ::CallWindowProcW(m_controlProc, m_hWnd, message, wParam, lParam);
}

HTREEITEM MyCTreeCtr::InsertItem(TVINSERTSTRUCTW* insert) {
    // Deleting the item must reach OnDeleteItem.
    HookParent();
    HTREEITEM item = reinterpret_cast<HTREEITEM>(
        QueryMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
    // Nothing has been indexed yet, so the record still belongs to the caller; AddItem deletes it.
    if (!item)
        return nullptr;
    HTREEITEM parent = insert->hParent;
    // The first child enters its parent here, together with the parent's own parent. Later
    // children find the entry and need no query.
    if (parent && parent != TVI_ROOT && !m_parentsOfContainers.count(parent))
        m_parentsOfContainers[parent] = GetParentItem(parent);
    if (insert->item.mask & TVIF_PARAM) {
        if (ItemRecord* record = RecordOf(insert->item.lParam)) {
            IndexId(item, record->id);
            m_records[item] = record;
        }
    }
    return item;
}

void MyCTreeCtr::IndexId(HTREEITEM item, int id) {
    // Only ids from 1 up are indexed, so a history entry with -1 is left out. One id can have
    // several items, such as row 7 of the common and row 7 of the local database.
    if (id > 0)
        m_itemsById[id].push_back(item);
}

void MyCTreeCtr::UnindexId(HTREEITEM item, int id) {
    auto found = m_itemsById.find(id);
    if (found == m_itemsById.end())
        return;
    auto& items = found->second;
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
    // Empty lists are removed, so an id found in the map has at least one item.
    if (items.empty())
        m_itemsById.erase(found);
}

// ---- Records ----

ItemRecord* MyCTreeCtr::GetItemRecord(HTREEITEM item) const {
    if (!item || item == TVI_ROOT)
        return nullptr;
    // Looked up in the map without asking the control, so an unknown handle simply gives null.
    const auto found = m_records.find(item);
    return found == m_records.end() ? nullptr : found->second;
}

// Hands the record over to the caller, who must then delete it. The item data becomes 0, so that
// the later delete notification finds nothing to free a second time.
ItemRecord* MyCTreeCtr::DetachItemRecord(HTREEITEM item) {
    ItemRecord* record = GetItemRecord(item);
    if (record) {
        UnindexId(item, record->id);
        m_records.erase(item);
        SetItemData(item, 0);
    }
    return record;
}

ItemType MyCTreeCtr::GetItemType(HTREEITEM item) const {
    const ItemRecord* record = GetItemRecord(item);
    return record ? record->Type() : ItemType::None;
}

bool MyCTreeCtr::SetItemType(HTREEITEM item, ItemType type) {
    ItemRecord* record = GetItemRecord(item);
    if (!record)
        return false;
    record->type = static_cast<BYTE>(type);
    // Image and kind must change together: a TextString shows image 4, an RtfString image 5.
    const int image = ImageForItemType(record->Type());
    SetItemImage(item, image, image);
    return true;
}

int MyCTreeCtr::GetItemId(HTREEITEM item) const {
    const ItemRecord* record = GetItemRecord(item);
    // An item without record gives 0, while a record without a database row gives -1.
    return record ? record->id : 0;
}

void MyCTreeCtr::SetItemId(HTREEITEM item, int id) {
    if (ItemRecord* record = GetItemRecord(item)) {
        // The item leaves the index under its old id before that id is overwritten; otherwise the
        // old id would go on finding it.
        UnindexId(item, record->id);
        record->id = id;
        IndexId(item, id);
    }
}

bool MyCTreeCtr::IsItemLocal(HTREEITEM item) const {
    const ItemRecord* record = GetItemRecord(item);
    return record && record->isLocal;
}

bool MyCTreeCtr::IsItemBold(HTREEITEM item) const {
    const ItemRecord* record = GetItemRecord(item);
    return record && record->bold;
}

void MyCTreeCtr::SetItemBold(HTREEITEM item, bool bold) {
    // Changes the record only; the control's own TVIS_BOLD state stays as it is.
    if (ItemRecord* record = GetItemRecord(item))
        record->bold = bold;
}

CString MyCTreeCtr::GetHistoryText(HTREEITEM item) const {
    const ItemRecord* record = GetItemRecord(item);
    return record ? record->historyText : CString();
}

int MyCTreeCtr::GetItemPosition(HTREEITEM item) const {
    if (!item)
        return -1;
    // Counts from 1: the third sibling has two before it and gives 3. The walk takes longer the
    // further down the item stands.
    int position = 1;
    for (HTREEITEM previous = GetPrevSiblingItem(item); previous;
         previous = GetPrevSiblingItem(previous))
        ++position;
    return position;
}

bool MyCTreeCtr::IsExpanded(HTREEITEM item) const {
    return item && GetItemState(item, TVIS_EXPANDED) != 0;
}

bool MyCTreeCtr::IsContainer(HTREEITEM item) const {
    // Null stands for the top level, as it does for the parent in AddItem, and so counts as a
    // container.
    if (!item)
        return true;
    const ItemType type = GetItemType(item);
    return type == ItemType::Folder || type == ItemType::HistoryFolder;
}

// ---- Insertion ----

HTREEITEM MyCTreeCtr::AddItem(const wchar_t* name, int id, ItemType type, bool isLocal, bool bold,
                              HTREEITEM parent, HTREEITEM insertAfter) {
    // The record is made first because its pointer travels as the item's data. Once the insertion
    // succeeds the tree owns it; if it fails, the record is deleted below.
    auto* record = new ItemRecord;
    record->id = id;
    record->isLocal = isLocal;
    record->bold = bold;
    record->type = static_cast<BYTE>(type);
    const int image = ImageForItemType(record->Type());

    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(name ? name : L"");
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    insert.item.lParam = reinterpret_cast<LPARAM>(record);
    if (bold) {
        insert.item.mask |= TVIF_STATE;
        insert.item.state = TVIS_BOLD;
        insert.item.stateMask = TVIS_BOLD;
    }
    HTREEITEM item = InsertItem(&insert);
    if (!item)
        delete record;
    return item;
}

CString MyCTreeCtr::HistoryLabel(const CString& text) {
    CString label = text.Left(kHistoryLabelLength);
    label.Replace(L'\r', L' ');
    label.Replace(L'\n', L' ');
    label.Replace(L'\t', L' ');
    // Measured on the whole text: 50 characters stay as they are, while 60 give the first 50 and
    // three dots, 53 in all.
    if (text.GetLength() > kHistoryLabelLength)
        label += L"...";
    return label;
}

HTREEITEM MyCTreeCtr::AddHistoryItem(const CString& text, ClipboardEntryList& formats) {
    const SelectionHost* host = GetSelectionHost();
    // Without a host or a history folder the parent is null, and AddItem puts the entry at the top
    // level.
    HTREEITEM folder = host ? host->HistoryFolder() : nullptr;
    HTREEITEM item = AddItem(HistoryLabel(text), -1, ItemType::HistoryEntry, false, false, folder);
    if (!item)
        return nullptr;
    ItemRecord* record = GetItemRecord(item);
    record->historyText = text;
    // The formats are moved, so the caller's list comes back empty; clear makes sure of it, as a
    // moved-from list need not be empty. When the insertion fails, the caller keeps them.
    record->historyFormats = std::move(formats);
    formats.clear();
    return item;
}

// ---- Handlers ----

void MyCTreeCtr::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* info = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
    // The control is about to free the item, so its handle must leave the maps before it can turn
    // up again for a new item.
    m_parentsOfContainers.erase(info->itemOld.hItem);
    m_records.erase(info->itemOld.hItem);
    // Taken from the notification, since the map entry is already gone. An item whose record was
    // detached arrives with 0, and deleting null does nothing.
    ItemRecord* record = RecordOf(info->itemOld.lParam);
    if (record)
        UnindexId(info->itemOld.hItem, record->id);
    // Deleting the record frees its saved clipboard formats with it.
    delete record;
    *pResult = 0;
}

void MyCTreeCtr::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!g_bRecycleTree || (nChar != VK_UP && nChar != VK_DOWN)) {
        CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // With nothing selected, Up does nothing and Down goes to the first top-level item.
    HTREEITEM selected = GetSelectedItem();
    if (nChar == VK_UP) {
        if (!selected)
            return;
        // A previous sibling or a parent means that there is a line above, so the control can move
        // by itself.
        if (GetPrevSiblingItem(selected) || GetParentItem(selected)) {
            CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
            return;
        }
        // The first top-level item: on to the last one.
        HTREEITEM last = selected;
        for (HTREEITEM next = GetNextSiblingItem(last); next; next = GetNextSiblingItem(next))
            last = next;
        SelectItem(last);
        return;
    }
    if (selected) {
        // A next sibling or an open child means that there is a line below.
        if (GetNextSiblingItem(selected) || (GetChildItem(selected) && IsExpanded(selected))) {
            CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
            return;
        }
        // The last child of a folder can still move down when some ancestor has a next sibling. If
        // none has, the selection is on the last visible line and wraps.
        for (HTREEITEM ancestor = GetParentItem(selected); ancestor;
             ancestor = GetParentItem(ancestor)) {
            if (GetNextSiblingItem(ancestor)) {
                CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
                return;
            }
        }
    }
    // The last visible position: round to the first top-level item.
    SelectItem(GetRootItem());
}

void MyCTreeCtr::OnDestroy() {
    // The control deletes its items here; the parent still hands the deletions to us.
    CTreeCtrl::OnDestroy();
    // Cleared after the base call, because the deletions it causes still use these maps.
    m_parentsOfContainers.clear();
    m_itemsById.clear();
    m_records.clear();
    delete m_pDragImage;
    m_pDragImage = nullptr;
}

// ---- Deleting everything ----

namespace {
// The tree whose DeleteAllItems runs, and its parent's own window procedure meanwhile.
struct DeletingTree {
    MyCTreeCtr* tree = nullptr;
    WNDPROC parentProc = nullptr;
};
// Kept per thread, because a window procedure runs on its window's thread. A null tree means that
// no such deletion is running.
thread_local DeletingTree t_deleting;
} // namespace

// Puts DeletingParentProc in front of the parent's procedure while the items go, so this tree sees
// their notifications first. The plain deletion is used without a parent, when another deletion is
// running on this thread, since t_deleting holds one tree only, and when the parent lives on
// another thread, which would not see this thread's t_deleting.
BOOL MyCTreeCtr::DeleteAllItems() {
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!parent || t_deleting.tree ||
        ::GetWindowThreadProcessId(parent, nullptr) != ::GetCurrentThreadId())
        return CTreeCtrl::DeleteAllItems();
    HookParent();
    const auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DeletingParentProc)));
    if (!previous)
        return CTreeCtrl::DeleteAllItems();
    // The previous procedure must be stored before the deletion starts, as DeletingParentProc
    // passes the parent's other messages on to it.
    t_deleting = {this, previous};
    BOOL result = FALSE;
    try {
        result = CTreeCtrl::DeleteAllItems();
    } catch (...) {
        ::SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        t_deleting = {};
        throw;
    }
    ::SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    // Cleared only after the parent has its own procedure back: DeletingParentProc would otherwise
    // have nothing to call.
    t_deleting = {};
    return result;
}

LRESULT CALLBACK MyCTreeCtr::DeletingParentProc(HWND hWnd, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    MyCTreeCtr* tree = t_deleting.tree;
    if (tree && message == WM_NOTIFY && lParam) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        // OnChildNotify also checks the sender, so deletions in other trees of the same parent go
        // on to the parent.
        if ((header->code == TVN_DELETEITEMW || header->code == TVN_DELETEITEMA) &&
            tree->OnChildNotify(header, &result))
            return result;
    }
    return ::CallWindowProcW(t_deleting.parentProc, hWnd, message, wParam, lParam);
}

// ---- Notifications handed back by the parent ----

LRESULT MyCTreeCtr::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Tried again at each message until it succeeds, since the window may have no parent to hook
    // at first.
    if (!m_hHookedParent)
        HookParent();
    if (message == WM_SETREDRAW)
        m_bDrawing = wParam != FALSE;
    // Another window has taken the mouse capture, so a drag running here can no longer count on
    // seeing the button released.
    if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) != m_hWnd)
        CancelInternalDrag();
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

void MyCTreeCtr::PostNcDestroy() {
    UnhookParent();
    // The cached procedure belongs to the window that is gone; a later window of this object looks
    // up its own.
    m_controlProc = nullptr;
    m_bDrawing = true;
    CTreeCtrl::PostNcDestroy();
}

void MyCTreeCtr::HookParent() {
    if (m_hHookedParent || !m_hWnd)
        return;
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return;
    // A framework window offers its children's notifications to them itself.
    if (CWnd::FromHandlePermanent(parent)) {
        // Noted as hooked but not as subclassed, so UnhookParent has no subclass to remove.
        m_hHookedParent = parent;
        return;
    }
    // The object's address is the subclass id, which lets several trees hook one parent side by
    // side. It is also the reference data from which ParentProc gets its tree.
    if (::SetWindowSubclass(parent, ParentProc, reinterpret_cast<UINT_PTR>(this),
                            reinterpret_cast<DWORD_PTR>(this))) {
        m_hHookedParent = parent;
        m_bParentSubclassed = true;
    }
}

void MyCTreeCtr::UnhookParent() {
    if (!m_hHookedParent)
        return;
    if (m_bParentSubclassed)
        ::RemoveWindowSubclass(m_hHookedParent, ParentProc, reinterpret_cast<UINT_PTR>(this));
    m_hHookedParent = nullptr;
    m_bParentSubclassed = false;
}

// True means that the notification was dealt with here and goes no further. Other senders and
// other codes give false and pass on to the parent. Both the wide and the ANSI codes are accepted,
// as the parent's notification format decides which one the control sends.
bool MyCTreeCtr::OnChildNotify(NMHDR* header, LRESULT* pResult) {
    if (header->hwndFrom != m_hWnd)
        return false;
    const bool deleting = header->code == TVN_DELETEITEMW || header->code == TVN_DELETEITEMA;
    const bool dragging = header->code == TVN_BEGINDRAGW || header->code == TVN_BEGINDRAGA;
    if (!deleting && !dragging)
        return false;
    *pResult = 0;
    // This runs inside a window procedure, and an exception must not travel through the system's
    // calling frames. It ends here, and the notification still counts as handled.
    try {
        if (deleting)
            OnDeleteItem(header, pResult);
        else
            OnBeginDrag(header, pResult);
    } catch (const std::exception& e) {
        OutputDebugStringA(e.what());
    } catch (...) {
    }
    return true;
}

LRESULT CALLBACK MyCTreeCtr::ParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR refData) {
    auto* tree = reinterpret_cast<MyCTreeCtr*>(refData);
    if (message == WM_NOTIFY && lParam) {
        LRESULT result = 0;
        if (tree->OnChildNotify(reinterpret_cast<NMHDR*>(lParam), &result))
            return result;
    } else if (message == WM_NCDESTROY) {
        // The parent is going away, so the subclass is removed while its window handle is still
        // valid.
        tree->UnhookParent();
    }
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

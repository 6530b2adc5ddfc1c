// The tree control of the selection dialog, the configuration window and the list-pick dialog:
// every item carries an ItemRecord as its item data, which the control frees when the item is
// deleted.
#pragma once

#include "framework/controls.h"
#include "framework/imagelist.h"
#include "store/item_record.h"

#include <unordered_map>
#include <vector>

class CppSQLite3DB;
class TreeOwner;

class MyCTreeCtr : public CTreeCtrl {
public:
    MyCTreeCtr();
    ~MyCTreeCtr() override;

    bool m_bConfigTree = false;         // the configuration window's tree
    CImageList* m_pDragImage = nullptr; // image of the item dragged inside the tree
    bool m_bDragging = false;           // an internal drag is under way
    bool m_bDragAllowed = false;        // dragging may start in this tree
    HTREEITEM m_hDragItem = nullptr;    // item being dragged
    HTREEITEM m_hDropTarget = nullptr;  // item under the pointer during a drag
    HCURSOR m_hCursorBeforeDrag = nullptr;
    HCURSOR m_hNoDropCursor = nullptr; // IDC_NO
    HCURSOR m_hMoveCursor = nullptr;   // cursor resource 104
    HCURSOR m_hCopyCursor = nullptr;   // cursor resource 105

    // ---- Queries and insertion, straight to the control ----
    //
    // The framework's queries and inserts go to the control's own window procedure here
    // (QueryMessage) instead of through the framework's dispatch: loading and walking trees of
    // many thousand items sends as many of these messages, and nothing in the chain acts on
    // them.

    using CTreeCtrl::InsertItem;
    // Also records the new item's parent and row id for the walks below.
    HTREEITEM InsertItem(TVINSERTSTRUCTW* insert) override;

    // Deletes every item and frees the records. Each deleted item notifies the parent: for the
    // deletions the parent's window procedure is a plain one, ahead of whatever chain of
    // procedures the parent has, for as long as this runs.
    BOOL DeleteAllItems();

    // Whether the control draws its changes (WM_SETREDRAW, as last sent to it).
    bool IsDrawing() const { return m_bDrawing; }

    // ---- Records ----

    // The item's record; null for a null item, TVI_ROOT or an item without record.
    ItemRecord* GetItemRecord(HTREEITEM item) const;
    // Takes the record away from its item (the item then has none); the caller owns it.
    ItemRecord* DetachItemRecord(HTREEITEM item);

    ItemType GetItemType(HTREEITEM item) const;
    // Stores the type and sets the item's images to match; false without record.
    bool SetItemType(HTREEITEM item, ItemType type);
    // 0 for a null item, TVI_ROOT or an item without record.
    int GetItemId(HTREEITEM item) const;
    void SetItemId(HTREEITEM item, int id);
    bool IsItemLocal(HTREEITEM item) const;
    bool IsItemBold(HTREEITEM item) const;
    // The record only: callers set the visible bold state themselves.
    void SetItemBold(HTREEITEM item, bool bold);
    CString GetHistoryText(HTREEITEM item) const;
    // 1-based position among the item's siblings; -1 for a null item.
    int GetItemPosition(HTREEITEM item) const;
    bool IsExpanded(HTREEITEM item) const;
    // Folders and the history folder; a null item counts as a container.
    bool IsContainer(HTREEITEM item) const;

    // ---- Insertion ----

    // Inserts an item with a new record under parent (null: top level) after insertAfter.
    HTREEITEM AddItem(const wchar_t* name, int id, ItemType type, bool isLocal, bool bold,
                      HTREEITEM parent, HTREEITEM insertAfter = TVI_LAST);
    // Appends a clipboard-history entry to the selection dialog's history folder. On success
    // the new record takes the formats over (the list is left empty); on failure they stay.
    HTREEITEM AddHistoryItem(const CString& text, ClipboardEntryList& formats);
    // The label of a history entry: the first 50 characters, line breaks and tabs as blanks,
    // and "..." when the text is longer.
    static CString HistoryLabel(const CString& text);

    // ---- Searches and walks ----

    // The item showing row id: from the top (in local mode only below the local root folder,
    // unless this is the configuration tree), or only in the subtree of start. Ids of 0 or
    // less are no rows and match nothing.
    HTREEITEM FindItemById(int id, bool localMode, HTREEITEM start = nullptr) const;
    // The n-th child counted from the last (n = 1: the last child), or null.
    HTREEITEM GetNthLastChild(HTREEITEM parent, int n) const;
    // Adds the containers and the other items from start (null: the top) and its following
    // siblings, with their descendants, to the two counters.
    void CountItems(int& strings, int& folders, HTREEITEM start = nullptr) const;
    // Collapses or expands every item with children from start (null: the top) and its
    // following siblings, children before their parents.
    void CollapseOrExpandAll(bool collapse, HTREEITEM start = nullptr);

    // ---- Loading (tree_loading.cpp) ----

    // The rows of table common below pid, under parent (null: top level); at pid 0 missing
    // tables are created first.
    void LoadCommon(CppSQLite3DB& db, bool isLocal, int pid, HTREEITEM parent);
    // The same with only the strings whose lower-cased name or plain text contains search,
    // and the folders that lead to them.
    void LoadCommonFiltered(CppSQLite3DB& db, const CString& search, bool isLocal, int pid,
                            HTREEITEM parent);
    // Table dictionary as a flat list at the top level, ordered by name.
    void LoadDictionary(CppSQLite3DB& db, bool isLocal);
    void LoadDictionaryFiltered(CppSQLite3DB& db, const CString& search, bool isLocal);

    // ---- Editing (tree_editing.cpp; the free functions are in store/tree_editing.h) ----

    // The window that lends its connection and its row copy (the parent), or null.
    TreeOwner* GetOwner() const;
    // A new item under newParent (null: top level) after insertAfter with the source's text,
    // images, bold and state-image bits, and a new record with its id, locality, bold state
    // and type (no history data); null when the source has no record or the insertion fails.
    HTREEITEM CopyItem(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter);
    // Copies the item and its descendants; unless move, each copy gets a new row from the
    // owner's CopyRecord. A failure removes the copies made so far and throws.
    HTREEITEM CopySubtree(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter, bool move);
    // Moves or copies a subtree in the tree and in the owner's database, in one transaction.
    // A failure rolls the database back, leaves the tree as it was and throws
    // CppSQLite3Exception.
    HTREEITEM MoveOrCopy(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter, bool move);
    // Sorts the children of folder (null: the top level) in the tree only; sortKey is
    // kSortByName or kSortById.
    void SortItems(HTREEITEM folder, bool recursive, int sortKey, bool descending,
                   bool foldersFirst);
    // The sort callback: two records and a TreeSortContext.
    static int CALLBACK CompareItems(LPARAM record1, LPARAM record2, LPARAM context);

    // ---- Dragging (mytreectrl_drag.cpp) ----

    // Where a drop of dragged on target (null: the empty area, the end of the top level) puts
    // it: the end of a container, else right after the target in the target's parent. False
    // when the drop changes nothing (onto itself or into its own subtree).
    bool GetDropPlace(HTREEITEM dragged, HTREEITEM target, HTREEITEM& parent,
                      HTREEITEM& insertAfter) const;
    // Drops dragged on target as the configuration tree does: opens the target, moves or copies
    // the subtree in tree and database, selects the new item and tells the owner its database
    // changed. A database failure is shown and leaves both as they were. The new item or null.
    HTREEITEM DropItem(HTREEITEM dragged, HTREEITEM target, bool copy);

protected:
    // TVN_DELETEITEM, reflected from the parent: frees the item's record.
    void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    // Wrap-around navigation with Up and Down while RecycleTree is on.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnDestroy() override;
    // TVN_BEGINDRAG, reflected from the parent: an OLE copy out of the selection tree, an
    // internal drag in the configuration tree.
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    // Follow and end an internal drag.
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM FindInSiblings(HTREEITEM first, int id, bool localMode) const;
    HTREEITEM FindInSubtree(HTREEITEM item, int id, bool localMode) const;

    // TVN_DELETEITEM and TVN_BEGINDRAG, handed back by the parent: a framework window does it
    // itself (OnChildNotify), any other parent through a subclass.
    bool OnChildNotify(NMHDR* header, LRESULT* pResult) override;
    void HookParent();
    void UnhookParent();
    static LRESULT CALLBACK ParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR idSubclass, DWORD_PTR refData);
    // The parent's window procedure while DeleteAllItems runs.
    static LRESULT CALLBACK DeletingParentProc(HWND hWnd, UINT message, WPARAM wParam,
                                               LPARAM lParam);
    HWND m_hHookedParent = nullptr;   // the parent that hands the notifications back
    bool m_bParentSubclassed = false; // through ParentProc

    LRESULT QueryMessage(UINT message, WPARAM wParam, LPARAM lParam) const override;
    mutable WNDPROC m_controlProc = nullptr; // the control class's window procedure
    bool m_bDrawing = true;

    // Every item that has been given a child, with its parent (null at the top level). Walks
    // over folders use it instead of the control: Wine's tree view checks each item handle it
    // is given by a linear search of all items, so walking a tree of many thousand strings
    // through the control takes seconds.
    std::unordered_map<HTREEITEM, HTREEITEM> m_parentsOfContainers;
    // The items of each row id above 0, for the same reason.
    std::unordered_map<int, std::vector<HTREEITEM>> m_itemsById;
    // The record of every item that has one: reading an item's data through the control
    // costs that search too, on every query of its type, id or locality.
    std::unordered_map<HTREEITEM, ItemRecord*> m_records;
    void IndexId(HTREEITEM item, int id);
    void UnindexId(HTREEITEM item, int id);
    // Whether the walk of FindItemById from the same arguments reaches item.
    bool IsReachedBySearch(HTREEITEM item, bool localMode, HTREEITEM start) const;
    HTREEITEM FindItemByWalk(int id, bool localMode, HTREEITEM start) const;

    // Drag helpers (mytreectrl_drag.cpp).
    void BeginOleDrag(HTREEITEM item);
    void BeginInternalDrag(HTREEITEM item, POINT point);
    // The control's drag image of the item, or one drawn here (icon and label) when the
    // control makes none; null when neither can be had.
    HIMAGELIST MakeDragImage(HTREEITEM item);
    // The cursor an internal drag shows.
    enum class DragCursor { Move, Copy, NoDrop };
    // Ends an internal drag (image, capture, highlight, style, cursor); the cursor that was
    // showing.
    DragCursor EndInternalDrag();
    void ClearDropTarget();
    // A client point of the tree as the drag image takes it (relative to the tree's window).
    POINT DragImagePoint(POINT client) const;
    // A lost capture (a message box, another window) ends a drag without a drop.
    void CancelInternalDrag();
    DragCursor m_shownDragCursor = DragCursor::Move; // the drag cursor set last
};

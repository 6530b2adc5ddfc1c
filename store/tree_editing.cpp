// Moving, copying, renumbering, sorting and deleting items of the configuration tree together
// with their rows in table common.
#include "store/tree_editing.h"

#include "framework/msgbox.h"
#include "store/selection_host.h"
#include "store/cppsqlite3.h"
#include "store/mytreectrl.h"
#include "store/tree_owner.h"

namespace {

const wchar_t kUpdatePositionsError[] =
    L"Verbantine: Can't update position items in folder. Database error.\n Error # 35  - ";
const wchar_t kDeleteRecordError[] = L"Verbantine: Can't delete record.\n Error # 1  - ";

void ShowError(const wchar_t* text, const CppSQLite3Exception& e) {
    AfxMessageBox(CString(text) + e.GetErrorMessage(), MB_ICONERROR);
}

// Uses the exception type of the database calls, so that failed checks and failed SQL reach the
// same handlers.
[[noreturn]] void ThrowOwnError(const wchar_t* text) {
    throw CppSQLite3Exception(CPPSQLITE_ERROR, text);
}

// Ends a transaction that failed; a rollback that fails leaves nothing more to undo here.
void RollBack(CppSQLite3DB& db) {
    // An exception let out of here would replace the one the caller is handling and is about to
    // report or rethrow.
    try {
        db.ExecuteCommand(L"rollback transaction;");
    } catch (const CppSQLite3Exception&) {
    }
}

// Keeps the tree from repainting while items are inserted and deleted.
class DrawingLock {
public:
    // Windows lets only one window be locked at a time, so this fails while another one is. The
    // result is kept so that the destructor does not release a lock taken elsewhere.
    explicit DrawingLock(HWND hWnd) : m_locked(::LockWindowUpdate(hWnd) != FALSE) {}
    ~DrawingLock() {
        if (m_locked)
            ::LockWindowUpdate(nullptr);
    }
    // A copy would unlock a second time, perhaps ending a lock that was taken in between.
    DrawingLock(const DrawingLock&) = delete;
    DrawingLock& operator=(const DrawingLock&) = delete;

private:
    bool m_locked;
};

// Both null and TVI_ROOT stand for the top level here.
HTREEITEM FirstChild(const MyCTreeCtr& tree, HTREEITEM folder) {
    return folder && folder != TVI_ROOT ? tree.GetChildItem(folder) : tree.GetRootItem();
}

// Numbers the folder's children from 1 in tree order, passing over skip (an item that is
// about to be deleted).
void RenumberLevel(CppSQLite3DB& db, const MyCTreeCtr& tree, HTREEITEM folder, bool recursive,
                   HTREEITEM skip) {
    // Raised only for items that are numbered, so skipping leaves no gap: with B skipped, A, B, C
    // become A=1, C=2. This opens no transaction; if an UPDATE throws, those before it stand
    // unless the caller rolls back.
    int position = 0;
    for (HTREEITEM child = FirstChild(tree, folder); child;
         child = tree.GetNextSiblingItem(child)) {
        if (child == skip)
            continue;
        CString sql;
        sql.Format(L"UPDATE common SET pos=%i WHERE id=%i", ++position, tree.GetItemId(child));
        db.ExecuteCommand(sql);
        // The item to skip is not handed down; the calls that name one are not recursive.
        if (recursive && tree.GetChildItem(child))
            RenumberLevel(db, tree, child, true, nullptr);
    }
}

// Copies item under newParent and its descendants to the end of the copy; top is the first
// item inserted, so that a failure can remove what was copied.
HTREEITEM CopyBranch(MyCTreeCtr& tree, TreeOwner* owner, HTREEITEM item, HTREEITEM newParent,
                     HTREEITEM insertAfter, bool move, HTREEITEM& top) {
    HTREEITEM copy = tree.CopyItem(item, newParent, insertAfter);
    if (!copy)
        ThrowOwnError(L"Can't insert the copy of a tree item");
    // Set before the row is copied, so that a failure there still lets CopySubtree remove this
    // item. Deeper calls find it set and leave it alone.
    if (!top)
        top = copy;
    // A move keeps the rows and their ids, so only the tree changes here; a copy needs a new row
    // for each item.
    if (!move) {
        const int id = owner->CopyRecord(tree.GetItemId(item), tree.GetItemId(newParent),
                                         tree.GetItemPosition(copy));
        if (id <= 0)
            ThrowOwnError(L"Can't copy the item's row");
        // Must come before the children are copied, since they read their parent's id from the
        // tree. If the copy of folder 5 gets row 20, its children are stored with pid 20; without
        // this line they would still see 5 and land in the original folder.
        tree.SetItemId(copy, id);
    }
    // TVI_LAST keeps the children in their order, whatever place the top item was given.
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
        CopyBranch(tree, owner, child, copy, TVI_LAST, move, top);
    return copy;
}

CString LabelOf(const TreeSortContext& context, const ItemRecord* record) {
    // The prepared labels come first; the slower search of the tree serves a context that has
    // none, or a record missing from them.
    if (context.labels) {
        auto found = context.labels->find(record);
        if (found != context.labels->end())
            return found->second;
    }
    if (!context.tree)
        return CString();
    HTREEITEM item = context.tree->FindItemById(record->id, record->isLocal);
    return item ? context.tree->GetItemText(item) : CString();
}

// Code unit by code unit as unsigned 16-bit values: no case folding, no locale.
int CompareCodeUnits(const CString& a, const CString& b) {
    // "Z" (90) comes before "a" (97), and where one text begins the other, the shorter comes
    // first: "ab" before "abc".
    const int length = a.GetLength() < b.GetLength() ? a.GetLength() : b.GetLength();
    for (int i = 0; i < length; ++i) {
        const unsigned ca = static_cast<unsigned short>(a[i]);
        const unsigned cb = static_cast<unsigned short>(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.GetLength() == b.GetLength())
        return 0;
    return a.GetLength() < b.GetLength() ? -1 : 1;
}

} // namespace

// ---- Owner ----

TreeOwner* GetTreeOwner(const CWnd& tree) {
    if (!tree.m_hWnd)
        return nullptr;
    // A parent window that is no TreeOwner gives null, so callers must test the result.
    return dynamic_cast<TreeOwner*>(CWnd::FromHandlePermanent(::GetParent(tree.m_hWnd)));
}

// Only the id, parent and position are new; the other columns are taken over as they are. A
// missing row throws and inserts nothing.
int CopyCommonRow(CppSQLite3DB& db, int oldId, int newPid, int position) {
    CString sql;
    sql.Format(L"SELECT * FROM common WHERE id=%i", oldId);
    CString insert;
    {
        // The inner block ends the query's lifetime before the INSERT runs.
        CppSQLite3Query q = db.ExecuteQuery(sql);
        if (q.IsEof()) {
            CString text;
            text.Format(L"No row with id %i to copy", oldId);
            ThrowOwnError(text);
        }
        insert.Format(L"INSERT INTO common VALUES(NULL,%i,%i,%i,'%s','%s',%i,%i,%i,%i,'%s','%s')",
                      newPid, position, q.GetInt(L"type", 0),
                      EscapeSqlString(q.GetText(L"name")).GetString(),
                      EscapeSqlString(q.GetText(L"data")).GetString(), q.GetInt(L"int1", 0),
                      q.GetInt(L"int2", 0), q.GetInt(L"int3", 0), q.GetInt(L"int4", 0),
                      EscapeSqlString(q.GetText(L"t1")).GetString(),
                      EscapeSqlString(q.GetText(L"t2")).GetString());
    }
    db.ExecuteCommand(insert);
    // This is the id of the connection's latest insert, so nothing may be inserted between the two
    // lines.
    return static_cast<int>(db.LastInsertId());
}

TreeOwner* MyCTreeCtr::GetOwner() const {
    return GetTreeOwner(*this);
}

// ---- Moving and copying ----

HTREEITEM MyCTreeCtr::CopyItem(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter) {
    // Copies the one item without its children and without touching the database. An item that has
    // no record gives null, as does a failed insertion.
    const ItemRecord* source = GetItemRecord(item);
    if (!source)
        return nullptr;
    const CString text = GetItemText(item);
    int image = 0, selectedImage = 0;
    GetItemImage(item, image, selectedImage);
    const UINT stateMask = TVIS_STATEIMAGEMASK | TVIS_BOLD;

    // Each item gets a record of its own. It starts with the source's id, which is right for a
    // move; CopyBranch replaces it when copying.
    auto* record = new ItemRecord;
    record->id = source->id;
    record->isLocal = source->isLocal;
    record->bold = source->bold;

    TVINSERTSTRUCTW insert = {};
    insert.hParent = newParent ? newParent : TVI_ROOT;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(text.GetString());
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    // Only the state image and bold are carried over; selection and expansion are not.
    insert.item.state = GetItemState(item, stateMask);
    insert.item.stateMask = stateMask;
    insert.item.lParam = reinterpret_cast<LPARAM>(record);
    HTREEITEM copy = InsertItem(&insert);
    if (!copy) {
        // The tree never took the record over, so it must be freed here.
        delete record;
        return nullptr;
    }
    SetItemType(copy, source->Type());
    return copy;
}

// Copies the items and, unless moving, their rows. It does not check that the target lies outside
// the item: a copy placed inside it would be met again as one of its children, without end.
// MoveOrCopy rules that out beforehand. Rows inserted before a failure are left for the caller's
// transaction to undo.
HTREEITEM MyCTreeCtr::CopySubtree(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter,
                                  bool move) {
    TreeOwner* owner = nullptr;
    if (!move) {
        owner = GetOwner();
        if (!owner)
            ThrowOwnError(L"The tree has no window that keeps its database");
    }
    HTREEITEM top = nullptr;
    try {
        return CopyBranch(*this, owner, item, newParent, insertAfter, move, top);
    } catch (...) {
        // Deleting the top item takes the descendants copied so far with it.
        if (top)
            DeleteItem(top);
        throw;
    }
}

// Checks everything first, then builds the new branch, changes the rows, commits, and only then
// removes the original. A failure therefore leaves both tree and table as they were, and is thrown
// on to the caller. It begins its own transaction, and SQLite does not nest them, so none may be
// open on this connection.
HTREEITEM MyCTreeCtr::MoveOrCopy(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter,
                                 bool move) {
    // Items at the top have a null parent, so with this the comparison with oldParent below also
    // works for the top level.
    if (newParent == TVI_ROOT)
        newParent = nullptr;
    if (!GetItemRecord(item))
        ThrowOwnError(L"No item to move or copy");
    // The walk starts at the new parent itself, so dropping an item onto itself is refused as well
    // as onto a descendant.
    for (HTREEITEM ancestor = newParent; ancestor; ancestor = GetParentItem(ancestor)) {
        if (ancestor == item)
            ThrowOwnError(L"An item can't be moved or copied into itself");
    }
    TreeOwner* owner = GetOwner();
    if (!owner)
        ThrowOwnError(L"The tree has no window that keeps its database");
    CppSQLite3DB& db = owner->GetOwnerDb();

    DrawingLock lock(m_hWnd);
    const HTREEITEM oldParent = GetParentItem(item);
    db.ExecuteCommand(L"begin transaction;");
    HTREEITEM newItem = nullptr;
    try {
        newItem = CopySubtree(item, newParent, insertAfter, move);
        // The moved item stays in the tree until the change is committed, so that a failure
        // leaves the tree as it was; the positions are numbered without it.
        const HTREEITEM leaving = move ? item : nullptr;
        if (move) {
            // Only the top row changes its parent; the rows below it refer to ids that stay the
            // same.
            CString sql;
            sql.Format(L"UPDATE common SET pid=%i WHERE id=%i", GetItemId(newParent),
                       GetItemId(newItem));
            db.ExecuteCommand(sql);
        }
        // After a move both items carry one id. Moving B to the front of A, B, C gives B, A, B, C;
        // were the old B numbered too, its 3 would overwrite the new 1, and the row would end up
        // behind A.
        RenumberLevel(db, *this, oldParent, false, leaving);
        if (newParent != oldParent)
            RenumberLevel(db, *this, newParent, false, leaving);
        db.ExecuteCommand(L"commit transaction;");
    } catch (...) {
        // Still null when CopySubtree threw, since that has already removed its own items.
        if (newItem)
            DeleteItem(newItem);
        RollBack(db);
        throw;
    }
    // After a move the old handle is no longer valid; callers must go on with the returned one.
    if (move)
        DeleteItem(item);
    MarkSelectionTreeStale();
    return newItem;
}

// ---- Sorting ----

void MyCTreeCtr::SortItems(HTREEITEM folder, bool recursive, int sortKey, bool descending,
                           bool foldersFirst) {
    // The labels are read once here instead of looking both items up for every comparison.
    std::unordered_map<const ItemRecord*, CString> labels;
    // Sorting by id never asks for a label, so the map can stay empty then.
    if (sortKey == kSortByName) {
        for (HTREEITEM child = FirstChild(*this, folder); child;
             child = GetNextSiblingItem(child)) {
            if (const ItemRecord* record = GetItemRecord(child))
                labels.emplace(record, GetItemText(child));
        }
    }
    // The context and the labels are locals; that is enough because the sort message returns only
    // when the sorting is done.
    TreeSortContext context;
    context.tree = this;
    context.sortKey = sortKey;
    context.descending = descending;
    context.foldersFirst = foldersFirst;
    context.labels = &labels;

    // This rearranges the tree alone. The rows keep their old positions until RenumberChildren or
    // UpdatePositions writes the new order.
    TVSORTCB sort = {};
    sort.hParent = folder ? folder : TVI_ROOT;
    sort.lpfnCompare = &MyCTreeCtr::CompareItems;
    sort.lParam = reinterpret_cast<LPARAM>(&context);
    QueryMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));

    if (!recursive)
        return;
    // The values passed down are the same, but each level collects its own labels.
    for (HTREEITEM child = FirstChild(*this, folder); child; child = GetNextSiblingItem(child)) {
        if (GetChildItem(child))
            SortItems(child, true, sortKey, descending, foldersFirst);
    }
}

// Called by the tree control with the lParam of two items, which are their records. A negative
// result puts the first item ahead; 0 is also the answer for a missing record or an unknown sort
// key.
int CALLBACK MyCTreeCtr::CompareItems(LPARAM record1, LPARAM record2, LPARAM context) {
    const auto* first = reinterpret_cast<const ItemRecord*>(record1);
    const auto* second = reinterpret_cast<const ItemRecord*>(record2);
    const auto* sort = reinterpret_cast<const TreeSortContext*>(context);
    if (!first || !second || !sort)
        return 0;
    // Decided before the direction is looked at, so folders stay on top in a descending sort too.
    if (sort->foldersFirst) {
        const bool firstIsFolder = first->Type() == ItemType::Folder;
        const bool secondIsFolder = second->Type() == ItemType::Folder;
        if (firstIsFolder != secondIsFolder)
            return firstIsFolder ? -1 : 1;
    }
    switch (sort->sortKey) {
    case kSortByName: {
        const int order = CompareCodeUnits(LabelOf(*sort, first), LabelOf(*sort, second));
        return sort->descending ? -order : order;
    }
    case kSortById:
        // Compared rather than subtracted, since the difference of two ids far apart can overflow
        // an int.
        if (first->id == second->id)
            return 0;
        if (sort->descending)
            return first->id < second->id ? 1 : -1;
        return first->id < second->id ? -1 : 1;
    default:
        return 0;
    }
}

// ---- Positions ----

void RenumberChildren(CppSQLite3DB& db, const MyCTreeCtr& tree, HTREEITEM folder, bool recursive) {
    // Without a transaction or handler of its own, so it can run inside a caller's transaction;
    // database errors pass through to that caller.
    RenumberLevel(db, tree, folder, recursive, nullptr);
    MarkSelectionTreeStale();
}

// Makes the renumbering all or nothing and reports a failure itself. It must not be called with a
// transaction already open.
bool UpdatePositions(CppSQLite3DB& db, const MyCTreeCtr& tree, HTREEITEM folder, bool recursive) {
    // When the begin itself fails, perhaps because a transaction is already open, a rollback would
    // undo work that belongs to someone else.
    bool begun = false;
    try {
        db.ExecuteCommand(L"begin transaction;");
        begun = true;
        RenumberChildren(db, tree, folder, recursive);
        db.ExecuteCommand(L"commit transaction;");
        MarkSelectionTreeStale();
        return true;
    } catch (const CppSQLite3Exception& e) {
        if (begun)
            RollBack(db);
        ShowError(kUpdatePositionsError, e);
        return false;
    }
}

// ---- Deleting ----

void DeleteChildren(CppSQLite3DB& db, int folderId) {
    // Items at the top have pid 0, so letting 0 through would delete the whole tree.
    if (folderId <= 0) {
        CString text;
        text.Format(L"%i is no folder's row id", folderId);
        ThrowOwnError(text);
    }
    // Works from the bottom up: if folder 5 holds 7 and 7 holds 9, a call for 5 deletes 9, then 7,
    // and leaves 5 to the caller. An error partway throws, so the caller needs a transaction to
    // get the deleted rows back.
    CString sql;
    sql.Format(L"SELECT id, name FROM common WHERE pid=%i ORDER BY pos", folderId);
    for (CppSQLite3Query q = db.ExecuteQuery(sql); !q.IsEof(); q.MoveNext()) {
        const int id = q.GetInt(0, -1);
        // A row with an id of 0 or less can be no folder of rows below it.
        if (id > 0)
            DeleteChildren(db, id);
        CString remove;
        remove.Format(L"DELETE FROM common WHERE id=%i", id);
        db.ExecuteCommand(remove);
    }
}

bool DeleteRecordTree(CppSQLite3DB& db, int id) {
    bool begun = false;
    try {
        // Refused before the transaction begins, so the handler shows the message and has nothing
        // to roll back.
        if (id <= 0) {
            CString text;
            text.Format(L"%i is no row id", id);
            ThrowOwnError(text);
        }
        db.ExecuteCommand(L"begin transaction;");
        begun = true;
        DeleteChildren(db, id);
        CString sql;
        sql.Format(L"DELETE FROM common WHERE id=%i", id);
        db.ExecuteCommand(sql);
        db.ExecuteCommand(L"commit transaction;");
        return true;
    } catch (const CppSQLite3Exception& e) {
        ShowError(kDeleteRecordError, e);
        if (begun)
            RollBack(db);
        return false;
    }
}

// A single statement is complete or has no effect, so it needs no explicit transaction. An id that
// is not in the table also gives true, and rows that name this one as their parent are left alone.
bool DeleteDictionaryRecord(CppSQLite3DB& db, int id) {
    try {
        CString sql;
        sql.Format(L"DELETE FROM dictionary WHERE id=%i", id);
        db.ExecuteCommand(sql);
        return true;
    } catch (const CppSQLite3Exception& e) {
        ShowError(kDeleteRecordError, e);
        return false;
    }
}

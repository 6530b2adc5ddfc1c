// Editing table common together with the configuration tree: positions, deletions and the
// sort order of the tree's items. The moves and copies are members of MyCTreeCtr.
#pragma once

#include "store/selection_host.h"

#include "framework/cstring.h"

#include <commctrl.h>
#include <unordered_map>

class CppSQLite3DB;
class MyCTreeCtr;
struct ItemRecord;

// Sort keys of MyCTreeCtr::SortItems.
constexpr int kSortByName = 0;
constexpr int kSortById = 1;

// What MyCTreeCtr::CompareItems gets as its context.
struct TreeSortContext {
    const MyCTreeCtr* tree = nullptr;
    int sortKey = kSortByName;
    bool descending = false;
    bool foldersFirst = false;
    // The labels of the items being sorted, by record; a record not found here is looked up in
    // the tree by its id.
    const std::unordered_map<const ItemRecord*, CString>* labels = nullptr;
};

// Stores the tree order of the folder's children (null: the top level) as positions 1, 2, ...
// in table common, and of their descendants when recursive; marks the selection tree stale.
// No transaction of its own; failures throw CppSQLite3Exception.
void RenumberChildren(CppSQLite3DB& db, const MyCTreeCtr& tree, HTREEITEM folder, bool recursive);
// RenumberChildren inside a transaction. A failure is rolled back and shown; false then.
bool UpdatePositions(CppSQLite3DB& db, const MyCTreeCtr& tree, HTREEITEM folder, bool recursive);

// Deletes every row below the folder row, the deepest rows of each branch first. Ids of 0 or
// less name no folder (0 would be the whole table) and throw. Failures throw.
void DeleteChildren(CppSQLite3DB& db, int folderId);
// Deletes a row with every row below it, in one transaction; refuses ids of 0 or less. A
// failure is shown and rolled back; false then.
bool DeleteRecordTree(CppSQLite3DB& db, int id);
// Deletes one row of table dictionary; a failure is shown and gives false.
bool DeleteDictionaryRecord(CppSQLite3DB& db, int id);

// MarkSelectionTreeStale: store/selection_host.h.

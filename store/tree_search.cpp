// Searches, counts and walks over the items of a MyCTreeCtr.
#include "store/mytreectrl.h"

#include <vector>

HTREEITEM MyCTreeCtr::FindItemById(int id, bool localMode, HTREEITEM start) const {
    // 0 and the placeholders of items without row (-1, -2) are no row ids.
    if (id <= 0)
        return nullptr;
    if (start)
        return FindInSubtree(start, id, localMode);

    HTREEITEM first = GetRootItem();
    if (localMode && !m_bConfigTree) {
        for (HTREEITEM item = first; item; item = GetNextSiblingItem(item)) {
            if (IsItemLocal(item))
                return FindInSiblings(GetChildItem(item), id, localMode);
        }
    }
    return FindInSiblings(first, id, localMode);
}

HTREEITEM MyCTreeCtr::FindInSubtree(HTREEITEM item, int id, bool localMode) const {
    if (GetItemId(item) == id)
        return item;
    HTREEITEM child = GetChildItem(item);
    if (child && (localMode || !IsItemLocal(item)))
        return FindInSiblings(child, id, localMode);
    return nullptr;
}

HTREEITEM MyCTreeCtr::FindInSiblings(HTREEITEM first, int id, bool localMode) const {
    for (HTREEITEM item = first; item; item = GetNextSiblingItem(item)) {
        if (HTREEITEM found = FindInSubtree(item, id, localMode))
            return found;
    }
    return nullptr;
}

HTREEITEM MyCTreeCtr::GetNthLastChild(HTREEITEM parent, int n) const {
    if (!parent || n <= 0)
        return nullptr;
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child))
        children.push_back(child);
    if (static_cast<size_t>(n) > children.size())
        return nullptr;
    return children[children.size() - static_cast<size_t>(n)];
}

void MyCTreeCtr::CountItems(int& strings, int& folders, HTREEITEM start) const {
    for (HTREEITEM item = start ? start : GetRootItem(); item; item = GetNextSiblingItem(item)) {
        if (IsContainer(item)) {
            ++folders;
            if (HTREEITEM child = GetChildItem(item))
                CountItems(strings, folders, child);
        } else {
            ++strings;
        }
    }
}

void MyCTreeCtr::CollapseOrExpandAll(bool collapse, HTREEITEM start) {
    for (HTREEITEM item = start ? start : GetRootItem(); item; item = GetNextSiblingItem(item)) {
        if (HTREEITEM child = GetChildItem(item)) {
            CollapseOrExpandAll(collapse, child);
            Expand(item, collapse ? TVE_COLLAPSE : TVE_EXPAND);
        }
    }
}

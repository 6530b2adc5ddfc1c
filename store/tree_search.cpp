// Searches, counts and walks over the items of a MyCTreeCtr.
#include "store/mytreectrl.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

HTREEITEM MyCTreeCtr::FindItemById(int id, bool localMode, HTREEITEM start) const {
    // 0 and the placeholders of items without row (-1, -2) are no row ids.
    if (id <= 0)
        return nullptr;
    // The items with the id, from the index; the walk decides only between several.
    auto indexed = m_itemsById.find(id);
    if (indexed == m_itemsById.end())
        return nullptr;
    HTREEITEM found = nullptr;
    for (HTREEITEM item : indexed->second) {
        if (GetItemId(item) != id || !IsReachedBySearch(item, localMode, start))
            continue;
        if (found)
            return FindItemByWalk(id, localMode, start);
        found = item;
    }
    return found;
}

bool MyCTreeCtr::IsReachedBySearch(HTREEITEM item, bool localMode, HTREEITEM start) const {
    // The walk enters the children of an item unless, outside local mode, it is local.
    auto entered = [&](HTREEITEM ancestor) { return localMode || !IsItemLocal(ancestor); };
    if (start) {
        for (HTREEITEM up = item; up; up = GetParentItem(up)) {
            if (up == start)
                return up == item || entered(up);
            if (up != item && !entered(up))
                return false;
        }
        return false;
    }
    if (localMode && !m_bConfigTree) {
        for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
            if (!IsItemLocal(top))
                continue;
            // Below the first local top-level item, which is the local root folder.
            for (HTREEITEM up = GetParentItem(item); up; up = GetParentItem(up)) {
                if (up == top)
                    return true;
            }
            return false;
        }
    }
    for (HTREEITEM up = GetParentItem(item); up; up = GetParentItem(up)) {
        if (!entered(up))
            return false;
    }
    return true;
}

HTREEITEM MyCTreeCtr::FindItemByWalk(int id, bool localMode, HTREEITEM start) const {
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
    // From start on: the items of its level from start, each with its descendants.
    std::unordered_set<HTREEITEM> scopeRoots;
    HTREEITEM scopeParent = nullptr;
    if (start) {
        scopeParent = GetParentItem(start);
        for (HTREEITEM item = start; item; item = GetNextSiblingItem(item))
            scopeRoots.insert(item);
    }
    auto parentOf = [this](HTREEITEM item) -> HTREEITEM {
        auto found = m_parentsOfContainers.find(item);
        return found == m_parentsOfContainers.end() ? nullptr : found->second;
    };
    // The items with children in scope, deepest first so that children go before parents.
    std::vector<std::pair<int, HTREEITEM>> containers;
    for (const auto& entry : m_parentsOfContainers) {
        int depth = 0;
        HTREEITEM atScopeLevel = nullptr; // the item's ancestor (or itself) below scopeParent
        for (HTREEITEM item = entry.first; item; item = parentOf(item), ++depth) {
            if (parentOf(item) == scopeParent)
                atScopeLevel = item;
        }
        if (start && !scopeRoots.count(atScopeLevel))
            continue;
        containers.emplace_back(depth, entry.first);
    }
    std::sort(containers.begin(), containers.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : containers) {
        HTREEITEM item = entry.second;
        // Only folders that change: every expand or collapse makes the control lay out the
        // items that follow. (The state is asked first: collapsing all, most folders are
        // collapsed already.)
        const bool expanded = GetItemState(item, TVIS_EXPANDED) != 0;
        if (expanded == collapse && GetChildItem(item))
            Expand(item, collapse ? TVE_COLLAPSE : TVE_EXPAND);
    }
}

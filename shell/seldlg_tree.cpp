// CSelDlg::BuildTree: the selection tree from both databases and the clipboard history.
#include "shell/seldlg.h"

#include "engine/engine_globals.h"
#include "framework/msgbox.h"
#include "framework/step_marks.h"
#include "settings/globals.h"
#include "store/cppsqlite3.h"
#include "store/databases.h"

#include <memory>

namespace {

void ShowDatabaseError(const wchar_t* prefix, const CppSQLite3Exception& e) {
    AfxMessageBox(CString(prefix) + e.GetErrorMessage(), MB_ICONERROR);
}

// An item to find again after the rebuild: by its row, or by its place among the parked
// history entries.
struct ItemToFind {
    // Zero stands for no row. Ids of 0 and below are not searched for after the rebuild, which
    // also leaves out the local folder (-1) and the history folder (-2).
    int id = 0;
    bool isLocal = false;
    // Position in m_historyEntries, or -1 for an item that is no history entry; -1 matches no
    // index in the refill loop.
    int historyIndex = -1;
};

} // namespace

// Knows the local folder by the same three marks BuildTree gives it: local, id -1, type Folder.
// Null when there is no such folder, for example after BuildTree removed an empty one.
HTREEITEM CSelDlg::FindLocalRoot() const {
    for (HTREEITEM item = m_tree.GetRootItem(); item; item = m_tree.GetNextSiblingItem(item)) {
        if (m_tree.IsItemLocal(item) && m_tree.GetItemId(item) == -1 &&
            m_tree.GetItemType(item) == ItemType::Folder)
            return item;
    }
    return nullptr;
}

// Takes the records off the history items and appends them in sibling order, behind entries parked
// earlier. This has to happen before DeleteAllItems; from here on m_historyEntries holds the only
// pointers to them until BuildTree makes new items.
void CSelDlg::ParkHistory() {
    if (!m_hHistoryFolder)
        return;
    for (HTREEITEM item = m_tree.GetChildItem(m_hHistoryFolder); item;
         item = m_tree.GetNextSiblingItem(item)) {
        if (ItemRecord* record = m_tree.DetachItemRecord(item))
            m_historyEntries.push_back(record);
    }
}

void CSelDlg::BuildTree() {
    // Which history entries the last pasted and the selected item are, before they are parked.
    const size_t alreadyParked = m_historyEntries.size();
    auto historyIndexOf = [this, alreadyParked](HTREEITEM item) {
        if (!item || !m_hHistoryFolder || m_tree.GetParentItem(item) != m_hHistoryFolder)
            return -1;
        int index = 0;
        for (HTREEITEM child = m_tree.GetChildItem(m_hHistoryFolder); child;
             child = m_tree.GetNextSiblingItem(child), ++index) {
            if (child == item)
                return static_cast<int>(alreadyParked) + index;
        }
        return -1;
    };
    auto remember = [&](HTREEITEM item) {
        ItemToFind found;
        found.historyIndex = historyIndexOf(item);
        if (found.historyIndex < 0 && item) {
            found.id = m_tree.GetItemId(item);
            found.isLocal = m_tree.IsItemLocal(item);
        }
        return found;
    };
    const ItemToFind lastPasted = remember(g_hLastPastedItem);
    const ItemToFind selected = remember(m_tree.GetSelectedItem());

    ParkHistory();
    ::LockWindowUpdate(m_tree.GetSafeHwnd());

    CString search;
    m_editSearch.GetWindowText(search);

    const int savedLabelMode = g_nLabelMode;
    const bool savedShowToolTip = g_bShowToolTip;
    g_nLabelMode = 0;
    g_bShowToolTip = false;
    m_hLabelFirst = nullptr;

    m_tree.DeleteAllItems();
    m_hHistoryFolder = nullptr;
    m_hNewestHistoryItem = nullptr;
    g_hLastPastedItem = nullptr;

    try {
        g_dbCommon.Close();
        g_dbCommon.Open(g_strCommonDbWorkPath);
        try {
            if (m_bSearchMode)
                m_tree.LoadCommonFiltered(g_dbCommon, search, false, 0, nullptr);
            else
                m_tree.LoadCommon(g_dbCommon, false, 0, nullptr);
            MarkStep("common tree loaded");
        } catch (const CppSQLite3Exception& e) {
            ShowDatabaseError(L"Verbantine: Can't Build Tree().\n Error #5 - ", e);
        }
    } catch (const CppSQLite3Exception& e) {
        ShowDatabaseError(L"Verbantine: Can't open database.\n Error #4 - ", e);
        // A failed open keeps SQLite's handle: closed, later readers (the dictionary) pass
        // the connection over without a second message.
        g_dbCommon.CloseQuietly();
    }

    g_nLabelMode = savedLabelMode;
    g_bShowToolTip = savedShowToolTip;
    if (m_hToolTip && g_bShowToolTip) {
        HTREEITEM first = m_tree.GetRootItem();
        if (!first || !m_tree.ItemHasChildren(first))
            ::SendMessageW(m_hToolTip, TTM_TRACKACTIVATE, FALSE,
                           reinterpret_cast<LPARAM>(&m_toolInfo));
    }

    HTREEITEM localRoot = nullptr;
    if (g_bUseLocalDB) {
        try {
            g_dbLocal.Close();
            g_dbLocal.Open(g_strLocalDbWorkPath);
            HTREEITEM after = TVI_LAST;
            const int n = g_nLocalFolderNumber;
            if (n == 1) {
                after = TVI_FIRST;
            } else if (n > 1) {
                HTREEITEM walk = m_tree.GetRootItem();
                for (int i = 0; walk && i < n - 2; ++i)
                    walk = m_tree.GetNextSiblingItem(walk);
                // Past the last common item the folder goes last.
                after = walk ? walk : TVI_LAST;
            }
            localRoot =
                m_tree.AddItem(g_strLocalDbName, -1, ItemType::Folder, true, false, nullptr, after);
            if (m_bSearchMode)
                m_tree.LoadCommonFiltered(g_dbLocal, search, true, 0, localRoot);
            else
                m_tree.LoadCommon(g_dbLocal, true, 0, localRoot);
            if (localRoot && !m_tree.GetChildItem(localRoot)) {
                m_tree.DeleteItem(localRoot);
                localRoot = nullptr;
            }
        } catch (const CppSQLite3Exception& e) {
            if (!localRoot) // the open itself failed
                g_dbLocal.CloseQuietly();
            ShowDatabaseError(L"Verbantine: Can't open local database.\n Error #15 - ", e);
            if (localRoot && !m_tree.GetChildItem(localRoot)) {
                m_tree.DeleteItem(localRoot);
                localRoot = nullptr;
            }
        }
    }

    auto findRow = [&](const ItemToFind& item) -> HTREEITEM {
        if (item.id <= 0)
            return nullptr;
        if (item.isLocal)
            return localRoot ? m_tree.FindItemById(item.id, true, localRoot) : nullptr;
        return m_tree.FindItemById(item.id, false, nullptr);
    };
    HTREEITEM newLastPasted = findRow(lastPasted);
    HTREEITEM newSelected = findRow(selected);

    if (!m_bSearchMode && (g_bNeedClipHistory || !m_historyEntries.empty())) {
        m_hHistoryFolder =
            m_tree.AddItem(g_strClipHistoryName, -2, ItemType::HistoryFolder, false, false, nullptr,
                           g_bClipHistoryOnTop ? TVI_FIRST : TVI_LAST);
        m_nHistoryCount = static_cast<int>(m_historyEntries.size());
        for (size_t i = 0; i < m_historyEntries.size(); ++i) {
            std::unique_ptr<ItemRecord> record(m_historyEntries[i]);
            HTREEITEM entry = m_tree.AddHistoryItem(record->historyText, record->historyFormats);
            if (!entry)
                continue;
            m_hNewestHistoryItem = entry;
            if (static_cast<int>(i) == lastPasted.historyIndex)
                newLastPasted = entry;
            if (static_cast<int>(i) == selected.historyIndex)
                newSelected = entry;
        }
        m_historyEntries.clear();
    } else {
        m_hNewestHistoryItem = nullptr;
        m_hHistoryFolder = nullptr;
    }

    ::LockWindowUpdate(nullptr);

    g_hLastPastedItem = newLastPasted;
    m_tree.SelectItem(newSelected ? newSelected : m_tree.GetRootItem());
    RefreshLabels();

    // The tray menu is built from the new tree when it is next shown: with a tree of many
    // thousand strings, making its entries takes long, and every rebuild would pay it.
    m_bTrayMenuStale = true;

    LoadDictionaryMap(m_dictionary, g_bUseLocalDB ? &g_dbLocal : nullptr);
    m_bTreeStale = false;
}

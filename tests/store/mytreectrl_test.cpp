// The item model of MyCTreeCtr on a real tree view: records, insertion, history entries,
// searches and counts, freeing, and the wrap-around keys.
#include "delete_tracker.h"
#include "settings/globals.h"
#include "tree_fixture.h"

#include <vector>

namespace {

// A history entry's list with one CF_UNICODETEXT entry of the text.
ClipboardEntryList TextFormats(const wchar_t* text) {
    ClipboardEntryList list;
    auto entry = std::make_unique<ClipboardFormatEntry>();
    entry->format = CF_UNICODETEXT;
    // The size is in bytes and includes the terminating zero: "text" gives (4 + 1) * 2 = 10.
    entry->size = (wcslen(text) + 1) * sizeof(wchar_t);
    entry->data = std::make_unique<BYTE[]>(entry->size);
    memcpy(entry->data.get(), text, entry->size);
    list.push_back(std::move(entry));
    return list;
}

using MyCTreeCtrTest = TreeTest;

TEST_F(MyCTreeCtrTest, AccessorsWithoutRecordGiveTheirNeutralValues) {
    // InsertItem of the tree control itself bypasses AddItem, so this item exists in the tree but
    // has no record.
    HTREEITEM bare = m_tree.InsertItem(L"bare", 0, 0);
    ASSERT_NE(bare, nullptr);
    for (HTREEITEM item : {static_cast<HTREEITEM>(nullptr), TVI_ROOT, bare}) {
        EXPECT_EQ(m_tree.GetItemType(item), ItemType::None);
        EXPECT_EQ(m_tree.GetItemId(item), 0);
        EXPECT_FALSE(m_tree.IsItemLocal(item));
        EXPECT_FALSE(m_tree.IsItemBold(item));
        EXPECT_EQ(m_tree.GetHistoryText(item), L"");
        // Setters without a record do nothing: SetItemType reports this with false, the other two
        // silently, as the id that is still 0 shows.
        EXPECT_FALSE(m_tree.SetItemType(item, ItemType::Folder));
        m_tree.SetItemId(item, 9);
        m_tree.SetItemBold(item, true);
        EXPECT_EQ(m_tree.GetItemId(item), 0);
    }
    EXPECT_EQ(m_tree.GetItemPosition(nullptr), -1);
    // A null item stands for the top level and therefore counts as a container, while a real item
    // without a record does not.
    EXPECT_TRUE(m_tree.IsContainer(nullptr));
    EXPECT_FALSE(m_tree.IsContainer(bare));
}

TEST_F(MyCTreeCtrTest, AddItemAttachesRecordImageAndBoldState) {
    // The type decides both the image and whether the item may have children. The value 7 stands
    // for a type the tree does not know: it gets image 4 like a text and is no container.
    struct Case {
        ItemType type;
        int image;
        bool container;
    } cases[] = {
        {ItemType::Folder, 3, true},        {ItemType::RtfString, 5, false},
        {ItemType::TextString, 4, false},   {ItemType::HistoryEntry, 4, false},
        {ItemType::HistoryFolder, 2, true}, {static_cast<ItemType>(7), 4, false},
    };
    int id = 10;
    for (const Case& c : cases) {
        // Alternates between the cases: id 10 is bold, id 11 is not.
        const bool bold = id % 2 == 0;
        HTREEITEM item = m_tree.AddItem(L"item", id, c.type, true, bold, nullptr);
        ASSERT_NE(item, nullptr);
        int image = -1, selected = -1;
        m_tree.GetItemImage(item, image, selected);
        EXPECT_EQ(image, c.image) << static_cast<int>(c.type);
        EXPECT_EQ(selected, c.image) << static_cast<int>(c.type);
        EXPECT_EQ(m_tree.GetItemType(item), c.type);
        EXPECT_EQ(m_tree.IsContainer(item), c.container);
        EXPECT_EQ(m_tree.GetItemId(item), id);
        EXPECT_TRUE(m_tree.IsItemLocal(item));
        EXPECT_EQ(m_tree.IsItemBold(item), bold);
        // AddItem has to set the bold state twice, in the record and in the tree view. SetItemBold
        // changes only the record, as the next test shows.
        EXPECT_EQ(m_tree.GetItemState(item, TVIS_BOLD) != 0, bold);
        ++id;
    }
    // Positions count from 1 among the siblings.
    HTREEITEM third = m_tree.GetNextSiblingItem(m_tree.GetNextSiblingItem(m_tree.GetRootItem()));
    EXPECT_EQ(m_tree.GetItemPosition(m_tree.GetRootItem()), 1);
    EXPECT_EQ(m_tree.GetItemPosition(third), 3);
}

TEST_F(MyCTreeCtrTest, AddItemPlacesAfterTheGivenItemAndSettersChangeTheRecord) {
    HTREEITEM folder = m_tree.AddItem(L"folder", 1, ItemType::Folder, false, false, nullptr);
    HTREEITEM a = m_tree.AddItem(L"a", 2, ItemType::TextString, false, false, folder);
    m_tree.AddItem(L"c", 4, ItemType::TextString, false, false, folder);
    // Without a last argument an item goes to the end, so the folder holds a and c at this point.
    // Passing a as the item to insert after puts b between them.
    HTREEITEM b = m_tree.AddItem(L"b", 3, ItemType::TextString, false, false, folder, a);
    HTREEITEM first =
        m_tree.AddItem(L"first", 5, ItemType::TextString, false, false, nullptr, TVI_FIRST);
    EXPECT_EQ(DumpTree(m_tree), L"first id=5 type=2 img=4\n"
                                L"folder id=1 type=0 img=3\n"
                                L"  a id=2 type=2 img=4\n"
                                L"  b id=3 type=2 img=4\n"
                                L"  c id=4 type=2 img=4\n");
    EXPECT_EQ(m_tree.GetItemPosition(b), 2);

    // Changing the type also has to change the image, which is checked at the end of this test: 4
    // for a text becomes 5 for RTF.
    EXPECT_TRUE(m_tree.SetItemType(first, ItemType::RtfString));
    m_tree.SetItemId(first, 50);
    m_tree.SetItemBold(first, true); // the record only
    EXPECT_EQ(m_tree.GetItemType(first), ItemType::RtfString);
    EXPECT_EQ(m_tree.GetItemId(first), 50);
    EXPECT_TRUE(m_tree.IsItemBold(first));
    EXPECT_EQ(m_tree.GetItemState(first, TVIS_BOLD), 0u);
    int image = -1, selected = -1;
    m_tree.GetItemImage(first, image, selected);
    EXPECT_EQ(image, 5);
    EXPECT_EQ(selected, 5);
}

TEST_F(MyCTreeCtrTest, HistoryLabelsShowFiftyCharactersWithoutBreaks) {
    // The limit is tested on both sides: 50 characters stay whole, and with 51 the first 50 are
    // kept and three dots added. Each break or tab character becomes one space, so "\r\n" gives
    // two. 49 letters and "\r\n" make 51 characters, hence 49 letters, one space and the dots.
    const CString fifty(L'x', 50);
    struct Case {
        CString text;
        CString label;
    } cases[] = {
        {fifty, fifty},
        {fifty + L"y", fifty + L"..."},
        {L"one\r\ntwo\tthree\nfour\r", L"one  two three four "},
        {CString(L'a', 49) + L"\r\n", CString(L'a', 49) + L" ..."},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyCTreeCtr::HistoryLabel(c.text), c.label) << c.text.ToUtf8();
}

TEST_F(MyCTreeCtrTest, HistoryEntriesGoLastIntoTheHistoryFolderAndTakeTheFormats) {
    m_tree.AddItem(L"common", 1, ItemType::TextString, false, false, nullptr);
    HTREEITEM folder =
        m_tree.AddItem(L"Clipboard history", -2, ItemType::HistoryFolder, false, false, nullptr);
    // AddHistoryItem has no parameter for the parent; it takes the folder from this member of the
    // dialog, which must be set first.
    m_selDlg->m_hHistoryFolder = folder;

    const CString longText = L"first line\r\nsecond line\twith a tab and more than fifty chars";
    ClipboardEntryList formats = TextFormats(longText);
    // Noted before the list is handed over. Finding the same address in the record below proves
    // that the entry was moved and not copied.
    const ClipboardFormatEntry* entry = formats[0].get();
    HTREEITEM older = m_tree.AddHistoryItem(longText, formats);
    ASSERT_NE(older, nullptr);
    // After a successful insertion the record owns the entries and the caller's list is empty.
    EXPECT_TRUE(formats.empty());
    ClipboardEntryList second = TextFormats(L"newest");
    HTREEITEM newest = m_tree.AddHistoryItem(L"newest", second);
    ASSERT_NE(newest, nullptr);

    EXPECT_EQ(m_tree.GetParentItem(older), folder);
    EXPECT_EQ(m_tree.GetNextSiblingItem(older), newest);
    EXPECT_EQ(m_tree.GetItemText(older), MyCTreeCtr::HistoryLabel(longText));
    EXPECT_EQ(m_tree.GetHistoryText(older), longText);
    EXPECT_EQ(m_tree.GetItemType(older), ItemType::HistoryEntry);
    // A history entry is no database row. All entries share the id -1, so they cannot be told
    // apart by it.
    EXPECT_EQ(m_tree.GetItemId(older), -1);
    EXPECT_FALSE(m_tree.IsItemLocal(older));
    const ItemRecord* record = m_tree.GetItemRecord(older);
    ASSERT_EQ(record->historyFormats.size(), 1u);
    EXPECT_EQ(record->historyFormats[0].get(), entry);

    // Counted from the last child: 1 is the newest entry.
    EXPECT_EQ(m_tree.GetNthLastChild(folder, 1), newest);
    EXPECT_EQ(m_tree.GetNthLastChild(folder, 2), older);
    // A number beyond the children, the number 0 and a null parent all give null instead of a
    // neighbouring item.
    EXPECT_EQ(m_tree.GetNthLastChild(folder, 3), nullptr);
    EXPECT_EQ(m_tree.GetNthLastChild(folder, 0), nullptr);
    EXPECT_EQ(m_tree.GetNthLastChild(nullptr, 1), nullptr);
}

TEST_F(MyCTreeCtrTest, FailedHistoryInsertionLeavesTheFormatsWithTheCaller) {
    // A handle that was valid once and no longer is makes the tree view refuse the insertion.
    HTREEITEM gone = m_tree.AddItem(L"gone", -2, ItemType::HistoryFolder, false, false, nullptr);
    ASSERT_TRUE(m_tree.DeleteItem(gone));
    m_selDlg->m_hHistoryFolder = gone; // no longer an item of the tree
    ClipboardEntryList formats = TextFormats(L"text");
    EXPECT_EQ(m_tree.AddHistoryItem(L"text", formats), nullptr);
    // The formats may move into a record only once the item exists. If they were taken earlier, a
    // failed insertion would lose the captured data.
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0]->format, static_cast<UINT>(CF_UNICODETEXT));
    EXPECT_EQ(m_tree.GetCount(), 0u);
}

// Addresses of a record and of everything its history formats own.
std::vector<const void*> OwnedBlocks(const ItemRecord* record) {
    // Collects bare addresses for comparing with the recorded frees. They must be gathered while
    // the record is alive, and not be dereferenced after it is freed.
    std::vector<const void*> blocks = {record};
    for (const auto& entry : record->historyFormats) {
        blocks.push_back(entry.get());
        blocks.push_back(entry->data.get());
    }
    return blocks;
}

TEST_F(MyCTreeCtrTest, DeletingAFolderFreesEveryRecordBelowIt) {
    HTREEITEM keep = m_tree.AddItem(L"keep", 1, ItemType::TextString, false, false, nullptr);
    HTREEITEM top = m_tree.AddItem(L"top", 2, ItemType::Folder, false, false, nullptr);
    HTREEITEM inner = m_tree.AddItem(L"inner", 3, ItemType::Folder, false, false, top);
    HTREEITEM text = m_tree.AddItem(L"text", 4, ItemType::TextString, false, false, inner);
    // Makes the inner folder the history folder, so that the entry with its formats lies two
    // levels below the deleted item.
    m_selDlg->m_hHistoryFolder = inner;
    ClipboardEntryList formats = TextFormats(L"captured");
    HTREEITEM history = m_tree.AddHistoryItem(L"captured", formats);
    ASSERT_NE(history, nullptr);
    HTREEITEM parked = m_tree.AddItem(L"parked", 5, ItemType::TextString, false, false, top);
    // Detaching passes the ownership to the caller. The item stays in the tree without a record,
    // and deleting it must leave the detached record alone, or it would be freed twice.
    std::unique_ptr<ItemRecord> parkedRecord(m_tree.DetachItemRecord(parked));
    ASSERT_NE(parkedRecord, nullptr);
    EXPECT_EQ(m_tree.GetItemRecord(parked), nullptr);

    std::vector<const void*> freed;
    // The parked item is left out: it has no record any more, and OwnedBlocks needs one.
    for (HTREEITEM item : {top, inner, text, history}) {
        const auto blocks = OwnedBlocks(m_tree.GetItemRecord(item));
        freed.insert(freed.end(), blocks.begin(), blocks.end());
    }
    ASSERT_EQ(freed.size(), 6u); // four records, one entry and its data
    const ItemRecord* kept = m_tree.GetItemRecord(keep);
    {
        // Created only after the address list is complete, because a growing vector frees its old
        // memory and those addresses would be recorded as well. Creating the tracker also forgets
        // earlier frees, whose addresses may have been given out again since.
        DeleteTracker tracker;
        ASSERT_TRUE(m_tree.DeleteItem(top));
        for (const void* block : freed)
            EXPECT_TRUE(DeleteTracker::WasFreed(block));
        // The counterpart to the loop: records outside the deleted branch, or detached from it,
        // must survive.
        EXPECT_FALSE(DeleteTracker::WasFreed(kept));
        EXPECT_FALSE(DeleteTracker::WasFreed(parkedRecord.get()));
    }
    EXPECT_EQ(m_tree.GetCount(), 1u);
    EXPECT_EQ(m_tree.GetItemId(keep), 1);
}

TEST_F(MyCTreeCtrTest, DestroyingTheWindowFreesTheRecords) {
    HTREEITEM folder = m_tree.AddItem(L"folder", 1, ItemType::HistoryFolder, false, false, nullptr);
    m_selDlg->m_hHistoryFolder = folder;
    ClipboardEntryList formats = TextFormats(L"captured");
    HTREEITEM history = m_tree.AddHistoryItem(L"captured", formats);
    std::vector<const void*> blocks = OwnedBlocks(m_tree.GetItemRecord(history));
    // The addresses have to be read now, because a destroyed tree can no longer be asked for its
    // records.
    blocks.push_back(m_tree.GetItemRecord(folder));
    DeleteTracker tracker;
    ASSERT_TRUE(m_frame.DestroyWindow()); // takes the tree with it
    EXPECT_EQ(m_tree.GetSafeHwnd(), nullptr);
    for (const void* block : blocks)
        EXPECT_TRUE(DeleteTracker::WasFreed(block));
}

// The selection tree's shape: the local root first, then common items; ids repeat across the
// two databases.
class FindItemTest : public TreeTest {
protected:
    FindItemTest() {
        // The id 5 is given to a local and to a common item, so an id alone does not identify a
        // row. The local root and the history folder carry the negative ids -1 and -2 as
        // placeholders.
        m_localRoot = m_tree.AddItem(L"Local db", -1, ItemType::Folder, true, false, nullptr);
        m_local5 = m_tree.AddItem(L"local 5", 5, ItemType::TextString, true, false, m_localRoot);
        HTREEITEM localFolder =
            m_tree.AddItem(L"local folder", 6, ItemType::Folder, true, false, m_localRoot);
        m_local7 = m_tree.AddItem(L"local 7", 7, ItemType::TextString, true, false, localFolder);
        HTREEITEM common = m_tree.AddItem(L"common", 1, ItemType::Folder, false, false, nullptr);
        m_common5 = m_tree.AddItem(L"common 5", 5, ItemType::TextString, false, false, common);
        m_common9 = m_tree.AddItem(L"common 9", 9, ItemType::TextString, false, false, common);
        m_history = m_tree.AddItem(L"history", -2, ItemType::HistoryFolder, false, false, nullptr);
    }
    HTREEITEM m_localRoot, m_local5, m_local7, m_common5, m_common9, m_history;
};

TEST_F(FindItemTest, FindsTheRowOfTheAskedDatabaseOnly) {
    // Covers the combinations of id, database and start item. Id 5 shows that the flag selects
    // between two equal ids, and 7 and 9 show that neither mode strays into the other database. A
    // start item narrows the search to its branch but does not override the flag. Negative ids are
    // not found although items carry them, since they belong to no row.
    struct Case {
        int id;
        bool local;
        HTREEITEM start;
        HTREEITEM found;
    } cases[] = {
        {5, false, nullptr, m_common5},
        {5, true, nullptr, m_local5},
        {7, true, nullptr, m_local7},
        {7, false, nullptr, nullptr},     // common mode never enters the local root
        {9, true, nullptr, nullptr},      // local mode searches below the local root only
        {5, true, m_localRoot, m_local5}, // from the local root: its subtree only
        {9, true, m_localRoot, nullptr},  // not the common items after it
        {7, false, m_localRoot, nullptr}, // common mode does not enter a local start either
        {1, false, nullptr, m_tree.GetNextSiblingItem(m_localRoot)},
        {0, false, nullptr, nullptr},
        {-1, true, nullptr, nullptr}, // placeholders are no rows
        {-2, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_tree.FindItemById(c.id, c.local, c.start), c.found)
            << "id " << c.id << (c.local ? " local" : " common") << (c.start ? " from item" : "");
    }
}

TEST_F(FindItemTest, FollowsIdChangesDeletionsAndTakesTheFirstOfEqualIds) {
    // The new id must be found and the old one forgotten right away, so the search may not answer
    // from outdated knowledge.
    m_tree.SetItemId(m_common9, 19);
    EXPECT_EQ(m_tree.FindItemById(9, false), nullptr);
    EXPECT_EQ(m_tree.FindItemById(19, false), m_common9);
    // The caller has to delete the detached record. The item itself is still in the tree, but
    // without a record it has no id to be found by.
    delete m_tree.DetachItemRecord(m_common9);
    EXPECT_EQ(m_tree.FindItemById(19, false), nullptr);
    HTREEITEM common = m_tree.GetParentItem(m_common5);
    // Deletes the folder with its children, so neither id 1 nor id 5 may be found among the common
    // items.
    m_tree.DeleteItem(common);
    EXPECT_EQ(m_tree.FindItemById(5, false), nullptr);
    EXPECT_EQ(m_tree.FindItemById(1, false), nullptr);

    // As while a moved item and its copy are both in the tree: the first in tree order.
    HTREEITEM later = m_tree.AddItem(L"later", 30, ItemType::TextString, false, false, nullptr);
    HTREEITEM earlier =
        m_tree.AddItem(L"earlier", 30, ItemType::TextString, false, false, nullptr, TVI_FIRST);
    EXPECT_EQ(m_tree.FindItemById(30, false), earlier);
    // With the first of the two gone, the search must get to the second one and not report that
    // the id is missing.
    m_tree.DeleteItem(earlier);
    EXPECT_EQ(m_tree.FindItemById(30, false), later);
}

TEST_F(FindItemTest, ConfigurationTreeIsSearchedWhole) {
    m_tree.m_bConfigTree = true;
    // In this mode the flag is ignored: the local flag is set, yet the common item 9 is found. Id
    // 7, inside the local root, is found as well.
    EXPECT_EQ(m_tree.FindItemById(9, true, nullptr), m_common9);
    EXPECT_EQ(m_tree.FindItemById(7, true, nullptr), m_local7);
}

TEST_F(FindItemTest, CountsContainersAndStrings) {
    m_selDlg->m_hHistoryFolder = m_history;
    ClipboardEntryList formats = TextFormats(L"entry");
    m_tree.AddHistoryItem(L"entry", formats);
    int strings = 10, folders = 20; // the counters are added to
    m_tree.CountItems(strings, folders);
    // The five strings are local 5, local 7, common 5, common 9 and the history entry. The four
    // containers are the local root, the local folder, the common folder and the history folder.
    EXPECT_EQ(strings, 10 + 5);
    EXPECT_EQ(folders, 20 + 4);
    strings = folders = 0;
    // Starting at an item counts it, its following siblings and everything below them, but does
    // not climb back up: local 5 and local 7 are the strings, the local folder is the one
    // container.
    m_tree.CountItems(strings, folders, m_tree.GetChildItem(m_localRoot));
    EXPECT_EQ(strings, 2);
    EXPECT_EQ(folders, 1);
}

TEST_F(FindItemTest, ExpandsAndCollapsesEveryLevel) {
    // One sign for each folder, in the order local root, local folder, common folder.
    auto expanded = [this] {
        CString states;
        for (HTREEITEM item :
             {m_localRoot, m_tree.GetParentItem(m_local7), m_tree.GetParentItem(m_common5)})
            states += m_tree.IsExpanded(item) ? L'+' : L'-';
        return states;
    };
    m_tree.CollapseOrExpandAll(false);
    EXPECT_EQ(expanded(), L"+++");
    // True collapses and false expands. From the first child of the local root only the local
    // folder is reached; the root above it and the common folder stay open.
    m_tree.CollapseOrExpandAll(true, m_tree.GetChildItem(m_localRoot));
    EXPECT_EQ(expanded(), L"+-+");
    m_tree.CollapseOrExpandAll(true);
    EXPECT_EQ(expanded(), L"---");
}

TEST_F(FindItemTest, CollapseReachesFoldersInsideCollapsedOnesAndForgetsDeletedItems) {
    HTREEITEM localFolder = m_tree.GetParentItem(m_local7);
    m_tree.CollapseOrExpandAll(false);
    // The local folder stays open inside its closed parent.
    m_tree.Expand(m_localRoot, TVE_COLLAPSE);
    // The deleted folder took part in the first pass and the added one did not, so the next passes
    // must work on the tree as it is now, without touching the old handle.
    m_tree.DeleteItem(m_tree.GetParentItem(m_common5));
    HTREEITEM added = m_tree.AddItem(L"added", 20, ItemType::Folder, false, false, nullptr);
    m_tree.AddItem(L"added 21", 21, ItemType::TextString, false, false, added);

    m_tree.CollapseOrExpandAll(false);
    EXPECT_TRUE(m_tree.IsExpanded(m_localRoot));
    EXPECT_TRUE(m_tree.IsExpanded(added));
    m_tree.CollapseOrExpandAll(true);
    for (HTREEITEM item : {m_localRoot, localFolder, added})
        EXPECT_FALSE(m_tree.IsExpanded(item)) << m_tree.GetItemText(item).ToUtf8();
}

// Up and Down on a tree: a, folder (expanded, with x and y), b.
class WrapKeysTest : public TreeTest {
protected:
    // The wrap-around switch is a global. It is saved here and restored in the destructor, so that
    // tests cannot influence each other through it.
    WrapKeysTest() : m_savedRecycle(g_bRecycleTree) {
        m_a = m_tree.AddItem(L"a", 1, ItemType::TextString, false, false, nullptr);
        m_folder = m_tree.AddItem(L"folder", 2, ItemType::Folder, false, false, nullptr);
        m_x = m_tree.AddItem(L"x", 3, ItemType::TextString, false, false, m_folder);
        m_y = m_tree.AddItem(L"y", 4, ItemType::TextString, false, false, m_folder);
        m_tree.Expand(m_folder, TVE_EXPAND);
    }
    ~WrapKeysTest() override { g_bRecycleTree = m_savedRecycle; }

    HTREEITEM Press(HTREEITEM from, UINT key) {
        // A null item leaves the selection as it is, which allows a key press with nothing
        // selected.
        if (from)
            m_tree.SelectItem(from);
        // SendMessage returns after the key has been handled, so the new selection can be read at
        // once.
        m_tree.SendMessage(WM_KEYDOWN, key, 1);
        return m_tree.GetSelectedItem();
    }

    bool m_savedRecycle;
    HTREEITEM m_a, m_folder, m_x, m_y, m_b = nullptr;
};

TEST_F(WrapKeysTest, WrapsAroundAtBothEndsOnlyWhileRecycleTreeIsOn) {
    // Up from the first item goes to the last top-level item, the folder, although its child y is
    // visible below it. Down wraps only from the last visible position, here y. In between the
    // keys move normally, and with the switch off both ends hold the selection.
    struct Case {
        bool recycle;
        HTREEITEM from;
        UINT key;
        HTREEITEM to;
    } cases[] = {
        {true, m_a, VK_UP, m_folder}, // the last top-level item, not its last child
        {true, m_y, VK_DOWN, m_a},    // the last visible position
        {true, m_folder, VK_DOWN, m_x}, {true, m_x, VK_UP, m_folder}, {true, m_x, VK_DOWN, m_y},
        {false, m_a, VK_UP, m_a},       {false, m_y, VK_DOWN, m_y},
    };
    for (const Case& c : cases) {
        g_bRecycleTree = c.recycle;
        EXPECT_EQ(Press(c.from, c.key), c.to)
            << m_tree.GetItemText(c.from).ToUtf8() << (c.key == VK_UP ? " up" : " down")
            << (c.recycle ? " recycling" : "");
    }
}

TEST_F(WrapKeysTest, DownOnACollapsedLastFolderWrapsAndUpWithoutSelectionDoesNothing) {
    g_bRecycleTree = true;
    m_tree.Expand(m_folder, TVE_COLLAPSE);
    // Once collapsed, the folder is itself the last visible position, so Down wraps to a although
    // the folder has children.
    EXPECT_EQ(Press(m_folder, VK_DOWN), m_a);
    // With a sibling after it the folder is no longer last, and Down goes to b as usual.
    m_b = m_tree.AddItem(L"b", 5, ItemType::TextString, false, false, nullptr);
    EXPECT_EQ(Press(m_folder, VK_DOWN), m_b);

    // Without a selection there is no position to wrap from, so Up must not select anything even
    // with the switch on.
    m_tree.SelectItem(nullptr);
    ASSERT_EQ(m_tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(Press(nullptr, VK_UP), nullptr);
}

} // namespace

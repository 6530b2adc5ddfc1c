// What a tree item stands for: its kind, its database row and, for clipboard-history entries,
// the captured text and formats.
#pragma once

#include "kits/clipboard_format_entry.h"
#include "framework/cstring.h"

// Kinds of items. 0 to 2 are stored in the tables' column `type`; the history kinds exist only
// in memory. None is what the accessors give for an item without record.
enum class ItemType : int {
    None = -1,
    Folder = 0,
    RtfString = 1,
    TextString = 2,
    HistoryEntry = 10,
    HistoryFolder = 11,
};

// Images of the items in the owner's image list (normal and selected alike).
constexpr int kImageHistoryFolder = 2;
constexpr int kImageFolder = 3;
constexpr int kImageTextString = 4;
constexpr int kImageRtfString = 5;

inline int ImageForItemType(ItemType type) {
    switch (type) {
    case ItemType::Folder:
        return kImageFolder;
    case ItemType::RtfString:
        return kImageRtfString;
    case ItemType::HistoryFolder:
        return kImageHistoryFolder;
    default:
        return kImageTextString;
    }
}

// The item data of every tree item; owned by its item and freed when the item is deleted.
struct ItemRecord {
    BYTE type = 0; // an ItemType
    int id = -1;   // row id in the item's database, -1 for an item without row
    bool isLocal = false;
    CString historyText;               // history entries: the whole captured text
    ClipboardEntryList historyFormats; // history entries: the saved clipboard formats
    bool bold = false;

    ItemType Type() const { return static_cast<ItemType>(type); }
};

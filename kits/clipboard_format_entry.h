// One saved clipboard format and the ordered list of them that a clipboard snapshot and a
// clipboard-history entry keep.
#pragma once

#include "framework/base.h"

#include <memory>
#include <vector>

// The bytes of one format. For memory formats they are the clipboard block's bytes; the
// formats whose data is a GDI handle are kept in a serialized form instead (see
// ClipboardSnapshot::Capture): CF_ENHMETAFILE the metafile's bits, CF_METAFILEPICT a
// METAFILEPICT header (its handle field unused) followed by the metafile's bits, CF_PALETTE a
// LOGPALETTE.
struct ClipboardFormatEntry {
    UINT format = 0;              // clipboard format id
    std::unique_ptr<BYTE[]> data; // size bytes, owned by the entry
    SIZE_T size = 0;              // byte count; may be 0
};

// The formats in the order in which the clipboard enumerated them; the list owns its entries.
using ClipboardEntryList = std::vector<std::unique_ptr<ClipboardFormatEntry>>;

// An entry with room for size bytes, not yet filled; null when the memory cannot be had.
std::unique_ptr<ClipboardFormatEntry> AllocateClipboardFormatEntry(UINT format, SIZE_T size);

// A new entry with a copy of size bytes (bytes may be null when size is 0); null when the
// memory cannot be had.
std::unique_ptr<ClipboardFormatEntry> MakeClipboardFormatEntry(UINT format, const void* bytes,
                                                               SIZE_T size);

// The first entry of the format, or null.
const ClipboardFormatEntry* FindClipboardFormatEntry(const ClipboardEntryList& list, UINT format);

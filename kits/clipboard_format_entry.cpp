/*
 * Builds clipboard format entries and looks them up. The copying maker gets its buffer from the
 * allocator and then fills it, so both report lack of memory as null instead of throwing.
 */
#include "kits/clipboard_format_entry.h"

#include <cstring>
#include <new>

// An entry with room for size bytes, not yet filled; null when the memory cannot be had.
std::unique_ptr<ClipboardFormatEntry> AllocateClipboardFormatEntry(UINT format, SIZE_T size) {
    std::unique_ptr<ClipboardFormatEntry> entry(new (std::nothrow) ClipboardFormatEntry);
    if (!entry)
        return nullptr;
    // A size of 0 still gives a non-null pointer, so null means only that the allocation failed.
    entry->data.reset(new (std::nothrow) BYTE[size]);
    if (!entry->data)
        return nullptr;
    entry->format = format;
    entry->size = size;
    return entry;
}

std::unique_ptr<ClipboardFormatEntry> MakeClipboardFormatEntry(UINT format, const void* bytes,
                                                               SIZE_T size) {
    auto entry = AllocateClipboardFormatEntry(format, size);
    // An empty format skips the copy, since memcpy wants valid pointers even for zero bytes.
    if (entry && size)
        memcpy(entry->data.get(), bytes, size);
    return entry;
}

const ClipboardFormatEntry* FindClipboardFormatEntry(const ClipboardEntryList& list, UINT format) {
    for (const auto& entry : list)
        if (entry && entry->format == format)
            return entry.get();
    return nullptr;
}

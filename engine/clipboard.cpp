/*
 * Opens the clipboard with retries, moves bytes and text in and out of it, and saves its formats
 * so that they can be put back later. While an attempt to open waits, window messages are
 * dispatched, so callers must expect other handlers to run in between. ReadClipboardFormat and the
 * snapshot open the clipboard themselves, whereas SetClipboardBytes and PutClipboardEntry need one
 * that is already open. A snapshot turns handles into plain bytes, and restoring builds new
 * handles from them; metafiles and palettes have their own pair of functions for this, other saved
 * formats are copied as memory blocks.
 */
#include "engine/clipboard.h"

#include "engine/delayed_clipboard.h"

#include "framework/msgbox.h"
#include "framework/raii.h"
#include "settings/globals.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

const UINT g_cfViewerIgnore = RegisterClipboardFormatW(L"Clipboard Viewer Ignore");
// A reference rather than a copy: the other variable is defined elsewhere, and the order of
// initialization across source files is not fixed. A copy could be taken before the id is set.
const UINT& g_cfHtml = g_cfHtmlFormat;

namespace {

void Pump(UINT first, UINT last, UINT flags) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, first, last, PM_REMOVE | flags)) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has taken WM_QUIT off the queue. Posting it again with the same exit code
            // lets the outer message loop see it and end; pumping stops at once.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

void PumpMessages(UINT first, UINT last) {
    Pump(first, last, 0);
}

void PumpMessagesExceptInput() {
    // The flags leave out input, so keystrokes and mouse messages stay in the queue until a normal
    // message loop fetches them.
    Pump(0, 0, PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE | PM_QS_PAINT);
}

namespace {
// While this is empty, RetryOpen opens the clipboard without an owner window.
std::function<HWND()> g_clipboardOwnerSource;
} // namespace

void SetClipboardOwnerSource(std::function<HWND()> source) {
    g_clipboardOwnerSource = std::move(source);
}

namespace {

// 120 attempts have 119 waits of 5 ms between them, so giving up takes at least 595 ms, plus the
// time spent on messages.
constexpr int kOpenAttempts = 120;
constexpr DWORD kOpenWaitMs = 5;

template <typename Open> bool RetryOpen(Open open) {
    constexpr int kAttempts = kOpenAttempts;
    constexpr DWORD kWaitMs = kOpenWaitMs;
    // The first attempt uses no owner window and does not wait, so a free clipboard is opened
    // without dispatching any message.
    if (open(nullptr))
        return true;
    for (int failures = 1; failures < kAttempts; ++failures) {
        Sleep(kWaitMs);
        PumpMessages(0, 0);
        // The source is asked again before each attempt, because the messages just dispatched may
        // have changed which window it returns.
        HWND owner = g_clipboardOwnerSource ? g_clipboardOwnerSource() : nullptr;
        if (open(owner))
            return true;
    }
    return false;
}

} // namespace

// On success the clipboard stays open, and the caller has to call CloseClipboard, as Capture does.
bool OpenClipboardRetry() {
    return RetryOpen([](HWND owner) { return OpenClipboard(owner) != FALSE; });
}

bool OpenClipboardRetry(CClipboardOpen& clipboard) {
    return RetryOpen([&clipboard](HWND owner) { return clipboard.Open(owner); });
}

bool OpenClipboardForWriting() {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (attempt) {
            Sleep(kOpenWaitMs);
            PumpMessages(0, 0);
        }
        // Writers name a window from the first attempt on: EmptyClipboard makes it the clipboard
        // owner, and after opening with a null window the later SetClipboardData calls would fail.
        if (OpenClipboard(ClipboardOwnerWindow()))
            return true;
    }
    return false;
}

// The presence of the format is what counts, not its content; a single byte keeps the block from
// being empty. The clipboard must be open, and already emptied, or the marker would be wiped.
void PutViewerIgnoreMarker() {
    const BYTE marker = 0;
    SetClipboardBytes(&marker, sizeof(marker), g_cfViewerIgnore);
}

namespace {

// A copy of the memory block of a clipboard handle; null when it cannot be read or copied.
std::unique_ptr<ClipboardFormatEntry> CopyGlobalBlock(UINT format, HGLOBAL h) {
    const SIZE_T size = GlobalSize(h);
    auto entry = AllocateClipboardFormatEntry(format, size);
    // An empty block gives an entry without bytes and is not locked, since locking it may fail. A
    // failed allocation leaves here as null.
    if (!entry || !size)
        return entry;
    CGlobalLock<BYTE> lock(h);
    if (!lock)
        return nullptr;
    memcpy(entry->data.get(), lock.Get(), size);
    return entry;
}

} // namespace

int ReadClipboardFormat(UINT format, std::unique_ptr<BYTE[]>& data) {
    // Cleared first, so that any failure leaves data null.
    data.reset();
    CClipboardOpen clipboard;
    if (!OpenClipboardRetry(clipboard))
        return kReadClipboardNotOpened;
    if (!IsClipboardFormatAvailable(format))
        return kReadClipboardNoFormat;
    HANDLE h = GetClipboardData(format);
    // The size is returned as an int, so a larger block is treated as having no data.
    if (!h || GlobalSize(h) > static_cast<SIZE_T>(INT_MAX))
        return kReadClipboardNoData;
    // The handle belongs to the clipboard, so the bytes are copied while it is still open. The
    // caller owns the copy.
    auto copy = CopyGlobalBlock(format, h);
    if (!copy)
        return kReadClipboardNoData;
    data = std::move(copy->data);
    return static_cast<int>(copy->size);
}

bool SetClipboardBytes(const void* bytes, SIZE_T count, UINT format) {
    // SetClipboardData requires movable memory for a block.
    CGlobalMem block(GMEM_MOVEABLE, count);
    if (!block) {
        AfxMessageBox(L"Oops #1", MB_OK);
        return false;
    }
    // With a count of 0 the source pointer is not touched. The inner scope ends the lock before
    // the block is handed over below.
    if (count) {
        CGlobalLock<BYTE> lock(block.Get());
        if (!lock)
            return false;
        memcpy(lock.Get(), bytes, count);
    }
    // After a successful call the memory belongs to the system and must be neither freed nor
    // written to.
    return block.SetClipboardData(format);
}

CString TextOfUnicodeBytes(const BYTE* data, SIZE_T size) {
    if (!data)
        return CString();
    const auto* chars = reinterpret_cast<const wchar_t*>(data);
    // An odd last byte is dropped: 7 bytes count as 3 characters. The search for the zero stays
    // within that count, so unterminated text is taken whole.
    const SIZE_T count = size / sizeof(wchar_t);
    const SIZE_T length = static_cast<SIZE_T>(std::find(chars, chars + count, L'\0') - chars);
    return CString(std::wstring(chars, length));
}

bool GetClipboardText(CString& text) {
    text.Empty();
    std::unique_ptr<BYTE[]> data;
    const int size = ReadClipboardFormat(CF_UNICODETEXT, data);
    // An empty block counts as failure. Data that begins with a zero character gives true with an
    // empty text.
    if (size < 1 || !data)
        return false;
    text = TextOfUnicodeBytes(data.get(), static_cast<SIZE_T>(size));
    return true;
}

// ---- Snapshot ----

namespace {

// The registered formats that a snapshot leaves out, one list per kind of program.
const wchar_t* const kExcludedFormatLists[] = {
    // OLE and link formats
    L"DataObject\nCF_SYLK\nEmbed Source\nNative\nOwnerLink\nObjectLink\nObject Descriptor\n"
    L"Link Source\nLink Source Descriptor\nLink\nOle Private Data",
    // spreadsheets
    L"BIFF\nBIFF5\nBIFF8\nBIFF12\nHyperlinkWordBkmk",
    // office suites
    L"Windows Bitmap\nHTML (HyperText Markup Language)\nGDIMetaFile\nStar Embed Source (XML)\n"
    L"Star Object Descriptor (XML)",
    // images
    L"image/x-bmp\nimage/x-MS-bmp\nimage/png\nimage/x-icon\nimage/x-ico\nimage/x-win-bitmap\n"
    L"image/tiff\nimage/jpeg",
    // browsers
    L"WebKit Smart Paste Format",
};

// The display variant holds the same kind of handle as the plain format, so both take the same
// route when saved and when put back.
bool IsEnhMetaFileFormat(UINT format) {
    return format == CF_ENHMETAFILE || format == CF_DSPENHMETAFILE;
}
bool IsMetaFilePictFormat(UINT format) {
    return format == CF_METAFILEPICT || format == CF_DSPMETAFILEPICT;
}

// Formats whose handle cannot be saved as bytes: bitmaps (CF_DIB and CF_DIBV5 carry the image,
// and the system derives CF_BITMAP from them again), owner-drawn display, and the private
// ranges, whose handles only their owner understands.
bool IsUnsavedFormat(UINT format) {
    return format == CF_BITMAP || format == CF_DSPBITMAP || format == CF_OWNERDISPLAY ||
           (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) ||
           (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST);
}

std::unique_ptr<ClipboardFormatEntry> SaveEnhMetaFile(UINT format, HANDLE h) {
    auto emf = static_cast<HENHMETAFILE>(h);
    // The handle is a GDI object, not a memory block, so its bytes come from GDI. A call without a
    // buffer returns the size needed, and the second call must deliver exactly that many.
    const UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
    if (!size)
        return nullptr;
    auto entry = AllocateClipboardFormatEntry(format, size);
    if (!entry || GetEnhMetaFileBits(emf, size, entry->data.get()) != size)
        return nullptr;
    return entry;
}

std::unique_ptr<ClipboardFormatEntry> SaveMetaFilePict(UINT format, HANDLE h) {
    CGlobalLock<METAFILEPICT> pict(h);
    if (!pict || pict.ByteSize() < sizeof(METAFILEPICT))
        return nullptr;
    METAFILEPICT header = *pict.Get();
    const UINT bits = GetMetaFileBitsEx(header.hMF, 0, nullptr);
    if (!bits)
        return nullptr;
    // The entry holds the METAFILEPICT structure followed directly by the bits of the metafile.
    // PutMetaFilePict relies on this layout.
    auto entry = AllocateClipboardFormatEntry(format, sizeof(METAFILEPICT) + bits);
    if (!entry ||
        GetMetaFileBitsEx(header.hMF, bits, entry->data.get() + sizeof(METAFILEPICT)) != bits)
        return nullptr;
    // The handle means nothing once the clipboard changes, so it is not saved; the mapping mode
    // and extents beside it are. PutMetaFilePict fills in a new handle.
    header.hMF = nullptr;
    memcpy(entry->data.get(), &header, sizeof(header));
    return entry;
}

std::unique_ptr<ClipboardFormatEntry> SavePalette(UINT format, HANDLE h) {
    auto palette = static_cast<HPALETTE>(h);
    WORD count = 0;
    // For a palette, GetObjectW writes the number of entries as a WORD.
    if (!GetObjectW(palette, sizeof(count), &count) || !count)
        return nullptr;
    // LOGPALETTE already declares one entry, so the size is counted from the offset of the
    // entries. 256 entries need 4 + 256 * 4 = 1028 bytes.
    const SIZE_T size = offsetof(LOGPALETTE, palPalEntry) + count * sizeof(PALETTEENTRY);
    auto entry = AllocateClipboardFormatEntry(format, size);
    if (!entry)
        return nullptr;
    auto* log = reinterpret_cast<LOGPALETTE*>(entry->data.get());
    // The version and count make the entry a complete LOGPALETTE, which PutPalette passes to
    // CreatePalette as it is.
    log->palVersion = 0x300;
    log->palNumEntries = count;
    if (GetPaletteEntries(palette, 0, count, log->palPalEntry) != count)
        return nullptr;
    return entry;
}

// One format of the open clipboard as an entry; null when it has no data or cannot be copied.
std::unique_ptr<ClipboardFormatEntry> SaveFormat(UINT format) {
    // If the owner has promised this format without supplying it yet, this call makes it produce
    // the data now.
    HANDLE h = GetClipboardData(format);
    if (!h)
        return nullptr;
    if (IsEnhMetaFileFormat(format))
        return SaveEnhMetaFile(format, h);
    if (IsMetaFilePictFormat(format))
        return SaveMetaFilePict(format, h);
    if (format == CF_PALETTE)
        return SavePalette(format, h);
    return CopyGlobalBlock(format, h);
}

bool PutEnhMetaFile(const ClipboardFormatEntry& entry) {
    if (entry.size > UINT_MAX)
        return false;
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(entry.size), entry.data.get());
    if (!emf)
        return false;
    // On success the system owns the metafile. On failure it still belongs to this function, which
    // deletes it.
    if (SetClipboardData(entry.format, emf))
        return true;
    DeleteEnhMetaFile(emf);
    return false;
}

bool PutMetaFilePict(const ClipboardFormatEntry& entry) {
    // The entry must hold more than the structure, that is, at least one byte of metafile bits.
    // The first test also keeps the subtraction from wrapping.
    if (entry.size <= sizeof(METAFILEPICT) || entry.size - sizeof(METAFILEPICT) > UINT_MAX)
        return false;
    METAFILEPICT header;
    memcpy(&header, entry.data.get(), sizeof(header));
    header.hMF = SetMetaFileBitsEx(static_cast<UINT>(entry.size - sizeof(METAFILEPICT)),
                                   entry.data.get() + sizeof(METAFILEPICT));
    if (!header.hMF)
        return false;
    CGlobalMem block(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    if (block) {
        CGlobalLock<METAFILEPICT> lock(block.Get());
        if (lock) {
            *lock.Get() = header;
            // The block has to be unlocked before it is handed to the clipboard.
            lock.Unlock();
            if (block.SetClipboardData(entry.format))
                return true;
        }
    } else {
        AfxMessageBox(L"Oops #1", MB_OK);
    }
    // Reached when the block could not be allocated, locked or handed over. The metafile was not
    // taken by the system in these cases, so it is deleted here.
    DeleteMetaFile(header.hMF);
    return false;
}

bool PutPalette(const ClipboardFormatEntry& entry) {
    // The fixed part is checked first, because palNumEntries may be read only once it is known to
    // be there. The second check then covers the number of entries it claims.
    if (entry.size < offsetof(LOGPALETTE, palPalEntry))
        return false;
    const auto* log = reinterpret_cast<const LOGPALETTE*>(entry.data.get());
    if (entry.size < offsetof(LOGPALETTE, palPalEntry) + log->palNumEntries * sizeof(PALETTEENTRY))
        return false;
    HPALETTE palette = CreatePalette(log);
    if (!palette)
        return false;
    if (SetClipboardData(entry.format, palette))
        return true;
    DeleteObject(palette);
    return false;
}

} // namespace

// Mirrors the choices in SaveFormat: a format saved by one of the special functions must be
// rebuilt by its counterpart, so the two have to change together.
bool PutClipboardEntry(const ClipboardFormatEntry& entry) {
    if (IsEnhMetaFileFormat(entry.format))
        return PutEnhMetaFile(entry);
    if (IsMetaFilePictFormat(entry.format))
        return PutMetaFilePict(entry);
    if (entry.format == CF_PALETTE)
        return PutPalette(entry);
    // A memory block handed over as a bitmap or private handle would never be freed.
    if (IsUnsavedFormat(entry.format))
        return false;
    return SetClipboardBytes(entry.data.get(), entry.size, entry.format);
}

ClipboardSnapshot::ClipboardSnapshot() {
    CString names;
    for (const wchar_t* list : kExcludedFormatLists) {
        names += list;
        // Keeps the last name of one list from running into the first name of the next.
        names += L"\n";
    }
    int start = 0;
    while (start < names.GetLength()) {
        int end = names.Find(L'\n', start);
        if (end < 0)
            end = names.GetLength();
        // Empty names are skipped. In "BIFF\nBIFF5\n" the first break is at 4, giving "BIFF", and
        // the next name starts at 5.
        if (end > start) {
            const CString name = names.Mid(start, end - start);
            // Registering a name that is already known returns its existing id, so these ids equal
            // the ones other programs use.
            if (UINT id = RegisterClipboardFormatW(name))
                m_excluded.push_back(id);
        }
        start = end + 1;
    }
}

bool ClipboardSnapshot::IsExcluded(UINT format) const {
    return std::find(m_excluded.begin(), m_excluded.end(), format) != m_excluded.end();
}

bool ClipboardSnapshot::Capture() {
    if (!OpenClipboardRetry())
        return false;
    // The old entries are dropped only once the clipboard is open, so a failed attempt leaves the
    // previous snapshot as it was.
    Clear();
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
        // Tested before SaveFormat, so the owner is not made to produce data that would be thrown
        // away.
        if (IsExcluded(format) || IsUnsavedFormat(format))
            continue;
        if (auto entry = SaveFormat(format))
            m_entries.push_back(std::move(entry));
    }
    // Set even when no format could be saved: an empty clipboard is a valid snapshot too.
    m_holds = true;
    CloseClipboard();
    Sleep(5);
    return true;
}

bool ClipboardSnapshot::Restore(const ClipboardEntryList& list, bool textOnly, bool addIgnore) {
    if (!OpenClipboardForWriting())
        return false;
    // Besides removing the old contents, this makes the window used for opening the owner, which
    // the calls below depend on.
    EmptyClipboard();
    for (const auto& entry : list) {
        if (!entry || (textOnly && entry->format != CF_UNICODETEXT))
            continue;
        // An entry that cannot be put back does not stop the others. The result true therefore
        // means that the clipboard was opened and emptied, not that all entries are on it.
        PutClipboardEntry(*entry);
    }
    if (addIgnore)
        PutViewerIgnoreMarker();
    CloseClipboard();
    return true;
}

bool ClipboardSnapshot::RestoreAll(bool clear) {
    const bool restored = Restore(m_entries, false, true);
    // Runs whether or not the restore succeeded, so a caller that wants to try again must pass
    // false.
    if (clear)
        Clear();
    return restored;
}

bool ClipboardSnapshot::GetText(CString& text, const ClipboardEntryList& list) {
    text.Empty();
    const ClipboardFormatEntry* entry = FindClipboardFormatEntry(list, CF_UNICODETEXT);
    // A missing or empty entry gives false with an empty text, just as GetClipboardText does for
    // the live clipboard.
    if (!entry || !entry->size)
        return false;
    text = TextOfUnicodeBytes(entry->data.get(), entry->size);
    return true;
}

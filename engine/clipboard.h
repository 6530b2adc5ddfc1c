// Every read and write of the clipboard by the paste engine: opening with retries, one format
// in or out, the Unicode text, and the snapshot that saves the user's clipboard around a paste.
#pragma once

#include "kits/clipboard_format_entry.h"
#include "framework/cstring.h"
#include "framework/raii.h"

#include <functional>
#include <memory>
#include <vector>

// "Clipboard Viewer Ignore": a one-byte block put next to the program's own writes.
extern const UINT g_cfViewerIgnore;
// "HTML Format" (CF_HTML).
extern const UINT& g_cfHtml; // g_cfHtmlFormat

// Removes and dispatches every pending message of the thread with an id in [first, last]
// until none is left; (0, 0) means all messages. A WM_QUIT met on the way is posted again and
// ends the pumping, so the thread's message loop still sees it.
void PumpMessages(UINT first, UINT last);
// The same without keyboard and mouse input, which stays queued for the message loop.
void PumpMessagesExceptInput();

// Opens the clipboard: first with no owner, then with the owner window's (none while no source
// is set or it gives null), at most 120 attempts 5 ms apart, pending messages processed in
// between. On true the caller owns the open clipboard and closes it.
bool OpenClipboardRetry();
// Where OpenClipboardRetry takes its owner window from; the shell sets the selection dialog's.
void SetClipboardOwnerSource(std::function<HWND()> source);
// The same into a guard, which closes the clipboard at the end of its scope.
bool OpenClipboardRetry(CClipboardOpen& clipboard);
// The same for a write: every attempt names the program's own clipboard-owner window, since
// a clipboard emptied without an owner takes no data on Windows.
bool OpenClipboardForWriting();

// Results of ReadClipboardFormat besides the byte count.
constexpr int kReadClipboardNotOpened = -1;
constexpr int kReadClipboardNoFormat = -2;
constexpr int kReadClipboardNoData = -3;

// Copies one format of the clipboard into a new buffer; returns its byte count (0 or more,
// the buffer then set, empty for 0) or one of the negative results above (no buffer then).
int ReadClipboardFormat(UINT format, std::unique_ptr<BYTE[]>& data);

// On a clipboard that the caller opened and emptied, puts count bytes under the format. When
// the memory cannot be had, the message box "Oops #1" is shown. True when the clipboard took
// the bytes.
bool SetClipboardBytes(const void* bytes, SIZE_T count, UINT format);

// Puts the "Clipboard Viewer Ignore" marker, a one-byte block, on the open clipboard.
void PutViewerIgnoreMarker();

// Puts one saved entry on the open clipboard, remaking the GDI object of a serialized one.
// False when the format cannot be put back or the memory cannot be had.
bool PutClipboardEntry(const ClipboardFormatEntry& entry);

// The clipboard's CF_UNICODETEXT up to its first zero (never beyond the data); false and ""
// when there is none.
bool GetClipboardText(CString& text);

// UTF-16 text of a block of bytes: up to the first zero character or size / 2 characters.
CString TextOfUnicodeBytes(const BYTE* data, SIZE_T size);

// The user's clipboard saved as a list of formats, put back later.
class ClipboardSnapshot {
public:
    ClipboardSnapshot();
    ClipboardSnapshot(const ClipboardSnapshot&) = delete;
    ClipboardSnapshot& operator=(const ClipboardSnapshot&) = delete;

    // Replaces the saved formats by the current clipboard's, except the excluded ones; false
    // (the previous formats kept) when the clipboard could not be opened.
    bool Capture();

    // Empties the clipboard and puts the list on it in its order (with textOnly only the
    // CF_UNICODETEXT entries), then with addIgnore the "Clipboard Viewer Ignore" format.
    // False when the clipboard could not be opened.
    static bool Restore(const ClipboardEntryList& list, bool textOnly, bool addIgnore);

    // Restore of the saved formats with the ignore format; with clear, Clear afterwards (also
    // when the restore failed).
    bool RestoreAll(bool clear);

    // Forgets every saved format.
    void Clear() {
        m_entries.clear();
        m_holds = false;
    }
    // A capture has succeeded since the snapshot was last cleared.
    bool Holds() const { return m_holds; }

    // The text of the first CF_UNICODETEXT entry of a list; false when there is none or it has
    // no bytes.
    static bool GetText(CString& text, const ClipboardEntryList& list);
    bool GetText(CString& text) const { return GetText(text, m_entries); }

    const ClipboardEntryList& Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }
    const std::vector<UINT>& ExcludedFormats() const { return m_excluded; }
    bool IsExcluded(UINT format) const;

private:
    ClipboardEntryList m_entries;
    std::vector<UINT> m_excluded;
    bool m_holds = false;
};

// Clipboard-history capture: the rules that decide whether a clipboard change becomes a history
// entry and what the entry keeps, and the reads of the clipboard and of its owner behind them.
#pragma once

#include "kits/clipboard_format_entry.h"
#include "framework/cstring.h"

#include <cstdint>

// A notification is handled only when more than this many milliseconds have passed since the
// end of the handling of the previous one.
constexpr DWORD kClipNotifyGapMs = 100;
// A format of this many bytes or more is left out of a history entry.
constexpr SIZE_T kHistoryFormatSizeLimit = 524288;

// The tick count of the notification rule: GetTickCount, unless a test installs its own clock
// (null puts GetTickCount back).
DWORD ClipNotifyTick();
void SetClipNotifyTickSource(DWORD (*source)());

// More than kClipNotifyGapMs between the two ticks; the difference is taken unsigned, so the
// wrap of the tick count after 49.7 days does not matter.
bool IsClipNotifyDue(DWORD now, DWORD last);

// What a history entry takes of a format that the clipboard enumerates after its first one.
enum class HistoryFormatUse {
    Skip,        // left out
    Copy,        // the bytes only
    CopyWithText // the bytes, and the entry's text is read from them
};

// textCameFirst: the clipboard's first format was CF_TEXT, which is then taken with its text;
// fixNotUnicodeText: the setting FixNotUnicodeTextInClipboard.
HistoryFormatUse HistoryFormatUseOf(UINT format, bool textCameFirst, bool fixNotUnicodeText);

// The formats other than CF_UNICODETEXT that a history entry keeps (CF_TEXT among them). The
// registered ones are the ids registered at start-up.
bool IsKeptHistoryFormat(UINT format);

// Whether a program is listed in ExceptApp: ";" + module name + ";", lower-cased, occurs in the
// (lower-cased) list. A module that could not be named is never listed.
bool IsExceptedApp(const CString& moduleName, const CString& exceptApps);

// The file name of the program of a process ("notepad.exe"): from its image path
// (QueryFullProcessImageNameW, Windows 6.0 and later, which also names 64-bit processes), else
// from its first module (Toolhelp). Empty when the process cannot be examined.
CString ProcessModuleName(DWORD processId);

// The clipboard owner's program name (empty when there is no owner or it cannot be named) and
// title: the top-most titled window from the owner up through its parents, else the foreground
// window's title; at most 127 characters.
void GetClipOwnerInfo(CString& moduleName, CString& title);

// False when the clipboard owner's program is listed in ExceptApp.
bool IsClipOwnerAllowed();

// On the open clipboard: appends a copy of one format to the list (nothing when the format is
// not there, gives no data, cannot be copied or has kHistoryFormatSizeLimit bytes or more).
// With text, the entry's text is read from CF_TEXT (ANSI code page; with
// FixNotUnicodeTextInClipboard a CF_UNICODETEXT entry of it follows at once) or CF_UNICODETEXT,
// up to its zero and never beyond the data. True when an entry was appended.
bool CopyClipboardFormat(UINT format, ClipboardEntryList& list, CString* text);

// The text of CF_TEXT bytes: up to the first zero byte, never beyond size, converted from the
// ANSI code page.
CString TextOfAnsiBytes(const BYTE* data, SIZE_T size);

// On the open clipboard: the formats of a history entry, in the clipboard's order, and its text.
void ReadHistoryFormats(ClipboardEntryList& list, CString& text);

// The text of an entry without text: "From: " + title + " (" + module + ") " + the local time
// of unixTime as "%X" formats it.
CString HistoryCaption(const CString& title, const CString& moduleName, int64_t unixTime);

// Whether a new text repeats the newest entry's text, ignoring letter case.
bool IsSameHistoryText(const CString& newest, const CString& text);

// How many of the oldest entries go before a new one is added to count entries so that at
// most limit remain. A limit below 1 keeps nothing: see HistoryKeepsEntries.
int HistoryEntriesToDrop(int count, int limit);
bool HistoryKeepsEntries(int limit);

// Data that the paste offers on the clipboard by delayed rendering: the formats are announced
// without data, and the clipboard asks our own window for each one (WM_RENDERFORMAT) when a
// program reads it. So the paste learns when the target has read what it put there, and puts
// the user's clipboard back only afterwards. The same hidden window is the owner of every
// clipboard write of the program.
#pragma once

#include "kits/clipboard_format_entry.h"

// The program's own clipboard-owner window (message-only, created on first use on the UI
// thread).
HWND ClipboardOwnerWindow();

// Where the "Clipboard Viewer Ignore" marker goes among the offered formats.
enum class IgnoreMarker { None, First, Last };

// Empties the clipboard and offers the entries in their order, each rendered from its copy
// when it is read; the marker (a real one-byte block) before or after them. False when the
// clipboard could not be opened (nothing offered then).
bool OfferOnClipboard(ClipboardEntryList entries, IgnoreMarker marker);

// The same with copies of a list's entries (with textOnly only CF_UNICODETEXT).
bool OfferCopyOnClipboard(const ClipboardEntryList& list, bool textOnly, IgnoreMarker marker);

// Offers again what another writer (the rich edit's cut) has just put on the clipboard, so
// that its read can be seen too; the formats that a snapshot leaves out stay out. False when
// the clipboard could not be read or written.
bool OfferClipboardContents();

// True while an offer is on the clipboard and nobody has read any of its formats yet.
bool OfferAwaitsRead();

// The longest wait for a target to read an offer, after the waits of the paste itself.
constexpr DWORD kTargetReadWaitMs = 2000;

// Waits, answering messages, until the offer has been read or is no longer on the clipboard,
// at most maxMs; at once when there is none. False when the wait ran out or was stopped.
bool WaitForOfferRead(DWORD maxMs = kTargetReadWaitMs);

// Puts every format still offered on the clipboard with its data and destroys the owner
// window: what the program leaves on the clipboard at its end stays readable.
void ReleaseClipboardOwner();

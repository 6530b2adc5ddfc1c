// The parts of the paste and copy sequence that need no dialog: what goes onto the clipboard
// for a segment or a copy, the walk over the segments of a plain-text string, the choice of the
// target window and the data of a drag. CSelDlg (shell/seldlg_paste.cpp) runs them.
#pragma once

#include "kits/clipboard_format_entry.h"
#include "framework/cstring.h"

#include <functional>
#include <string>

// Waits ms milliseconds outright (nothing for 0 or less).
void PasteWait(int ms);
// Five times: wait 10 ms, then process every pending message.
void PasteWaitAndPump();

// Whether a text uses the saved clipboard: "%Clip()%" without a number, in any letter case.
bool TextUsesSavedClipboard(const CString& text);

// Puts a segment of a plain-text string on the clipboard as a paste does: the clipboard emptied,
// the empty "Clipboard Viewer Ignore" format first when addIgnore is set, then "HTML Format"
// alone for a text that begins with PasteAsHtmlMarker, else CF_UNICODETEXT with its zero.
// False when the clipboard could not be opened.
bool PutPasteSegmentOnClipboard(const CString& segment, bool addIgnore);
// The same for a copy, where the ignore format follows the data.
bool PutCopyTextOnClipboard(const CString& text, bool addIgnore);

// What the paste of a plain-text string does with its pieces.
struct SegmentPasteActions {
    // Puts a non-empty segment on the clipboard and sends the paste keys; false when the
    // clipboard could not be opened.
    std::function<bool(const CString& segment)> pasteSegment;
    // Runs an action macro (its name as the split gives it).
    std::function<void(const CString& macro)> runMacro;
    // After each segment with its macro.
    std::function<void()> afterStep;
};

// Pastes a plain-text string whose value macros are expanded, piece by piece: each segment
// before an action macro is pasted unless it is empty, then the macro runs, then afterStep.
// When a segment cannot be put on the clipboard, it and everything after it is dropped.
void PasteTextSegments(CString text, const SegmentPasteActions& actions);

// The paste target in the foreground thread's GUI state: its active window, or with caretMode
// its caret window (its focus window when there is none). The taskbar, the dialog and their
// children are never chosen: false, and nothing changes. Otherwise target becomes the
// candidate and caret the top-left corner of the caret rectangle in screen coordinates.
bool ChooseTargetWindow(const GUITHREADINFO& info, bool caretMode, HWND taskbar, HWND dialog,
                        HWND& target, POINT& caret);

// Drag data, one entry per format in order; each function replaces what data held and returns
// false when there is nothing to drag or the memory cannot be had.
// A plain-text string after its macros: "HTML Format" for an HTML item text, else
// CF_UNICODETEXT, each with its terminating zero. An empty text gives nothing.
bool MakeTextDragData(const CString& text, ClipboardEntryList& data);
// An RTF string: its RTF bytes with a zero under "Rich Text Format", then its plain text as
// CF_UNICODETEXT.
bool MakeRtfDragData(const std::string& rtf, const CString& plainText, ClipboardEntryList& data);
// A clipboard-history entry: a copy of each saved format.
bool CopyDragEntries(const ClipboardEntryList& formats, ClipboardEntryList& data);

/*
 * Prepares what a paste, a copy or a drag hands over, and walks through the pieces of a text. The
 * marker at the front of a text decides its form: with it the rest goes out as HTML, without it
 * the whole goes out as Unicode text. A paste builds its entries before offering them, a copy
 * opens the clipboard and writes directly, and a drag fills a list for the caller.
 */
#include "engine/paste_sequence.h"

#include "engine/action_macros.h"
#include "engine/cf_html.h"
#include "settings/globals.h"
#include "engine/clipboard.h"
#include "engine/delayed_clipboard.h"
#include "engine/paste_wait.h"
#include "framework/msgbox.h"

namespace {

// CF_UNICODETEXT or "HTML Format" of an item text, on a clipboard that is open and emptied.
void PutTextOrHtml(const CString& text) {
    if (IsHtmlItemText(text)) {
        PutHtmlOnClipboard(text.Mid(kPasteAsHtmlMarkerLength));
        return;
    }
    SetClipboardBytes(text.GetString(),
                      (static_cast<SIZE_T>(text.GetLength()) + 1) * sizeof(wchar_t),
                      CF_UNICODETEXT);
}

// A segment as the entry it is offered under: "HTML Format" for an HTML item text, else
// CF_UNICODETEXT with its terminating zero.
ClipboardEntryList SegmentEntries(const CString& segment) {
    ClipboardEntryList entries;
    std::unique_ptr<ClipboardFormatEntry> entry;
    if (IsHtmlItemText(segment)) {
        const std::string html = CfHtmlOfHtmlPart(segment.Mid(kPasteAsHtmlMarkerLength));
        entry = MakeClipboardFormatEntry(g_cfHtml, html.data(), html.size());
    } else {
        // The size is in bytes and counts the terminating zero: abc takes (3 + 1) * 2 = 8.
        entry = MakeClipboardFormatEntry(CF_UNICODETEXT, segment.GetString(),
                                         (static_cast<SIZE_T>(segment.GetLength()) + 1) *
                                             sizeof(wchar_t));
    }
    if (entry)
        entries.push_back(std::move(entry));
    return entries;
}

bool IsWindowOrChildOf(HWND window, HWND parent) {
    // A null on either side gives false, so a missing taskbar or dialog excludes no window.
    // IsChild covers deeper descendants too.
    return window && parent && (window == parent || IsChild(parent, window));
}

bool AppendEntry(ClipboardEntryList& data, UINT format, const void* bytes, SIZE_T size) {
    auto entry = MakeClipboardFormatEntry(format, bytes, size);
    if (!entry)
        return false;
    data.push_back(std::move(entry));
    return true;
}

bool AppendUnicodeText(ClipboardEntryList& data, const CString& text) {
    return AppendEntry(data, CF_UNICODETEXT, text.GetString(),
                       (static_cast<SIZE_T>(text.GetLength()) + 1) * sizeof(wchar_t));
}

} // namespace

void PasteWait(int ms) {
    // A stop request cuts this wait short and the result is dropped, so a caller has to ask
    // PasteStopRequested.
    if (ms > 0)
        WaitAnswering(static_cast<DWORD>(ms));
}

void PasteWaitAndPump() {
    for (int i = 0; i < 5; ++i) {
        Sleep(10);
        PumpMessages(0, 0);
    }
}

bool TextUsesSavedClipboard(const CString& text) {
    CString upper = text;
    upper.MakeUpper();
    return upper.Find(L"%CLIP()%") >= 0;
}

bool PutPasteSegmentOnClipboard(const CString& segment, bool addIgnore) {
    ClipboardEntryList entries = SegmentEntries(segment);
    if (entries.empty()) {
        AfxMessageBox(L"Oops #1", MB_OK);
        return false;
    }
    return OfferOnClipboard(std::move(entries),
                            addIgnore ? IgnoreMarker::First : IgnoreMarker::None);
}

bool PutCopyTextOnClipboard(const CString& text, bool addIgnore) {
    if (!OpenClipboardForWriting())
        return false;
    EmptyClipboard();
    PutTextOrHtml(text);
    if (addIgnore)
        PutViewerIgnoreMarker();
    CloseClipboard();
    return true;
}

void PasteTextSegments(CString text, const SegmentPasteActions& actions) {
    // The loop relies on each split shortening text, which is this function's own copy. A segment,
    // a macro and a last segment run pasteSegment, runMacro, afterStep, pasteSegment, afterStep; a
    // failed paste skips its macro and afterStep as well.
    while (!text.IsEmpty()) {
        CString segment;
        const CString macro = SplitActionMacroString(text, segment, false);
        if (!segment.IsEmpty() && !actions.pasteSegment(segment))
            return;
        if (!macro.IsEmpty())
            actions.runMacro(macro);
        actions.afterStep();
    }
}

bool ChooseTargetWindow(const GUITHREADINFO& info, bool caretMode, HWND taskbar, HWND dialog,
                        HWND& target, POINT& caret) {
    HWND candidate = info.hwndActive;
    if (caretMode)
        candidate = info.hwndCaret ? info.hwndCaret : info.hwndFocus;
    if (IsWindowOrChildOf(candidate, taskbar) || IsWindowOrChildOf(candidate, dialog))
        return false;
    target = candidate;
    POINT point = {info.rcCaret.left, info.rcCaret.top};
    // rcCaret holds client coordinates of the caret window, so that window converts them even when
    // target is the active window. With neither a caret nor a focus window the point stays
    // unconverted.
    if (HWND caretWindow = info.hwndCaret ? info.hwndCaret : info.hwndFocus)
        ClientToScreen(caretWindow, &point);
    caret = point;
    return true;
}

bool MakeTextDragData(const CString& text, ClipboardEntryList& data) {
    data.clear();
    if (text.IsEmpty())
        return false;
    if (IsHtmlItemText(text)) {
        const std::string html = CfHtmlOfHtmlPart(text.Mid(kPasteAsHtmlMarkerLength));
        if (html.empty())
            return false;
        // Unlike the entry from SegmentEntries, this one includes the zero behind the HTML.
        return AppendEntry(data, g_cfHtml, html.c_str(), html.size() + 1);
    }
    return AppendUnicodeText(data, text);
}

bool MakeRtfDragData(const std::string& rtf, const CString& plainText, ClipboardEntryList& data) {
    data.clear();
    // When just the second entry fails, the RTF entry stays in data, so data may be used only on
    // true.
    return AppendEntry(data, g_cfRichTextFormat, rtf.c_str(), rtf.size() + 1) &&
           AppendUnicodeText(data, plainText);
}

bool CopyDragEntries(const ClipboardEntryList& formats, ClipboardEntryList& data) {
    // data must not be the same list as formats, or this would empty the source before it is
    // copied.
    data.clear();
    for (const auto& entry : formats) {
        if (!entry)
            continue;
        if (!AppendEntry(data, entry->format, entry->data.get(), entry->size))
            return false;
    }
    return true;
}

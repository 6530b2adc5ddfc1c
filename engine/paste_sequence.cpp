#include "engine/paste_sequence.h"

#include "engine/action_macros.h"
#include "engine/cf_html.h"
#include "settings/globals.h"
#include "engine/clipboard.h"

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

void PutIgnoreFormat() {
    SetClipboardData(g_cfViewerIgnore, nullptr);
}

bool IsWindowOrChildOf(HWND window, HWND parent) {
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
    if (ms > 0)
        Sleep(static_cast<DWORD>(ms));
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
    if (!OpenClipboardRetry())
        return false;
    EmptyClipboard();
    if (addIgnore)
        PutIgnoreFormat();
    PutTextOrHtml(segment);
    CloseClipboard();
    return true;
}

bool PutCopyTextOnClipboard(const CString& text, bool addIgnore) {
    if (!OpenClipboardRetry())
        return false;
    EmptyClipboard();
    PutTextOrHtml(text);
    if (addIgnore)
        PutIgnoreFormat();
    CloseClipboard();
    return true;
}

void PasteTextSegments(CString text, const SegmentPasteActions& actions) {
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
        return AppendEntry(data, g_cfHtml, html.c_str(), html.size() + 1);
    }
    return AppendUnicodeText(data, text);
}

bool MakeRtfDragData(const std::string& rtf, const CString& plainText, ClipboardEntryList& data) {
    data.clear();
    return AppendEntry(data, g_cfRichTextFormat, rtf.c_str(), rtf.size() + 1) &&
           AppendUnicodeText(data, plainText);
}

bool CopyDragEntries(const ClipboardEntryList& formats, ClipboardEntryList& data) {
    data.clear();
    for (const auto& entry : formats) {
        if (!entry)
            continue;
        if (!AppendEntry(data, entry->format, entry->data.get(), entry->size))
            return false;
    }
    return true;
}

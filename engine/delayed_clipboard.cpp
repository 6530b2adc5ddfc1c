/*
 * Keeps one list of entries in g_offer and announces its formats with null data, so that Windows
 * sends the owner window a message when a program wants one of them. OwnerProc then supplies the
 * entry and marks the offer as read, which is the change WaitForOfferRead waits for. When the
 * clipboard is emptied, WM_DESTROYCLIPBOARD drops the offer. The state is plain globals, so the
 * calls belong on the thread that created the window, where its messages arrive.
 */
#include "engine/delayed_clipboard.h"

#include "engine/clipboard.h"
#include "engine/paste_wait.h"

namespace {

constexpr wchar_t kOwnerClass[] = L"VerbantineClipboardOwner";

struct Offer {
    ClipboardEntryList entries;
    bool onClipboard = false;
    bool read = false;
};

Offer g_offer;
HWND g_hOwner = nullptr;

// Leaves the read flag alone: with onClipboard false, OfferAwaitsRead is false whatever read says.
void Forget() {
    g_offer.entries.clear();
    g_offer.onClipboard = false;
}

// WM_RENDERFORMAT: the clipboard is open for the reader; only the data is set.
void RenderFormat(UINT format) {
    if (const ClipboardFormatEntry* entry = FindClipboardFormatEntry(g_offer.entries, format)) {
        PutClipboardEntry(*entry);
        g_offer.read = true;
    }
}

// WM_RENDERALLFORMATS: the owner goes away while the offer is still on the clipboard.
void RenderAll(HWND hwnd) {
    if (!g_offer.onClipboard || !OpenClipboard(hwnd))
        return;
    // Another program may have taken the clipboard before it was opened here; the entries must not
    // be mixed into its data.
    if (GetClipboardOwner() == hwnd)
        for (const auto& entry : g_offer.entries)
            PutClipboardEntry(*entry);
    CloseClipboard();
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        switch (message) {
        case WM_RENDERFORMAT:
            RenderFormat(static_cast<UINT>(wParam));
            return 0;
        case WM_RENDERALLFORMATS:
            RenderAll(hwnd);
            return 0;
        case WM_DESTROYCLIPBOARD:
            Forget();
            return 0;
        default:
            break;
        }
    } catch (...) {
        // An exception must not leave a window procedure, because its caller is system code.
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

HWND ClipboardOwnerWindow() {
    if (g_hOwner && IsWindow(g_hOwner))
        return g_hOwner;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc = {};
    // The class outlives the window, so a window created again after ReleaseClipboardOwner finds
    // it already registered.
    if (!GetClassInfoW(instance, kOwnerClass, &wc)) {
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = instance;
        wc.lpszClassName = kOwnerClass;
        RegisterClassW(&wc);
    }
    g_hOwner = CreateWindowExW(0, kOwnerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                               nullptr);
    return g_hOwner;
}

bool OfferOnClipboard(ClipboardEntryList entries, IgnoreMarker marker) {
    if (!OpenClipboardForWriting())
        return false;
    // Tells the previous owner (often our own window, with the previous offer) to let go.
    EmptyClipboard();
    // Stored only after EmptyClipboard: that call sends WM_DESTROYCLIPBOARD to the previous owner,
    // and if that is this window, Forget would wipe a list stored earlier.
    g_offer.entries = std::move(entries);
    g_offer.read = false;
    g_offer.onClipboard = true;
    // The marker has real data, so reading it sends no WM_RENDERFORMAT and does not count as a
    // read of the offer.
    if (marker == IgnoreMarker::First)
        PutViewerIgnoreMarker();
    for (const auto& entry : g_offer.entries)
        SetClipboardData(entry->format, nullptr);
    if (marker == IgnoreMarker::Last)
        PutViewerIgnoreMarker();
    CloseClipboard();
    return true;
}

bool OfferCopyOnClipboard(const ClipboardEntryList& list, bool textOnly, IgnoreMarker marker) {
    ClipboardEntryList entries;
    for (const auto& entry : list) {
        if (!entry || (textOnly && entry->format != CF_UNICODETEXT))
            continue;
        auto copy = MakeClipboardFormatEntry(entry->format, entry->data.get(), entry->size);
        // A failed copy gives up before the clipboard is opened, so its contents stay as they
        // were.
        if (!copy)
            return false;
        entries.push_back(std::move(copy));
    }
    return OfferOnClipboard(std::move(entries), marker);
}

bool OfferClipboardContents() {
    ClipboardSnapshot contents;
    if (!contents.Capture())
        return false;
    // Asked before the offer empties the clipboard, which would remove the marker too.
    const bool marked = IsClipboardFormatAvailable(g_cfViewerIgnore) != FALSE;
    return OfferCopyOnClipboard(contents.Entries(), false,
                                marked ? IgnoreMarker::Last : IgnoreMarker::None);
}

bool OfferAwaitsRead() {
    return g_offer.onClipboard && !g_offer.read;
}

bool WaitForOfferRead(DWORD maxMs) {
    if (!OfferAwaitsRead())
        return true;
    return WaitAnswering(maxMs, [] { return !OfferAwaitsRead(); });
}

void ReleaseClipboardOwner() {
    if (!g_hOwner)
        return;
    // Destroying the window while it owns unrendered formats brings WM_RENDERALLFORMATS, and
    // RenderAll needs g_offer for it; Forget therefore comes last.
    if (IsWindow(g_hOwner))
        DestroyWindow(g_hOwner);
    g_hOwner = nullptr;
    Forget();
}

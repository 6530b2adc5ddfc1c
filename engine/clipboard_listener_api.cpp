/*
 * Looks up the two listener functions by name once, during static initialisation; an export that
 * USER32.DLL does not have leaves its pointer null, and Available() then answers false.
 */
#include "engine/clipboard_listener_api.h"

namespace {
ClipboardListenerApi LookUp() {
    ClipboardListenerApi api;
    if (HMODULE user32 = GetModuleHandleW(L"USER32.DLL")) {
        api.add = reinterpret_cast<ClipboardListenerApi::ListenerFn>(
            reinterpret_cast<void*>(GetProcAddress(user32, "AddClipboardFormatListener")));
        api.remove = reinterpret_cast<ClipboardListenerApi::ListenerFn>(
            reinterpret_cast<void*>(GetProcAddress(user32, "RemoveClipboardFormatListener")));
    }
    return api;
}
} // namespace

const ClipboardListenerApi g_clipboardListenerApi = LookUp();

// The clipboard format listener functions of Windows Vista and later, looked up at run time.
#pragma once

#include "framework/base.h"

struct ClipboardListenerApi {
    using ListenerFn = BOOL(WINAPI*)(HWND);
    ListenerFn add = nullptr;
    ListenerFn remove = nullptr;

    bool Available() const { return add && remove; }
};

// Filled from USER32.DLL while the static objects are initialised.
extern const ClipboardListenerApi g_clipboardListenerApi;

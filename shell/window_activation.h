// Handing the keyboard between the String Selection dialog box and the user's program.
#pragma once

#include <windows.h>

// Makes target the foreground window when it is a visible, enabled top-level window other than
// self (the window that is in front now and may hand the activation on). False when there is
// no such window or the system refused.
bool ActivateTargetWindow(HWND target, HWND self);

// Before a hidden window is shown and activated: under Wine, whose windows a window manager
// manages (run.sh's set-up), activating a window moves no X keyboard focus, and a window
// manager such as openbox does not focus a newly mapped window that has no taskbar button;
// it does focus a minimized window that is restored. So under Wine the hidden window is first
// shown minimized, and its restore then brings the keyboard with it. Nothing happens on
// Windows, where the activation carries the keyboard, under Wine with its windows unmanaged
// (Wine then moves the focus itself), or for a visible window.
void PrepareActivationByWindowManager(HWND hwnd);

// Whether the program runs under Wine (ntdll exports wine_get_version) with its X11 driver's
// "Managed" setting on, the default; replaceable for tests.
using WindowManagerCheckFn = bool (*)();
WindowManagerCheckFn SetWindowManagerCheck(WindowManagerCheckFn check);
bool WineLeavesFocusToWindowManager();
// The check itself, read anew (the one above is read once).
bool DetectWineWindowManager();

// Identifiers of the String Selection dialog box: hot keys, private messages, timers, commands.
#pragma once

#include "framework/base.h"

// Hot-key ids. IDHOT_OPEN_MAIN_WINDOW is never registered: other instances and the wizard
// send it to open the configuration window.
constexpr int IDHOT_SELDLG = 1;
constexpr int IDHOT_QUICK_PASTE = 2;
constexpr int IDHOT_OPEN_MAIN_WINDOW = 586;

// Private messages.
constexpr UINT WM_TRAYICON_NOTIFY = 3004;
constexpr UINT WM_CONFDLG_DESTROYED = 3005;
constexpr UINT WM_WIZARD_DESTROYED = 3006;
constexpr UINT WM_QUIT_PROGRAM = WM_USER + 7;
constexpr UINT WM_QUICK_PASTE = WM_USER + 8;

// Timers.
constexpr UINT_PTR IDT_RECONNECT_ONCE = 20;
constexpr UINT_PTR IDT_RECONNECT_HOURLY = 21;
constexpr UINT_PTR IDT_TRAY_CLICK = 22;

// Commands.
constexpr UINT ID_SELDLG_CLOSE = 300;
constexpr UINT ID_SELDLG_COPY = 301;
constexpr UINT ID_SELDLG_PASTE = 302;
constexpr UINT ID_SELDLG_RUN_SEARCH = 310;
constexpr UINT ID_SELDLG_CLEAR_SEARCH = 311;
constexpr UINT ID_TRAY_EXIT = 32792;

// The hidden rich-edit control.
constexpr UINT IDC_HIDDEN_RICHEDIT = 32828;

// The window title, which also identifies the running instance; never translated.
constexpr const wchar_t kSelDlgTitle[] = L"String Selection Dialog Box";

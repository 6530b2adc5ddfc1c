// Guards of the registrations that the String Selection dialog box makes with the system and
// undoes at its teardown: a hot key, the tray icon, the place in the clipboard's notification
// (format listener or viewer chain). Each knows whether it was made and undoes only that, the
// way it was made, so a setting switched at run time and the teardown are always right. The
// destructor undoes what is still made.
#pragma once

#include "framework/base.h"

#include <shellapi.h>

class HotKeyRegistration {
public:
    HotKeyRegistration() = default;
    HotKeyRegistration(const HotKeyRegistration&) = delete;
    HotKeyRegistration& operator=(const HotKeyRegistration&) = delete;
    ~HotKeyRegistration() { Release(); }

    // Releases what the guard held, then registers hot key id on window; false when the system
    // refused (the combination belongs to someone else).
    bool Register(HWND window, int id, UINT modifiers, UINT vk);
    void Release();
    bool IsRegistered() const { return m_window != nullptr; }

private:
    HWND m_window = nullptr;
    int m_id = 0;
};

class TrayIconRegistration {
public:
    TrayIconRegistration() = default;
    TrayIconRegistration(const TrayIconRegistration&) = delete;
    TrayIconRegistration& operator=(const TrayIconRegistration&) = delete;
    ~TrayIconRegistration() { Remove(); }

    // Adds the icon (again after the taskbar was created anew); false when the shell refused.
    bool Add(const NOTIFYICONDATAW& data);
    // Removes the icon that Add put there.
    void Remove();
    bool IsAdded() const { return m_added; }

private:
    NOTIFYICONDATAW m_data = {};
    bool m_added = false;
};

class ClipboardChainRegistration {
public:
    ClipboardChainRegistration() = default;
    ClipboardChainRegistration(const ClipboardChainRegistration&) = delete;
    ClipboardChainRegistration& operator=(const ClipboardChainRegistration&) = delete;
    ~ClipboardChainRegistration() { Leave(); }

    // Registers window for clipboard changes: as a format listener when useListener, else in
    // the viewer chain, whose next window is kept in *nextViewer (which WM_CHANGECBCHAIN
    // updates). A window already joined leaves first, so it is never in the chain twice.
    void Join(HWND window, bool useListener, HWND* nextViewer);
    // Undoes the join the way it was made, whatever the setting says now.
    void Leave();
    bool IsJoined() const { return m_window != nullptr; }
    bool IsListener() const { return m_listener; }

private:
    HWND m_window = nullptr;
    bool m_listener = false;
    HWND* m_nextViewer = nullptr;
};

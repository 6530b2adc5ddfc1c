/*
 * Each guard makes one registration and keeps just what undoing it needs. The hot key and
 * clipboard guards use the stored window as the mark that something is held, the tray icon a flag;
 * clearing the mark makes a second undo do nothing.
 */
#include "shell/registration_guards.h"

#include "engine/clipboard_listener_api.h"

bool HotKeyRegistration::Register(HWND window, int id, UINT modifiers, UINT vk) {
    Release();
    if (!::RegisterHotKey(window, id, modifiers, vk))
        return false;
    m_window = window;
    m_id = id;
    return true;
}

void HotKeyRegistration::Release() {
    if (!m_window)
        return;
    ::UnregisterHotKey(m_window, m_id);
    m_window = nullptr;
}

bool TrayIconRegistration::Add(const NOTIFYICONDATAW& data) {
    if (!Shell_NotifyIconW(NIM_ADD, const_cast<NOTIFYICONDATAW*>(&data)))
        return false;
    // The window and the id identify the icon for NIM_DELETE, so the caller's icon handle and
    // texts are not kept.
    m_data = NOTIFYICONDATAW{};
    m_data.cbSize = sizeof(m_data);
    m_data.hWnd = data.hWnd;
    m_data.uID = data.uID;
    m_added = true;
    return true;
}

void TrayIconRegistration::Remove() {
    if (!m_added)
        return;
    Shell_NotifyIconW(NIM_DELETE, &m_data);
    m_added = false;
}

void ClipboardChainRegistration::Join(HWND window, bool useListener, HWND* nextViewer) {
    Leave();
    m_window = window;
    m_listener = useListener;
    // The pointer is kept, not the handle: the caller's variable must outlive the join, because
    // Leave reads the then current next window from it.
    m_nextViewer = nextViewer;
    if (useListener) {
        if (g_clipboardListenerApi.add)
            g_clipboardListenerApi.add(window);
    } else {
        HWND next = ::SetClipboardViewer(window);
        if (m_nextViewer)
            *m_nextViewer = next;
    }
}

void ClipboardChainRegistration::Leave() {
    if (!m_window)
        return;
    if (m_listener) {
        if (g_clipboardListenerApi.remove)
            g_clipboardListenerApi.remove(m_window);
    } else {
        ::ChangeClipboardChain(m_window, m_nextViewer ? *m_nextViewer : nullptr);
        if (m_nextViewer)
            *m_nextViewer = nullptr;
    }
    m_window = nullptr;
}

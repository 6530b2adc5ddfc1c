// COPHotKey: the page of the two global hot keys, the main hot key's behaviour and the tray icon.
#pragma once

#include "config/options/options_page.h"
#include "framework/controls.h"
#include "settings/settings_table.h"

class COPHotKey : public COptionsPage {
public:
    COPHotKey();
    void SaveOptions() override;

    CHotKeyCtrl m_hotKeyQuick;
    CHotKeyCtrl m_hotKeyMain;
    BOOL m_bIconInTray = FALSE;
    BOOL m_bOpenConfDialogFromSelDlg = FALSE;

protected:
    BOOL OnInitDialog() override;
    void ExchangeValues(CDataExchange* pDX) override;

private:
    // When the control's combination differs from the fields mods and vk: takes it, registers
    // hot key id again and writes both keys.
    void SaveHotKey(int id, WORD newVk, WORD newMods, WORD& mods, WORD& vk, const wchar_t* error,
                    SettingId modsKey, SettingId vkKey);
    // The controls' values as read (HOTKEYF_ modifiers).
    WORD m_wMainVk = 0, m_wMainMods = 0, m_wQuickVk = 0, m_wQuickMods = 0;
};

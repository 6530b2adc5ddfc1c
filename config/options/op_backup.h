// COPBackup: the automatic backup (on or off, every how many days), the backup folder, and the
// Backup Now and Open Backup Folder buttons, which act at once.
#pragma once

#include "config/options/options_page.h"

class COPBackup : public COptionsPage {
public:
    COPBackup();
    void SaveOptions() override;

    int m_nBackupDays = 0;
    BOOL m_bAutoBackup = FALSE;
    CString m_strBackupPath;

    // Acts at once: writes [Main] BackupPath with the folder shown, then backs up into it.
    void OnBackupNow();
    // Opens the stored folder (not one chosen but not yet saved).
    void OnOpenBackupFolder();
    void OnBrowseBackupFolder();
    void OnAutoBackupCheck();

protected:
    BOOL OnInitDialog() override;
    void ExchangeValues(CDataExchange* pDX) override;
    void ExchangeNumbers(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};

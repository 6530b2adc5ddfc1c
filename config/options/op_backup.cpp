/*
 * Moves the backup settings between the settings store and the page, and forwards the two action
 * buttons to the configuration window's services. OnInitDialog loads the members first and lets
 * the base class show them; SaveOptions writes them back. The day count has an exchange function
 * of its own, apart from the path and the check box.
 */
#include "config/options/op_backup.h"

#include "config/options/conf_window_services.h"
#include "framework/commondlg.h"
#include "res/options_ids.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"

BEGIN_MESSAGE_MAP(COPBackup, CDialog)
ON_BN_CLICKED(IDC_BK_BACKUP_NOW, OnBackupNow)
ON_BN_CLICKED(IDC_BK_OPEN_FOLDER, OnOpenBackupFolder)
ON_BN_CLICKED(IDC_BK_BROWSE, OnBrowseBackupFolder)
ON_BN_CLICKED(IDC_BK_AUTO, OnAutoBackupCheck)
END_MESSAGE_MAP()

COPBackup::COPBackup() : COptionsPage(IDD_OP_BACKUP) {}

void COPBackup::ExchangeValues(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_BK_AUTO, m_bAutoBackup);
    DDX_Text(pDX, IDC_BK_PATH, m_strBackupPath);
}

void COPBackup::ExchangeNumbers(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_BK_DAYS, m_nBackupDays);
}

BOOL COPBackup::OnInitDialog() {
    SetLangItemText(IDC_BK_AUTO, L"Options", L"70", L"Make &Automatic Backup every X days");
    SetLangItemText(IDC_BK_DAYS_NOTE, L"Options", L"72", L"Type in number from 1 to 30");
    SetLangItemText(IDC_BK_PATH_GROUP, L"Options", L"71", L"Path to Backup Folder");
    SetLangItemText(IDC_BK_BACKUP_NOW, L"Menu", L"34", L"&Backup Now");
    SetLangItemText(IDC_BK_OPEN_FOLDER, L"Menu", L"36", L"Open Backup &Folder");
    // The members are filled before CDialog::OnInitDialog, whose exchange puts them into the
    // controls; later values would not appear.
    m_strBackupPath = ReadSettingText(SettingId::BackupPath);
    m_nBackupDays = ReadSettingNumber(SettingId::AutomaticBackupXDays);
    // Only a stored 1 switches the box on; any other number counts as off.
    m_bAutoBackup = ReadSettingNumber(SettingId::MakeAutomaticBackup) == 1;
    EnableItem(IDC_BK_DAYS, m_bAutoBackup != FALSE);
    EnableItem(IDC_BK_DAYS_NOTE, m_bAutoBackup != FALSE);
    CDialog::OnInitDialog();
    return TRUE;
}

void COPBackup::OnAutoBackupCheck() {
    // The click has changed only the control, so the member is refreshed before the day field and
    // its note follow it.
    ReadValues();
    EnableItem(IDC_BK_DAYS, m_bAutoBackup != FALSE);
    EnableItem(IDC_BK_DAYS_NOTE, m_bAutoBackup != FALSE);
}

void COPBackup::OnBrowseBackupFolder() {
    // Picks up what has been typed so far; after a cancelled browse the path stays as it was.
    ReadValues();
    CString folder;
    if (!BrowseForFolder(this, L"Select Backup Folder", folder))
        return;
    // Changes just the member and the field; the setting is not written until Backup Now or
    // SaveOptions.
    m_strBackupPath = folder + L"\\";
    ::SetDlgItemTextW(m_hWnd, IDC_BK_PATH, m_strBackupPath);
}

void COPBackup::OnBackupNow() {
    WriteSetting(SettingId::BackupPath, m_strBackupPath.GetString());
    GetConfWindowServices().BackupNow();
}

void COPBackup::OnOpenBackupFolder() {
    GetConfWindowServices().OpenBackupFolder();
}

void COPBackup::SaveOptions() {
    WriteSetting(SettingId::BackupPath, m_strBackupPath.GetString());
    // The day count is brought into the setting's permitted range on its way to the store,
    // whatever was typed.
    WriteSetting(SettingId::AutomaticBackupXDays,
                 LimitSettingNumber(SettingId::AutomaticBackupXDays, m_nBackupDays));
    WriteSetting(SettingId::MakeAutomaticBackup, m_bAutoBackup != FALSE);
}

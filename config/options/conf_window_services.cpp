/*
 * Keeps the pointer to the installed services and hands out a do-little default object when there
 * is none, so callers never test for null.
 */
#include "config/options/conf_window_services.h"

#include "settings/globals.h"
#include "settings/settings_table.h"
#include "shell/seldlg.h"

#include <shellapi.h>

namespace {
ConfWindowServices g_noConfWindow;
ConfWindowServices* g_confWindow = nullptr;
} // namespace

void ConfWindowServices::BackupNow() {
    if (g_pSelDlg)
        g_pSelDlg->Backup(true);
}

void ConfWindowServices::OpenBackupFolder() {
    const CString folder = ReadSettingText(SettingId::BackupPath);
    // The result is ignored: the call also fails when the folder already exists, which is fine
    // here.
    CreateDirectoryW(folder, nullptr);
    ShellExecuteW(nullptr, L"open", folder, nullptr, nullptr, SW_SHOWNORMAL);
}

ConfWindowServices& GetConfWindowServices() {
    return g_confWindow ? *g_confWindow : g_noConfWindow;
}

// The pointer is only stored, never deleted, so the services must outlive their installation.
ConfWindowServices* SetConfWindowServices(ConfWindowServices* services) {
    ConfWindowServices* previous = g_confWindow;
    g_confWindow = services;
    return previous;
}

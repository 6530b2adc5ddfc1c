// What the option pages need of the configuration window (the options dialog's parent). The
// window installs its own implementation while it exists; without one the pages act as when no
// view of either database is open: nothing to save, nothing to reopen.
#pragma once

#include "framework/base.h"

class ConfWindowServices {
public:
    virtual ~ConfWindowServices() = default;
    // The window shows the common (database or dictionary), resp. the local one.
    virtual bool IsCommonView() const { return false; }
    virtual bool IsLocalView() const { return false; }
    // Saves the edited text and copies a changed working copy back (asking first when ask);
    // false when the user chose Cancel.
    virtual bool SaveIfModified(bool /*ask*/) { return true; }
    // The Save Database menu item follows the caching setting.
    virtual void UpdateSaveMenuItem() {}
    // Command 32776: renews the working copy of the view's database and reopens the view.
    virtual void ReopenDatabase() {}
    // The window's tree, editor and search box take their default font (reset) or the
    // selection tree's font.
    virtual void ApplyFont(bool /*reset*/) {}
    // Commands 32818 (backup now into [Main] BackupPath, reporting the result) and 32820
    // (open the stored backup folder). Without the window the selection dialog does them.
    virtual void BackupNow();
    virtual void OpenBackupFolder();
};

// The installed services, or the stand-in for no configuration window.
ConfWindowServices& GetConfWindowServices();
// Installs the window's services (null: none); returns the previous ones.
ConfWindowServices* SetConfWindowServices(ConfWindowServices* services);

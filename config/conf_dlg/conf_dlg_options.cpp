// The Options commands and what the option pages reach of this window while it exists.
#include "config/conf_dlg/conf_dlg.h"

#include "config/options/options3.h"
#include "settings/settings_table.h"
#include "shell/config_hooks.h"

namespace {

// The option pages' calls, each mapped onto the window's own function.
class ConfDlgOptionServices : public ConfWindowServices {
public:
    // Creating the object already puts it in use, and the services it replaces are remembered for
    // the destructor.
    explicit ConfDlgOptionServices(CVerbantineDlg& dlg)
        : m_dlg(dlg), m_previous(SetConfWindowServices(this)) {}
    ~ConfDlgOptionServices() override {
        // The previous services come back only while this object is still the one in use;
        // otherwise the destructor would push out services installed later.
        if (&GetConfWindowServices() == this)
            SetConfWindowServices(m_previous);
    }
    ConfDlgOptionServices(const ConfDlgOptionServices&) = delete;
    ConfDlgOptionServices& operator=(const ConfDlgOptionServices&) = delete;

    bool IsCommonView() const override { return m_dlg.IsCommonView(); }
    bool IsLocalView() const override { return m_dlg.IsLocalView(); }
    bool SaveIfModified(bool ask) override { return m_dlg.SaveIfModified(ask); }
    void UpdateSaveMenuItem() override { m_dlg.UpdateSaveMenuItem(); }
    void ReopenDatabase() override { m_dlg.OpenView(false); }
    void ApplyFont(bool reset) override { m_dlg.ApplyFont(reset); }
    void BackupNow() override { m_dlg.OnBackupNow(); }
    void OpenBackupFolder() override { m_dlg.OnOpenBackupFolder(); }

private:
    CVerbantineDlg& m_dlg;
    // Not owned, so the replaced services must outlive this object.
    ConfWindowServices* m_previous;
};

} // namespace

void CVerbantineDlg::InstallOptionServices() {
    // The old object has to go first. Otherwise the new one would remember it as the previous
    // services and keep a pointer to it after the assignment destroyed it.
    m_optionServices.reset();
    m_optionServices = std::make_unique<ConfDlgOptionServices>(*this);
}

void CVerbantineDlg::RemoveOptionServices() {
    m_optionServices.reset();
}

void CVerbantineDlg::OnOptions() {
    // The edited text is stored first, because the option pages can save or reopen the database
    // through the services above.
    SaveCurrentItemText(nullptr);
    const ConfigHooks& hooks = GetConfigHooks();
    if (hooks.openOptions)
        hooks.openOptions(this);
}

void CVerbantineDlg::OnBackupOptions() {
    // The hook takes only the window, so the wanted page is passed through this setting, written
    // before the call.
    WriteSetting(SettingId::OptionsIndex, static_cast<int>(OptionsPageIndex::Backup));
    OnOptions();
}

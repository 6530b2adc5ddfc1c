// COPDatabases: the common and the local database (path, switch, copy and switch, read-only,
// local on or off and its folder's position) and caching. The check boxes and the four
// buttons act at once; the position and caching wait for OK.
#pragma once

#include "config/options/options_page.h"
#include "framework/controls.h"

class COPDatabases : public COptionsPage {
public:
    COPDatabases();
    void SaveOptions() override;

    CSpinButtonCtrl m_spinLocalFolder;
    CString m_strCommonPath;
    CString m_strLocalPath;
    BOOL m_bUseLocalDB = FALSE;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bUseCaching = FALSE;

    void OnSwitchCommon() { SwitchDatabase(false); }
    void OnSwitchLocal() { SwitchDatabase(true); }
    void OnCopyAndSwitchCommon() { CopyAndSwitch(false); }
    void OnCopyAndSwitchLocal() { CopyAndSwitch(true); }
    void OnUseLocalDbCheck();
    void OnReadOnlyCheck();

protected:
    BOOL OnInitDialog() override;
    void ExchangeValues(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    void SwitchDatabase(bool local);
    void CopyAndSwitch(bool local);
    // The open-file dialog of both buttons; false when cancelled.
    bool ChooseDatabase(const CString& initial, CString& path);
    // The ".db" file of a ".txt" choice, made from the text when it has no table common;
    // false (after the message) when the conversion failed or gave no item.
    bool ConvertTxt(const CString& textPath, const CString& dbPath, bool local);
    // The configured path takes the new one, the key is written, the working copy renewed.
    void CompleteSwitch(const CString& path, bool local);
    bool ShowsView(bool local) const;
    void EnableLocalControls(bool enable);

    // The path the last Copy and switch chose, offered again by the next one.
    CString m_strCommonChoice;
    CString m_strLocalChoice;
};

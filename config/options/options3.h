// COptions3: the options dialog, a list of nine pages beside the page shown under a banner.
//
// Files of config/options/:
//   options3.h/.cpp            the dialog: page list, banner, OK/Cancel, page index, help
//   banner.h/.cpp              CBanner, the caption strip
//   options_page.h/.cpp        COptionsPage, what the dialog needs of a page
//   conf_window_services.h/.cpp what the pages need of the configuration window
//   The pages read and write their keys through settings/settings_table.h.
//   op_general, op_hotkey, op_cliphistory, op_hklabel, op_databases, op_backup,
//   op_pasteoptions, op_interface, op_other (.h/.cpp): one page each; templates in
//   res/options/, ids in res/options_ids.h.
#pragma once

#include "config/options/banner.h"
#include "config/options/op_backup.h"
#include "config/options/op_cliphistory.h"
#include "config/options/op_databases.h"
#include "config/options/op_general.h"
#include "config/options/op_hklabel.h"
#include "config/options/op_hotkey.h"
#include "config/options/op_interface.h"
#include "config/options/op_other.h"
#include "config/options/op_pasteoptions.h"
#include "framework/controls.h"
#include "framework/dialog.h"

// A page's position in the list: the value of [Main] OptionsIndex and the key of its help page.
enum OptionsPageIndex {
    General = 0,
    HotKeys = 1,
    ClipboardHistory = 2,
    HotKeyLabels = 3,
    Databases = 4,
    Backup = 5,
    PasteOptions = 6,
    Interface = 7,
    Other = 8,
};
constexpr int kOptionsPageCount = 9;

class COptions3 : public CDialog {
public:
    explicit COptions3(CWnd* parent = nullptr);
    ~COptions3() override;

    // The page of a list position (any position outside 1 to 8 gives General).
    COptionsPage& Page(int index);
    // The help page of a list position ("Settings.html" for none, 0, 7 and 8).
    static const wchar_t* HelpPage(int index);
    // Shows the page of the list's selection (what a selection change does).
    void OnSelChangePageList();

    CListBox m_listPages;
    CBanner m_banner;
    COPGeneral m_pageGeneral;
    COPHotKey m_pageHotKey;
    COPClipboardHistory m_pageClipboardHistory;
    COPDatabases m_pageDatabases;
    COPBackup m_pageBackup;
    COPPasteOptions m_pagePasteOptions;
    COPHKLabel m_pageHKLabel;
    COPOther m_pageOther;
    COPInterface m_pageInterface;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    void OnHelp();

    DECLARE_MESSAGE_MAP()
};

// CTemplateViewer: a modal, resizable, read-only window that shows one stored string as it
// would be pasted: value macros expanded (a %List()% asks for its pick), action macros
// flattened as for a copy. Ctrl+Enter ends it with IDOK, Esc with IDCANCEL, F11 maximizes
// and restores. Its placement is kept in the settings file.
//
// template_viewer.cpp: the window; template_viewer_settings.cpp: its settings.
#pragma once

#include "framework/dialog.h"
#include "store/item_record.h"

#include <memory>

class CppSQLite3DB;
class CRulerRichEditCtrl;
class CSelDlg;

class CTemplateViewer : public CDialog {
public:
    // selDlg: the selection dialog (the program's main window), which owns the viewer and
    // whose hidden rich edit and macro engine expand the string;
    // db: the connection of the string's database (not owned).
    CTemplateViewer(CSelDlg& selDlg, int itemId, CppSQLite3DB* db);
    ~CTemplateViewer() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The viewer control, once the string is shown.
    CRulerRichEditCtrl* Viewer() const { return m_pViewer.get(); }

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    BOOL LoadItem();
    BOOL ShowItem(const CString& data);
    void RestorePlacement();
    void ToggleMaximized();

    CSelDlg& m_selDlg;
    int m_nItemId;
    CppSQLite3DB* m_pDb;
    bool m_bMaximized = false;
    bool m_bLoaded = true;
    ItemType m_nType = ItemType::Folder;
    CString m_strName;
    std::unique_ptr<CRulerRichEditCtrl> m_pViewer;
    HWND m_hTopmostTaken = nullptr; // the main window taken out of the topmost band
};

// Runs the viewer on the string; its result (IDOK keeps the selection dialog open).
INT_PTR RunTemplateViewer(CSelDlg& selDlg, int itemId, CppSQLite3DB* db);

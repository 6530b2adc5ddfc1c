// A String Selection dialog box started against folders and a registry key of the test's own,
// with message boxes recorded and answered OK.
#pragma once

#include "framework/msgbox.h"
#include "res/resource.h"
#include "shell/app_paths.h"
#include "shell/seldlg.h"
#include "settings/startup_settings.h"
#include "store/cppsqlite3.h"
#include "store/databases.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

// Shows a CString in test messages as its text.
inline void PrintTo(const CString& text, std::ostream* os) {
    *os << '"' << text.ToUtf8() << '"';
}

// Runs the dialog's start-up against folders and a registry key of the test's own; the
// program folder holds no demo database.
class SelDlgBareFixture : public testing::Test {
protected:
    static inline TestFolder* s_root = nullptr;
    static inline CString s_arguments;

    static void SetupTestPaths() {
        SetupPathsFrom(s_root->File(L"Program\\verbantine.exe"), s_arguments,
                       s_root->File(L"Roaming\\"), s_root->File(L"Local\\"));
    }

    void SetUp() override {
        s_root = &m_root;
        s_arguments.Empty();
        CreateDirectoryW(m_root.File(L"Program"), nullptr);
        m_counterKey.Format(L"Harrowind\\VerbantineTest-%lu", GetCurrentProcessId());
        SetStartCounterKey(m_counterKey);
        SetSetupPathsOverride(SetupTestPaths);
        m_boxes.clear();
        SetMessageBoxHandler([this](HWND, const CString& text, const CString&, UINT) {
            m_boxes.push_back(text);
            return IDOK;
        });
    }

    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        SetSetupPathsOverride(nullptr);
        CString key = L"Software\\" + m_counterKey;
        RegDeleteKeyW(HKEY_CURRENT_USER, key);
        SetStartCounterKey(nullptr);
        s_root = nullptr;
    }

    // Creates the dialog (hidden, modeless), which runs its whole initialisation.
    void StartDialog() {
        m_dlg = std::make_unique<CSelDlg>();
        ASSERT_TRUE(m_dlg->Create(IDD_SELDLG, nullptr));
    }

    void StopDialog() {
        if (m_dlg) {
            m_dlg->DestroyWindow();
            m_dlg.reset();
            // The connections outlive the dialog, as in the program, until the process ends.
            g_dbCommon.Close();
            g_dbLocal.Close();
        }
    }

    CString Settings() const { return m_root.File(L"Roaming\\verbantine.cfg"); }

    // The settings file with this text, written before the start-up reads it.
    void WriteSettings(const CString& text) const {
        CreateDirectoryW(m_root.File(L"Roaming"), nullptr);
        WriteUtf16File(Settings(), text);
    }

    CString CommonDb() const { return m_root.File(L"Roaming\\Common.db"); }

    // Runs one statement on the common database of the roaming folder.
    void ExecuteOnCommon(const CString& sql) const {
        CppSQLite3DB db;
        db.Open(CommonDb());
        db.ExecuteCommand(sql);
        db.Close();
    }

    // Puts rows "id,pid,pos,type,'name','data'" (the other columns empty) into the table common
    // of the file, which is created when missing.
    static void PutCommonRows(const CString& path, std::initializer_list<const wchar_t*> rows) {
        CppSQLite3DB db;
        db.Open(path);
        db.ExecuteCommand(L"CREATE TABLE IF NOT EXISTS common (id INTEGER PRIMARY KEY, pid "
                          L"INTEGER, pos INTEGER, type integer, name TEXT, data TEXT, int1 "
                          L"INTEGER, int2 INTEGER, int3 INTEGER, int4 INTEGER, t1 TEXT, t2 TEXT);");
        for (const wchar_t* row : rows)
            db.ExecuteCommand(CString(L"INSERT OR REPLACE INTO common VALUES(") + row +
                              L",0,0,0,0,'','');");
        db.Close();
    }

    static CString ReadRaw(const CString& file, const wchar_t* section, const wchar_t* key) {
        wchar_t buffer[512] = {};
        GetPrivateProfileStringW(section, key, L"<missing>", buffer, 512, file);
        return buffer;
    }

    static int RowCount(const CString& path) {
        CppSQLite3DB db;
        db.Open(path);
        return db.ExecuteScalarInt(L"select count(*) from common;");
    }

    MyCTreeCtr& tree() { return m_dlg->m_tree; }

    // The first item of the tree with this text, depth first.
    HTREEITEM Find(const wchar_t* name) { return FindIn(tree().GetRootItem(), name); }
    HTREEITEM FindIn(HTREEITEM item, const wchar_t* name) {
        for (; item; item = tree().GetNextSiblingItem(item)) {
            if (tree().GetItemText(item) == name)
                return item;
            if (HTREEITEM found = FindIn(tree().GetChildItem(item), name))
                return found;
        }
        return nullptr;
    }

    TestFolder m_root;
    CString m_counterKey;
    std::unique_ptr<CSelDlg> m_dlg;
    std::vector<CString> m_boxes;
};

// The same with the demo database that the setup puts into the program folder.
class SelDlgFixture : public SelDlgBareFixture {
protected:
    void SetUp() override {
        SelDlgBareFixture::SetUp();
        PutCommonRows(m_root.File(L"Program\\DemoDB.db"), {L"NULL,0,1,2,'Demo','Demo text'"});
    }
};

// A String Selection dialog box started against folders and a registry key of the test's own,
// with message boxes recorded and answered OK.
#pragma once

#include "framework/msgbox.h"
#include "res/resource.h"
#include "shell/app_paths.h"
#include "shell/seldlg.h"
#include "shell/startup_settings.h"
#include "store/cppsqlite3.h"
#include "store/databases.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// Shows a CString in test messages as its text.
inline void PrintTo(const CString& text, std::ostream* os) {
    *os << '"' << text.ToUtf8() << '"';
}

// Runs the dialog's start-up against folders and a registry key of the test's own.
class SelDlgFixture : public testing::Test {
protected:
    static inline TempFolder* s_root = nullptr;
    static inline CString s_arguments;

    static void SetupTestPaths() {
        SetupPathsFrom(s_root->File(L"Program\\verbantine.exe"), s_arguments,
                       s_root->File(L"Roaming\\"), s_root->File(L"Local\\"));
    }

    void SetUp() override {
        s_root = &m_root;
        s_arguments.Empty();
        CreateDirectoryW(m_root.File(L"Program"), nullptr);
        MakeDemoDatabase(m_root.File(L"Program\\DemoDB.db"));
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

    static void MakeDemoDatabase(const CString& path) {
        CppSQLite3DB db;
        db.Open(path);
        db.ExecuteCommand(L"CREATE TABLE common (id INTEGER PRIMARY KEY, pid INTEGER, pos "
                          L"INTEGER, type integer, name TEXT, data TEXT, int1 INTEGER, int2 "
                          L"INTEGER, int3 INTEGER, int4 INTEGER, t1 TEXT, t2 TEXT);");
        db.ExecuteCommand(
            L"INSERT INTO common VALUES(NULL,0,1,2,'Demo','Demo text',0,0,0,0,'','');");
        db.Close();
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

    TempFolder m_root;
    CString m_counterKey;
    std::unique_ptr<CSelDlg> m_dlg;
    std::vector<CString> m_boxes;
};

// A configuration window opened through the program's hooks over a String Selection dialog
// box of the test's own, with its small dialogs and message boxes answered by the test.
#pragma once

#include "config/conf_dlg/conf_dlg.h"
#include "config/conf_dlg/conf_dlg_prompts.h"
#include "config/config_hooks_install.h"
#include "res/config_window_ids.h"
#include "shell/config_hooks.h"
#include "shell/seldlg_fixture.h"

#include <deque>

// Holds the write lock of a database through a second connection until destroyed.
class DatabaseWriteLock {
public:
    explicit DatabaseWriteLock(const CString& path) {
        m_db.Open(path);
        m_db.ExecuteCommand(L"BEGIN IMMEDIATE;");
    }
    ~DatabaseWriteLock() {
        try {
            m_db.ExecuteCommand(L"ROLLBACK;");
        } catch (...) {
        }
    }

private:
    CppSQLite3DB m_db;
};

// Holds an exclusive lock of a database through a second connection until destroyed: reads
// fail too.
class DatabaseReadLock {
public:
    explicit DatabaseReadLock(const CString& path) {
        m_db.Open(path);
        m_db.ExecuteCommand(L"BEGIN EXCLUSIVE;");
    }
    ~DatabaseReadLock() {
        try {
            m_db.ExecuteCommand(L"ROLLBACK;");
        } catch (...) {
        }
    }

private:
    CppSQLite3DB m_db;
};

struct ShownBox {
    CString text;
    UINT type;
};

class ConfDlgFixture : public SelDlgBareFixture {
protected:
    void SetUp() override {
        SelDlgBareFixture::SetUp();
        InstallConfigHooks();
        SetMessageBoxHandler([this](HWND, const CString& text, const CString&, UINT type) {
            m_shown.push_back({text, type});
            // Messages take no answer of the queue, which is for questions.
            if ((type & MB_TYPEMASK) == MB_OK)
                return IDOK;
            if (!m_answers.empty()) {
                const int answer = m_answers.front();
                m_answers.pop_front();
                return answer;
            }
            return IDYES;
        });
        ConfDlgPrompts prompts;
        prompts.addItem = [this](CWnd*, AddItemAnswer& answer) {
            answer = m_addAnswer;
            return m_addConfirmed;
        };
        prompts.enterText = [this](CWnd*, const CString&, const CString&, const CString& initial,
                                   CString& text) {
            m_renameInitial = initial;
            text = m_renameText;
            return m_renameResult;
        };
        prompts.sortOptions = [this](CWnd*, bool hasChildren, SortAnswer& answer) {
            m_sortHadChildren = hasChildren;
            answer = m_sortAnswer;
            return true;
        };
        SetConfDlgPrompts(prompts);
    }

    void TearDown() override {
        CloseWindow();
        StopDialog();
        SetConfDlgPrompts({});
        GetConfigHooks() = ConfigHooks();
        SelDlgBareFixture::TearDown();
    }

    // The rows of the common database: a folder with two strings, a top-level string and an
    // RTF string.
    void PutStandardRows() {
        CreateDirectoryW(m_root.File(L"Roaming"), nullptr);
        PutCommonRows(CommonDb(), {L"1,0,1,0,'Folder',''", L"2,1,1,2,'Alpha','alpha text'",
                                   L"3,1,2,2,'Beta','beta text'", L"4,0,2,2,'Single','single'",
                                   L"5,0,3,1,'Rich',''"});
    }

    // Starts the selection dialog with these [Main] lines and opens the window.
    void Open(const CString& mainLines = CString()) {
        WriteSettings(L"[Main]\r\n" + mainLines);
        StartDialog();
        ASSERT_TRUE(GetConfigHooks().openMainWindow);
        GetConfigHooks().openMainWindow();
        ASSERT_NE(conf(), nullptr);
        // A locked database answers at once instead of after a minute.
        conf()->m_db.SetBusyTimeout(50);
        m_shown.clear();
    }

    void CloseWindow() {
        if (m_dlg && m_dlg->m_pConfDlg) {
            GetConfigHooks().closeForShutDown();
            PumpPending();
        }
    }

    static void PumpPending() {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    CVerbantineDlg* conf() const { return m_dlg ? m_dlg->m_pConfDlg : nullptr; }
    MyCTreeCtr& ctree() { return conf()->m_tree; }

    HTREEITEM Item(const wchar_t* name) { return FindItem(ctree().GetRootItem(), name); }
    HTREEITEM FindItem(HTREEITEM item, const wchar_t* name) {
        for (; item; item = ctree().GetNextSiblingItem(item)) {
            if (ctree().GetItemText(item) == name)
                return item;
            if (HTREEITEM found = FindItem(ctree().GetChildItem(item), name))
                return found;
        }
        return nullptr;
    }
    void Select(const wchar_t* name) {
        HTREEITEM item = Item(name);
        ASSERT_NE(item, nullptr) << CString(name).ToUtf8();
        ctree().SelectItem(item);
    }

    // The labels of a level of the tree, in order.
    std::vector<CString> Level(HTREEITEM parent) {
        std::vector<CString> names;
        for (HTREEITEM item = parent ? ctree().GetChildItem(parent) : ctree().GetRootItem(); item;
             item = ctree().GetNextSiblingItem(item))
            names.push_back(ctree().GetItemText(item));
        return names;
    }

    // One column of one row of the common database, read through a connection of the test.
    static CString Cell(const CString& path, const wchar_t* sql) {
        CppSQLite3DB db;
        db.Open(path);
        return db.ExecuteScalarText(sql);
    }
    static int Number(const CString& path, const wchar_t* sql) {
        CppSQLite3DB db;
        db.Open(path);
        return db.ExecuteScalarInt(sql);
    }

    // Puts a Unicode text on the clipboard (empty: clears it).
    static void CopyTextToClipboardForTest(const wchar_t* text) {
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
        if (*text) {
            HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
            memcpy(::GlobalLock(memory), text, bytes);
            ::GlobalUnlock(memory);
            ::SetClipboardData(CF_UNICODETEXT, memory);
        }
        ::CloseClipboard();
    }

    static CString Sql(const wchar_t* format, int value) {
        CString sql;
        sql.Format(format, value);
        return sql;
    }

    // Types into the plain-text editor as the user does (EN_CHANGE follows).
    void TypeText(const wchar_t* text) {
        conf()->m_edit.SetSel(0, -1);
        conf()->m_edit.ReplaceSel(text, TRUE);
    }

    bool ShownStartingWith(const wchar_t* prefix, UINT icon = MB_ICONERROR) const {
        for (const ShownBox& box : m_shown) {
            if (box.text.Left(static_cast<int>(wcslen(prefix))) == prefix &&
                (box.type & MB_ICONMASK) == icon)
                return true;
        }
        return false;
    }

    std::vector<ShownBox> m_shown;
    std::deque<int> m_answers;
    AddItemAnswer m_addAnswer;
    bool m_addConfirmed = true;
    CString m_renameText;
    CString m_renameInitial;
    int m_renameResult = 1;
    SortAnswer m_sortAnswer;
    bool m_sortHadChildren = false;
};

/*
 * Builds SQLite files for tests, reads them back as plain strings, and gives each test its own
 * folders with the path globals pointed at them. Each helper opens its own connection on the given
 * path and closes it before returning, so the code under test finds the file without a connection
 * of the helper. The fixture depends on its SavedGlobals member having copied the globals before
 * SetUp overwrites them; the member's destructor puts them back after TearDown.
 */
#include "copy_fixture.h"

#include "settings/globals.h"
#include "shell/seldlg.h"
#include "store/cppsqlite3.h"
#include "store/schema.h"
#include "store/working_copies.h"

namespace {

// The constructor and the destructor of SavedGlobals both walk this list, and the saved values are
// matched to it by position alone.
CString* const kSavedStrings[] = {
    &g_strAppDataFolder, &g_strLocalAppDataFolder, &g_strSettingsFile,    &g_strCommonDbPath,
    &g_strLocalDbPath,   &g_strCommonDbWorkPath,   &g_strLocalDbWorkPath, &g_strLanguageFile,
};

} // namespace

void ExecSql(const CString& path, std::initializer_list<const wchar_t*> statements) {
    CppSQLite3DB db;
    db.Open(path);
    for (const wchar_t* sql : statements)
        db.ExecuteCommand(sql);
    db.Close();
}

void MakeDatabase(const CString& path, std::initializer_list<const wchar_t*> statements) {
    CppSQLite3DB db;
    db.Open(path);
    db.ExecuteCommand(kCommonTableDefinition);
    db.ExecuteCommand(kDictionaryTableDefinition);
    for (const wchar_t* sql : statements)
        db.ExecuteCommand(sql);
    db.Close();
}

std::vector<std::string> TableRows(const CString& path, const wchar_t* table) {
    std::vector<std::string> rows;
    CppSQLite3DB db;
    db.Open(path);
    CString sql;
    sql.Format(L"SELECT * FROM %s ORDER BY rowid", table);
    CppSQLite3Query query = db.ExecuteQuery(sql);
    while (!query.IsEof()) {
        CString row;
        for (int i = 0; i < query.GetColumnCount(); ++i) {
            if (i > 0)
                row += L'|';
            // 5 is SQLite's type code for NULL. GetText gives empty text for NULL, so without this
            // test NULL and '' would look alike: the row (3, NULL, '') becomes "3|NULL|".
            row += query.GetColumnType(i) == 5 ? L"NULL" : query.GetText(i);
        }
        rows.push_back(row.ToUtf8());
        query.MoveNext();
    }
    // Close throws while a statement is live, so the query has to be finalized first.
    query.FinalizeStatement();
    db.Close();
    return rows;
}

std::vector<std::string> TableNames(const CString& path) {
    std::vector<std::string> names;
    CppSQLite3DB db;
    db.Open(path);
    CppSQLite3Query query =
        db.ExecuteQuery(L"SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    while (!query.IsEof()) {
        names.push_back(CString(query.GetText(0)).ToUtf8());
        query.MoveNext();
    }
    query.FinalizeStatement();
    db.Close();
    return names;
}

SavedGlobals::SavedGlobals() : m_useCaching(g_bUseCachingDB), m_useLocal(g_bUseLocalDB) {
    for (CString* s : kSavedStrings)
        m_strings.push_back(*s);
}

SavedGlobals::~SavedGlobals() {
    size_t i = 0;
    for (CString* s : kSavedStrings)
        *s = m_strings[i++];
    g_bUseCachingDB = m_useCaching;
    g_bUseLocalDB = m_useLocal;
}

// Defined here because the header only forward-declares CSelDlg, and destroying the unique_ptr
// needs the complete type.
WorkingCopyFoldersTest::WorkingCopyFoldersTest() = default;
WorkingCopyFoldersTest::~WorkingCopyFoldersTest() = default;

void WorkingCopyFoldersTest::SetUp() {
    g_strLocalAppDataFolder = m_root.Folder(L"Local");
    m_cache = m_root.Folder(L"Local\\Cache");
    g_strLanguageFile = m_root.File(L"missing.lng");
    g_strCommonDbPath = m_root.Folder(L"Share") + L"Team.db";
    g_strLocalDbPath = m_root.Folder(L"Mine") + L"Local.db";
    m_dlg = std::make_unique<CSelDlg>();
    m_previousDlg = g_pSelDlg;
    g_pSelDlg = m_dlg.get();
    // Caching off forgets the state of earlier tests.
    g_bUseCachingDB = false;
    CacheCommon();
    CacheLocal();
    g_bUseCachingDB = true;
}

void WorkingCopyFoldersTest::TearDown() {
    // The global must stop pointing at m_dlg before the fixture destroys it.
    g_pSelDlg = m_previousDlg;
}

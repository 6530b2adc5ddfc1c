#include "copy_fixture.h"
#include "kits/zipwriter.h"
#include "settings/globals.h"
#include "shell/seldlg.h"
#include "store/cppsqlite3.h"
#include "store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const char kSuccess[] = "Backup was successfuly created.\nPath: ";

// Every file name in a folder that matches the pattern.
std::vector<CString> FilesIn(const CString& folder, const wchar_t* pattern) {
    std::vector<CString> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(folder + pattern, &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(data.cFileName);
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return names;
}

// The archive name for a moment in the C library's default locale: "Verbantine Backup " and
// month, day, two-digit year, hours, minutes and seconds with dots.
CString ArchiveNameAt(__time64_t moment) {
    const std::tm* t = _localtime64(&moment);
    CString name;
    name.Format(L"Verbantine Backup %02d.%02d.%02d %02d.%02d.%02d.zip", t->tm_mon + 1, t->tm_mday,
                t->tm_year % 100, t->tm_hour, t->tm_min, t->tm_sec);
    return name;
}

// A backup set-up in a folder of its own: settings file, databases in data\, archives in
// backup\. Under ctest the folder lies in the folder that store_backup_check reads afterwards
// with unzip and sqlite3, and a manifest lists the entries the archive must hold: entry name,
// kind (db: same rows as the source; raw: same bytes) and source file.
class BackupTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_root = FolderForLaterCheck(L"VB_BACKUP_CHECK_DIR", CString::FromUtf8(info->name()));
        m_data = m_root->Folder(L"data");
        m_backup = m_root->Path() + L"backup\\";
        g_strLanguageFile = m_root->File(L"missing.lng");
        g_strAppDataFolder = m_root->File(L"Roaming\\");
        g_strSettingsFile = m_root->File(L"settings.cfg");
        g_strCommonDbPath = m_data + L"Common.db";
        g_strLocalDbPath = m_data + L"Local.db";
        g_bUseLocalDB = false;
        WritePrivateProfileStringW(L"main", L"BackupPath", m_backup, g_strSettingsFile);
        MakeDatabase(g_strCommonDbPath,
                     {L"INSERT INTO common VALUES(1,0,1,0,'Folder','',0,0,0,0,'','')",
                      L"INSERT INTO common VALUES(2,1,1,2,'String','It''s text',0,0,0,0,'','')",
                      L"INSERT INTO dictionary VALUES(1,0,1,2,'key','value',0,0,'','')"});
        MakeDatabase(g_strLocalDbPath,
                     {L"INSERT INTO common VALUES(1,0,1,2,'Local string','mine',0,0,0,0,'','')"});
    }

    void TearDown() override { WriteFileBytes(m_root->File(L"manifest.txt"), m_manifest); }

    // Lists an entry for the external check.
    void Expect(const char* entry, const char* kind, const CString& source) {
        CString relative = source.Mid(m_root->Path().GetLength());
        relative.Replace(L'\\', L'/');
        m_manifest += std::string(entry) + "\t" + kind + "\t" + relative.ToUtf8() + "\n";
    }

    // The one archive of the backup folder.
    CString Archive() const {
        std::vector<CString> zips = FilesIn(m_backup, L"*.zip");
        EXPECT_EQ(zips.size(), 1u);
        return zips.empty() ? CString() : m_backup + zips[0];
    }

    void ExpectNoTemporaryCopies() const {
        EXPECT_THAT(FilesIn(m_backup, L"*_t_"), IsEmpty());
        EXPECT_THAT(FilesIn(m_data, L"*_t_"), IsEmpty());
    }

    SavedGlobals m_saved;
    std::unique_ptr<TestFolder> m_root;
    CString m_data;
    CString m_backup;
    std::string m_manifest;
    CSelDlg m_dlg;
};

TEST_F(BackupTest, LocalDatabaseOffGivesTwoEntries) {
    ScriptedBoxes boxes;
    const __time64_t before = _time64(nullptr);
    ASSERT_TRUE(m_dlg.Backup(true));
    const __time64_t after = _time64(nullptr);

    const CString archive = Archive();
    // The name carries the time of the backup.
    bool named = false;
    for (__time64_t t = before; t <= after; ++t)
        named = named || archive == m_backup + ArchiveNameAt(t);
    EXPECT_TRUE(named) << archive.ToUtf8();
    EXPECT_THAT(boxes.Texts(), ElementsAre(kSuccess + archive.ToUtf8()));
    EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_OK));
    ExpectNoTemporaryCopies();
    Expect("Common.db", "db", g_strCommonDbPath);
    Expect("Verbantine.cfg", "raw", g_strSettingsFile);
}

TEST_F(BackupTest, ArchiveIsWrittenUnderATemporaryNameAndLeftoversGo) {
    // What a backup killed half-way left behind.
    CreateDirectoryW(m_backup, nullptr);
    const CString leftover = m_backup + L"Verbantine Backup 01.02.03 04.05.06.zip.part";
    WriteFileBytes(leftover, "");
    ScriptedBoxes boxes;
    ASSERT_TRUE(m_dlg.Backup(false));
    EXPECT_THAT(FilesIn(m_backup, L"*.part"), IsEmpty());
    EXPECT_EQ(FilesIn(m_backup, L"*.zip").size(), 1u);
    Expect("Common.db", "db", g_strCommonDbPath);
    Expect("Verbantine.cfg", "raw", g_strSettingsFile);
}

// The local database in use and the common one in the middle of another program's write: the
// archive holds what was committed.
TEST_F(BackupTest, LocalDatabaseOnGivesThreeEntriesAndAnOpenWriteIsLeftOut) {
    g_bUseLocalDB = true;
    CppSQLite3DB writer;
    writer.Open(g_strCommonDbPath);
    writer.ExecuteCommand(L"BEGIN IMMEDIATE;");
    writer.ExecuteCommand(L"INSERT INTO common VALUES(3,0,2,2,'Uncommitted','',0,0,0,0,'','')");
    ScriptedBoxes boxes;

    EXPECT_TRUE(m_dlg.Backup(false));

    writer.ExecuteCommand(L"ROLLBACK;");
    writer.Close();
    EXPECT_THAT(boxes.Texts(), IsEmpty());
    EXPECT_FALSE(Archive().IsEmpty());
    ExpectNoTemporaryCopies();
    Expect("Common.db", "db", g_strCommonDbPath);
    Expect("Local.db", "db", g_strLocalDbPath);
    Expect("Verbantine.cfg", "raw", g_strSettingsFile);
}

TEST_F(BackupTest, DatabasesOfTheSameFileNameGetTwoEntries) {
    g_bUseLocalDB = true;
    g_strCommonDbPath = m_root->Folder(L"data\\a") + L"Team.db";
    g_strLocalDbPath = m_root->Folder(L"data\\b") + L"team.db";
    MakeDatabase(g_strCommonDbPath,
                 {L"INSERT INTO common VALUES(1,0,1,2,'Common','',0,0,0,0,'','')"});
    MakeDatabase(g_strLocalDbPath,
                 {L"INSERT INTO common VALUES(1,0,1,2,'Local','',0,0,0,0,'','')"});
    ScriptedBoxes boxes;
    EXPECT_TRUE(m_dlg.Backup(false));
    EXPECT_THAT(boxes.Texts(), IsEmpty());
    Expect("Team.db", "db", g_strCommonDbPath);
    Expect("Local team.db", "db", g_strLocalDbPath);
    Expect("Verbantine.cfg", "raw", g_strSettingsFile);
}

// A database that cannot be read costs its entry and the success message.
TEST_F(BackupTest, MissingDatabaseIsReportedAndLeftOut) {
    DeleteFileW(g_strCommonDbPath);
    ScriptedBoxes boxes;
    EXPECT_FALSE(m_dlg.Backup(true));
    wchar_t message[512] = {};
    FormatZipMessage(ZR_NOFILE, message, 512);
    EXPECT_THAT(boxes.Texts(), ElementsAre(CString(message).ToUtf8()));
    EXPECT_FALSE(Archive().IsEmpty());
    ExpectNoTemporaryCopies();
    Expect("Verbantine.cfg", "raw", g_strSettingsFile);
}

class BackupFolderTest : public testing::Test {
protected:
    void SetUp() override {
        g_strLanguageFile = m_root.File(L"missing.lng");
        g_strSettingsFile = m_root.File(L"settings.cfg");
        g_strAppDataFolder = m_root.File(L"Roaming\\");
        g_strCommonDbPath = m_root.File(L"Common.db");
        g_bUseLocalDB = false;
        MakeDatabase(g_strCommonDbPath);
        WriteFileBytes(g_strSettingsFile, "[main]\r\n");
    }

    SavedGlobals m_saved;
    TestFolder m_root;
    CSelDlg m_dlg;
};

TEST_F(BackupFolderTest, UnwritableFolderStopsBeforeAnythingIsWritten) {
    // A file stands where the folder should be.
    const CString blocker = m_root.File(L"blocker");
    WriteFileBytes(blocker, "not a folder");
    const CString folder = blocker + L"\\Backup\\";
    WritePrivateProfileStringW(L"main", L"BackupPath", folder, g_strSettingsFile);
    ScriptedBoxes boxes;
    EXPECT_FALSE(m_dlg.Backup(true));
    EXPECT_THAT(boxes.Texts(), ElementsAre("Can't write to Backup Folder: " + folder.ToUtf8() +
                                           " \n Please check the path and access permissions."));
    EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(ReadFileBytes(blocker), "not a folder");
    EXPECT_THAT(FilesIn(m_root.Path(), L"*_t_"), IsEmpty());
}

TEST_F(BackupFolderTest, DefaultFolderIsCreatedInTheApplicationDataFolder) {
    ScriptedBoxes boxes;
    EXPECT_TRUE(m_dlg.Backup(false));
    EXPECT_THAT(FilesIn(g_strAppDataFolder + L"Backup\\", L"Verbantine Backup *.zip"),
                testing::SizeIs(1));
    EXPECT_THAT(boxes.Texts(), IsEmpty());
}

} // namespace

/*
 * Checks against the real file system whether a path can be written to, and whether it lies on a
 * network drive. The write tests each work in a TestFolder and look at what the probe leaves on
 * disk as well as at its answer. The network tests put a recording query in place of the
 * drive-type query, so the roots asked about can be compared and no mapped drive is needed.
 */
#include "store/path_tests.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CanWriteToTest, ExistingFileIsOpenedWithoutTruncating) {
    TestFolder dir;
    CString path = dir.File(L"a.db");
    WriteFileBytes(path, "content");
    EXPECT_TRUE(CanWriteTo(path));
    EXPECT_EQ(ReadFileBytes(path), "content");
}

TEST(CanWriteToTest, MissingFileIsCreatedEmptyAndStays) {
    TestFolder dir;
    CString path = dir.File(L"Verbantine Backup 06.15.21 13.45.30.zip");
    EXPECT_TRUE(CanWriteTo(path));
    ASSERT_TRUE(PathExists(path));
    EXPECT_EQ(ReadFileBytes(path), "");
}

// A false answer must also leave the disk as it was, so the folder is looked for again after each
// probe of a path below it.
TEST(CanWriteToTest, MissingFolders) {
    TestFolder dir;
    EXPECT_FALSE(CanWriteTo(dir.File(L"Backup\\")));
    EXPECT_FALSE(PathExists(dir.File(L"Backup")));
    EXPECT_FALSE(CanWriteTo(dir.File(L"Backup\\a.zip")));
    EXPECT_FALSE(PathExists(dir.File(L"Backup")));
    EXPECT_FALSE(CanWriteTo(L""));
}

TEST(CanWriteToTest, FileHeldOpenWithoutWriteSharing) {
    TestFolder dir;
    CString path = dir.File(L"a.db");
    WriteFileBytes(path, "content");
    // Share mode 0 refuses any second open and FILE_SHARE_READ refuses one that asks for write
    // access, so both must make the probe fail.
    for (DWORD share : {DWORD(0), DWORD(FILE_SHARE_READ)}) {
        SCOPED_TRACE(share);
        HANDLE h = CreateFileW(path, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(CanWriteTo(path));
        CloseHandle(h);
    }
    // Shared for writing, as SQLite holds a database: writable.
    HANDLE h = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CanWriteTo(path));
    CloseHandle(h);
    EXPECT_TRUE(CanWriteTo(path));
}

TEST(CanWriteToTest, ExistingFolderLeavesNothingBehind) {
    TestFolder dir;
    CString folder = dir.File(L"Backup");
    ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
    EXPECT_TRUE(CanWriteTo(folder));
    EXPECT_TRUE(CanWriteTo(folder + L"\\"));
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(folder + L"\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    int entries = 0;
    do {
        ++entries;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    EXPECT_EQ(entries, 2) << "only . and ..";
}

namespace {

// Installs a drive-type query for one test and restores the previous one.
class DriveTypeSeam {
public:
    explicit DriveTypeSeam(DriveTypeQuery query)
        : m_previous(SetDriveTypeQuery(std::move(query))) {}
    ~DriveTypeSeam() { SetDriveTypeQuery(std::move(m_previous)); }

private:
    DriveTypeQuery m_previous;
};

} // namespace

TEST(IsNetworkPathTest, UncAndRemoteDrives) {
    // Declared before the seam, whose lambda holds a reference to it: the previous query is back
    // in place before this vector is destroyed.
    std::vector<std::wstring> asked;
    DriveTypeSeam seam([&](const wchar_t* root) -> UINT {
        asked.push_back(root);
        return std::wstring(root) == L"Q:\\" ? DRIVE_REMOTE : DRIVE_FIXED;
    });
    // A UNC path is known by its form and asks nothing. "Q:a.db" is relative to the current folder
    // of Q:, yet the question is still about the root "Q:\". Paths without a drive ask nothing
    // either.
    const struct {
        const wchar_t* path;
        bool network;
        const wchar_t* root; // the drive root asked about, or null
    } cases[] = {
        {L"", false, nullptr},         {L"\\\\server\\share\\a.db", true, nullptr},
        {L"C:\\a.db", false, L"C:\\"}, {L"Q:\\a.db", true, L"Q:\\"},
        {L"Q:a.db", true, L"Q:\\"},    {L"relative.db", false, nullptr},
        {L"x", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.path).ToUtf8());
        asked.clear();
        EXPECT_EQ(IsNetworkPath(c.path), c.network);
        if (c.root)
            EXPECT_EQ(asked, std::vector<std::wstring>{c.root});
        else
            EXPECT_TRUE(asked.empty());
    }
}

TEST(IsNetworkPathTest, SystemQueryForALocalDrive) {
    wchar_t system[MAX_PATH];
    // The call returns 0 on failure; more than two characters leave room for a drive letter and
    // its colon.
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 2u);
    EXPECT_FALSE(IsNetworkPath(system));
}

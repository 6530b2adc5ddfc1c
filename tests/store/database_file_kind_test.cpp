#include "store/database_file_kind.h"

#include "copy_fixture.h"

#include <gtest/gtest.h>

#include <functional>

TEST(DatabaseFileKindTest, TellsWhatAFileHolds) {
    TestFolder folder;
    const CString path = folder.File(L"Chosen.db");
    const struct {
        const char* name;
        std::function<void()> make;
        DatabaseFileKind kind;
    } cases[] = {
        {"missing", [] {}, DatabaseFileKind::Missing},
        {"empty", [&] { WriteFileBytes(path, ""); }, DatabaseFileKind::Empty},
        {"text", [&] { WriteFileBytes(path, "VNTreeItem 1\r\nA\r\na\r\n"); },
         DatabaseFileKind::NotDatabase},
        {"random bytes", [&] { WriteFileBytes(path, std::string("\x01\x00\xff\x13zq", 6)); },
         DatabaseFileKind::NotDatabase},
        {"a header and garbage",
         [&] {
             WriteFileBytes(path, std::string("SQLite format 3\0", 16) + std::string(600, 'x'));
         },
         DatabaseFileKind::NotDatabase},
        {"a folder", [&] { CreateDirectoryW(path, nullptr); }, DatabaseFileKind::NotDatabase},
        {"a database without tables", [&] { ExecSql(path, {L"PRAGMA user_version = 3;"}); },
         DatabaseFileKind::NoTables},
        {"a database of this program", [&] { MakeDatabase(path); },
         DatabaseFileKind::HoldsDatabase},
        {"a database of another program", [&] { ExecSql(path, {L"CREATE TABLE t (a);"}); },
         DatabaseFileKind::HoldsDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(path);
        RemoveDirectoryW(path);
        c.make();
        const std::string before = PathExists(path) && c.kind != DatabaseFileKind::NotDatabase
                                       ? ReadFileBytes(path)
                                       : std::string();
        EXPECT_EQ(c.kind, InspectDatabaseFile(path));
        if (!before.empty()) {
            EXPECT_EQ(before, ReadFileBytes(path)); // looked at, not changed
        }
        EXPECT_EQ(c.kind == DatabaseFileKind::Missing, !PathExists(path));
    }
}

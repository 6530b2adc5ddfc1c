/*
 * Builds zip archives from real files with CreateZip, ZipAddFile and CloseZip and checks the
 * result code of each step. An entry that is refused must not spoil the archive: later files can
 * still be added, and closing still succeeds. The first test leaves its archive, the sources and a
 * manifest for an outside program, which checks the contents. The others cover the empty archive,
 * wrong arguments and the message texts.
 */
#include "kits/zipwriter.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Random bytes that do not compress, from a fixed seed.
std::string RandomBytes(size_t size, uint32_t seed) {
    std::string out(size, '\0');
    // A xorshift generator: the same seed gives the same bytes on each run. The seed must not be
    // zero, because a zero state stays zero and would yield only zero bytes, which compress very
    // well.
    uint32_t x = seed;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x >> 24);
    }
    return out;
}

void SetLastWriteLocal(const CString& path, WORD year, WORD month, WORD day, WORD hour, WORD minute,
                       WORD second) {
    SYSTEMTIME local = {year, month, 0, day, hour, minute, second, 0};
    SYSTEMTIME utc;
    FILETIME ft;
    // The stamps are given in local time but SetFileTime expects UTC, so the time is converted
    // first. The weekday passed as 0 is ignored by the conversion.
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    HANDLE h = CreateFileW(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
    CloseHandle(h);
}

// A file of the given size without writing it (sparse where the file system allows).
void MakeFileOfSize(const CString& path, uint64_t size) {
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER li;
    li.QuadPart = static_cast<LONGLONG>(size);
    // SetEndOfFile puts the end where the file pointer stands, so the pointer has to be moved
    // first.
    EXPECT_TRUE(SetFilePointerEx(h, li, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(h));
    CloseHandle(h);
}

// Closes a handle when its owner goes out of scope, also when a failed ASSERT leaves the test
// early.
struct HandleCloser {
    void operator()(void* h) const { CloseHandle(h); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

} // namespace

// Writes archive.zip and manifest.txt (entry, source file, expected time stamp per line, in
// archive order); kits_zip_check tests the archive with unzip and compares every entry with
// its source.
TEST(ZipWriterTest, WritesArchiveForTheExternalCheck) {
    // In the folder that kits_zip_check reads afterwards, or in a temporary one.
    const std::unique_ptr<TestFolder> dir = FolderForLaterCheck(L"VB_ZIP_CHECK_DIR");
    const CString src = dir->Folder(L"src");
    std::string manifest;
    // Adds one manifest line, and is called only after an add that should succeed. "-" stands
    // where the test sets no time stamp itself. The calls must follow the order of the adds, as
    // the manifest is in archive order.
    auto expect = [&](const CString& entry, const CString& source, const char* stamp) {
        manifest += entry.ToUtf8() + "\tsrc/" + source.ToUtf8() + "\t" + stamp + "\n";
    };

    WriteFileBytes(src + L"empty.bin", "");
    // Half random bytes and half repeated text, so one entry holds data that can't shrink and data
    // that shrinks well.
    std::string big = RandomBytes(2500000, 12345);
    for (int i = 0; big.size() < 5000000; ++i)
        big += "line " + std::to_string(i % 1000) + " of compressible text\r\n";
    WriteFileBytes(src + L"big.bin", big);
    // The "e" is written as \x0065 because a plain one would be read as another digit of the hex
    // escape before it.
    const CString unicodeName =
        L"Zo\x00EB Gr\x00FC\x00DF\x0065 \x20AC \x65E5\x672C \xD83D\xDE00.cfg";
    WriteFileBytes(src + unicodeName, "[main]\r\nkey=value\r\n");
    // Zip time stamps count in steps of two seconds, so 13:45:31 is expected back as 13:45:30.
    SetLastWriteLocal(src + unicodeName, 2021, 6, 15, 13, 45, 31);
    WriteFileBytes(src + L"inner.txt", "inside a folder");
    // The sizes lie on both sides of 4 GB. The second has 1 in its low 32 bits, so a check of that
    // half alone would take it for a tiny file.
    MakeFileOfSize(src + L"4g-1.bin", 0xFFFFFFFFull);
    MakeFileOfSize(src + L"4g+1.bin", 0x100000001ull);

    // A database another handle holds open for writing, as SQLite does.
    UniqueHandle held(CreateFileW(src + L"held.db", GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, 0,
                                  nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    std::string heldBytes = RandomBytes(300000, 777) + std::string(300000, 'z');
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(held.get(), heldBytes.data(), static_cast<DWORD>(heldBytes.size()),
                          &written, nullptr));

    // The archive replaces whatever file was there.
    const CString archive = dir->File(L"archive.zip");
    // Old content that must be gone completely once CreateZip has opened the path.
    WriteFileBytes(archive, RandomBytes(10000, 5));
    HZIP zip = CreateZip(archive);
    ASSERT_NE(zip, nullptr);

    EXPECT_EQ(ZipAddFile(zip, L"empty.bin", src + L"empty.bin"), ZR_OK);
    expect(L"empty.bin", L"empty.bin", "-");
    EXPECT_EQ(ZipAddFile(zip, L"big.bin", src + L"big.bin"), ZR_OK);
    expect(L"big.bin", L"big.bin", "-");
    EXPECT_EQ(ZipAddFile(zip, L"missing.db", src + L"missing.db"), ZR_NOFILE);
    EXPECT_EQ(ZipAddFile(zip, L"4g-1.bin", src + L"4g-1.bin"), ZR_TOOLARGE);
    EXPECT_EQ(ZipAddFile(zip, L"4g+1.bin", src + L"4g+1.bin"), ZR_TOOLARGE);
    EXPECT_EQ(ZipAddFile(zip, unicodeName, src + unicodeName), ZR_OK);
    expect(unicodeName, unicodeName, "20210615.134530");
    // The other handle is still open for writing, so this add can work only if the source is
    // opened with write sharing allowed.
    EXPECT_EQ(ZipAddFile(zip, L"held.db", src + L"held.db"), ZR_OK);
    expect(L"held.db", L"held.db", "-");
    // The entry is given with a backslash but stored with a forward slash, the separator that the
    // zip format demands.
    EXPECT_EQ(ZipAddFile(zip, L"folder\\inner.txt", src + L"inner.txt"), ZR_OK);
    expect(L"folder/inner.txt", L"inner.txt", "-");
    EXPECT_EQ(CloseZip(zip), ZR_OK);

    // The huge files have done their work and would otherwise stay in a folder kept for the later
    // check.
    DeleteFileW(src + L"4g-1.bin");
    DeleteFileW(src + L"4g+1.bin");
    WriteFileBytes(dir->File(L"manifest.txt"), manifest);

    // Compressed: of 5.6 MB in the entries, 2.8 MB are random bytes; the rest nearly vanishes.
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(archive, GetFileExInfoStandard, &data));
    EXPECT_LT(data.nFileSizeLow, 3300000u);
}

TEST(ZipWriterTest, ArchiveWithoutEntries) {
    TestFolder dir;
    HZIP zip = CreateZip(dir.File(L"empty.zip"));
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(CloseZip(zip), ZR_OK);
    // An archive without entries is just the 22-byte end record: a four-byte signature and 18 zero
    // bytes for the counts, sizes, offset and comment length.
    EXPECT_EQ(ReadFileBytes(dir.File(L"empty.zip")),
              std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST(ZipWriterTest, Errors) {
    TestFolder dir;
    EXPECT_EQ(CreateZip(dir.File(L"no such folder\\a.zip")), nullptr);
    EXPECT_EQ(CreateZip(L""), nullptr);
    EXPECT_EQ(ZipAddFile(nullptr, L"a", dir.File(L"a")), ZR_ARGS);
    EXPECT_EQ(CloseZip(nullptr), ZR_ARGS);

    WriteFileBytes(dir.File(L"a.txt"), "a");
    HZIP zip = CreateZip(dir.File(L"a.zip"));
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(ZipAddFile(zip, L"", dir.File(L"a.txt")), ZR_ARGS);
    EXPECT_EQ(ZipAddFile(zip, L"a.txt", L""), ZR_ARGS);
    // A high surrogate without its partner is no valid character and can't be turned into UTF-8,
    // so the name itself is refused.
    EXPECT_EQ(ZipAddFile(zip, L"bad\xD800name", dir.File(L"a.txt")), ZR_NAME);
    EXPECT_EQ(ZipAddFile(zip, L"folder", dir.Path()), ZR_NOFILE);
    EXPECT_EQ(CloseZip(zip), ZR_OK);
}

TEST(ZipWriterTest, MessagesFitTheBuffer) {
    for (ZRESULT code = ZR_OK; code <= ZR_MEMORY + 1; ++code) {
        wchar_t text[512];
        // Filled with "#" so that a missing terminator is noticed: wcsnlen would then run to 512
        // or give a length that includes filler.
        wmemset(text, L'#', 512);
        FormatZipMessage(code, text, 512);
        size_t length = wcsnlen(text, 512);
        EXPECT_GT(length, 0u) << code;
        EXPECT_LT(length, 512u) << code;
    }
    wchar_t small[8];
    FormatZipMessage(ZR_NOFILE, small, 8);
    // A message that is too long is cut to fit: seven characters and the terminating null in a
    // buffer of eight. With room for one character, only the null is written.
    EXPECT_EQ(wcslen(small), 7u);
    wchar_t one[1] = {L'#'};
    FormatZipMessage(ZR_NOFILE, one, 1);
    EXPECT_EQ(one[0], L'\0');
    wchar_t text[512];
    FormatZipMessage(ZR_NOFILE, text, 512);
    wchar_t other[512];
    FormatZipMessage(ZR_WRITE, other, 512);
    EXPECT_STRNE(text, other);
}

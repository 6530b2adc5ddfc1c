/*
 * Reads raw bytes through CTextFileRead and compares the lines, and writes lines through
 * CTextFileWrite and compares the exact bytes. The reader must give the same lines whatever its
 * buffer size, so the same file is read again with buffers down to one byte. The writer's output
 * is looked at on disk once the writer is closed or destroyed, and also read back through the
 * reader. All files live in a TestFolder made by each test.
 */
#include "kits/textfile.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::wstring>;

// Writes each 16-bit unit as two bytes. A surrogate pair is simply two units in a row and needs no
// special care. No byte-order mark is added; callers put it in front.
std::string Utf16Bytes(const std::wstring& text, bool bigEndian) {
    std::string out;
    for (wchar_t c : text) {
        char lo = static_cast<char>(c & 0xFF);
        char hi = static_cast<char>((c >> 8) & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

std::string Utf8Bytes(const std::wstring& text) {
    return CString(text).ToUtf8();
}

// Reads a file to its end and returns its lines, with the encoding if the caller asks for it. The
// encoding is fetched before the first ReadLine, so it must be known as soon as the file is open.
Lines ReadAll(const CString& path, size_t bufferSize, CTextFileRead::Encoding* encoding = nullptr) {
    CTextFileRead file(path, bufferSize);
    EXPECT_TRUE(file.IsOpen());
    if (encoding)
        *encoding = file.GetEncoding();
    Lines lines;
    CString line;
    while (file.ReadLine(line))
        lines.push_back(line.str());
    EXPECT_FALSE(file.ReadLine(line)) << "the end stays the end";
    return lines;
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    CTextFileRead::Encoding encoding;
    Lines lines;
};

// Text in the system's ANSI code page.
std::wstring AnsiText(const std::string& bytes) {
    // One wide character per byte is enough room for the result, which is then cut to the number
    // converted, or to nothing if the conversion fails. Using the system's own conversion keeps
    // the expected text right under different code pages.
    std::wstring text(bytes.size(), L'\0');
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0],
                                static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

// The buffer sizes split byte-order marks, characters and CR LF pairs at every place.
const size_t kBufferSizes[] = {1 << 20, 1, 2, 3, 5, 7};

} // namespace

// The byte-order mark alone decides the encoding: without one, even valid UTF-8 is read as ANSI.
// CR LF, CR and LF each end one line, while LF CR ends two. A line end at the end of the file
// opens no further line, so a file holding only CR LF has one empty line and an empty file has
// none.
TEST(TextFileReadTest, EncodingsAndLineEnds) {
    const std::wstring unicode = L"Zo\x00EB \x20AC \xD834\xDD1E \x0416";
    const EncodingCase cases[] = {
        {"UTF-16 LE with BOM, CR LF",
         "\xFF\xFE" + Utf16Bytes(L"a\r\n" + unicode + L"\r\n", false),
         CTextFileRead::Utf16Le,
         {L"a", unicode}},
        {"UTF-16 BE with BOM, LF",
         "\xFE\xFF" + Utf16Bytes(L"first\n" + unicode + L"\nlast", true),
         CTextFileRead::Utf16Be,
         {L"first", unicode, L"last"}},
        {"UTF-8 with BOM, CR",
         "\xEF\xBB\xBF" + Utf8Bytes(L"eins\r" + unicode + L"\r"),
         CTextFileRead::Utf8,
         {L"eins", unicode}},
        {"ANSI without BOM, CR LF, last line without end",
         "caf\xE9 \x80\r\nplain",
         CTextFileRead::Ansi,
         {AnsiText("caf\xE9 \x80"), L"plain"}},
        {"UTF-8 without BOM is ANSI text",
         "x\xC3\xA4\n",
         CTextFileRead::Ansi,
         {AnsiText("x\xC3\xA4")}},
        {"start of a UTF-8 BOM is ANSI text",
         "\xEF\xBB",
         CTextFileRead::Ansi,
         {AnsiText("\xEF\xBB")}},
        {"mixed ends and empty lines",
         "\xEF\xBB\xBF"
         "a\r\n\r\nb\n\nc\r\rd\n\re",
         CTextFileRead::Utf8,
         {L"a", L"", L"b", L"", L"c", L"", L"d", L"", L"e"}},
        {"UTF-16 LE, mixed ends",
         "\xFF\xFE" + Utf16Bytes(L"a\r\rb\n\r\n", false),
         CTextFileRead::Utf16Le,
         {L"a", L"", L"b", L""}},
        {"only a line end", "\r\n", CTextFileRead::Ansi, {L""}},
        {"empty file", "", CTextFileRead::Ansi, {}},
        {"UTF-8 BOM only", "\xEF\xBB\xBF", CTextFileRead::Utf8, {}},
        {"UTF-16 BE BOM only", "\xFE\xFF", CTextFileRead::Utf16Be, {}},
        {"UTF-16 LE with a lone last byte",
         "\xFF\xFE" + Utf16Bytes(L"ab\n", false) + "c",
         CTextFileRead::Utf16Le,
         {L"ab", L"\xFFFD"}},
    };
    TestFolder dir;
    for (const EncodingCase& c : cases) {
        CString path = dir.File(L"case.txt");
        // Written once for each case and read again for each buffer size, so a difference between
        // sizes can only come from the reader.
        WriteFileBytes(path, c.bytes);
        for (size_t size : kBufferSizes) {
            SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(size));
            CTextFileRead::Encoding encoding;
            EXPECT_EQ(ReadAll(path, size, &encoding), c.lines);
            EXPECT_EQ(encoding, c.encoding);
        }
    }
}

TEST(TextFileReadTest, CharactersSplitAcrossBuffers) {
    // Lines of 1-, 2-, 3- and 4-byte UTF-8 characters with every kind of line end, so that each
    // buffer size below cuts characters, surrogate pairs and CR LF pairs at different places.
    std::wstring text;
    Lines expected;
    const wchar_t* ends[] = {L"\r\n", L"\n", L"\r"};
    const wchar_t* chars[] = {L"a", L"\x00E9", L"\x20AC", L"\xD83D\xDE00"};
    for (int i = 0; i < 60; ++i) {
        std::wstring line;
        // Lengths run from 0 to 6 while the ends repeat every 3 lines, so within 21 lines each
        // length meets each kind of end.
        for (int j = 0; j < i % 7; ++j)
            line += chars[(i + j) % 4];
        expected.push_back(line);
        text += line + ends[i % 3];
    }
    TestFolder dir;
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"UTF-8", "\xEF\xBB\xBF" + Utf8Bytes(text)},
        {"UTF-16 LE", "\xFF\xFE" + Utf16Bytes(text, false)},
        {"UTF-16 BE", "\xFE\xFF" + Utf16Bytes(text, true)},
    };
    for (const auto& f : files) {
        WriteFileBytes(dir.File(L"split.txt"), f.bytes);
        // Even the smallest buffer, one byte, can't hold a whole UTF-16 unit, so the reader has to
        // carry partial characters from one filling to the next.
        for (size_t size = 1; size <= 13; ++size) {
            SCOPED_TRACE(std::string(f.name) + ", buffer " + std::to_string(size));
            EXPECT_EQ(ReadAll(dir.File(L"split.txt"), size), expected);
        }
    }
}

TEST(TextFileReadTest, AnsiIsTheSystemCodePage) {
    // The expected text is spelled out for code page 1252, where 0x80 is the euro sign and the
    // bytes C3 A4 are two characters rather than one UTF-8 letter.
    if (GetACP() != 1252)
        GTEST_SKIP() << "expects the Western European code page";
    TestFolder dir;
    WriteFileBytes(dir.File(L"ansi.txt"), "caf\xE9 \x80\xC3\xA4");
    EXPECT_EQ(ReadAll(dir.File(L"ansi.txt"), 1 << 20), Lines{L"caf\x00E9 \x20AC\x00C3\x00A4"});
}

// A file that didn't open behaves like one at its end, so a read loop simply ends at once.
TEST(TextFileReadTest, MissingFile) {
    TestFolder dir;
    CTextFileRead file(dir.File(L"missing.txt"));
    EXPECT_FALSE(file.IsOpen());
    CString line;
    EXPECT_FALSE(file.ReadLine(line));
}

TEST(TextFileWriteTest, WritesUtf8WithBomAndCrLf) {
    TestFolder dir;
    CString path = dir.File(L"out.txt");
    CTextFileWrite file(path);
    ASSERT_TRUE(file.IsOpen());
    file.Write(L"Zo\x00EB");
    file.WriteEndl();
    file.Write(L"\x20AC\xD834\xDD1E");
    file.WriteEndl();
    // An empty Write leaves no trace, and Write adds no line end, so the next two calls together
    // make the single line "tail".
    file.Write(L"");
    file.Write(L"ta");
    file.Write(CString(L"il"));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBF"
                                   "Zo\xC3\xAB\r\n"
                                   "\xE2\x82\xAC\xF0\x9D\x84\x9E\r\n"
                                   "tail");
    CTextFileRead::Encoding encoding;
    EXPECT_EQ(ReadAll(path, 1 << 20, &encoding),
              (Lines{L"Zo\x00EB", L"\x20AC\xD834\xDD1E", L"tail"}));
    EXPECT_EQ(encoding, CTextFileRead::Utf8);
}

TEST(TextFileWriteTest, DestructionEndsTheFileAndReplacesAnOldOne) {
    TestFolder dir;
    CString path = dir.File(L"out.txt");
    // Far longer than the new content: without truncation the old bytes would still follow it.
    WriteFileBytes(path, std::string(100000, 'o'));
    {
        CTextFileWrite file(path);
        file.Write(L"new");
        file.WriteEndl();
    }
    // Read only after the block has ended, since here the destructor, not Close, has to bring the
    // text to disk.
    EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBFnew\r\n");
}

TEST(TextFileWriteTest, UnwritablePath) {
    TestFolder dir;
    CTextFileWrite file(dir.File(L"no such folder\\out.txt"));
    EXPECT_FALSE(file.IsOpen());
    // Writing to a file that didn't open does nothing. The failure is still reported by Close, so
    // a caller may check just once at the end.
    file.Write(L"text");
    file.WriteEndl();
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(PathExists(dir.File(L"no such folder")));
}

// Many MB through the writer's and the reader's buffers; every line must come back.
TEST(TextFileTest, LargeFileRoundTrip) {
    TestFolder dir;
    CString path = dir.File(L"large.txt");
    const int count = 200000;
    // Counts the bytes expected on disk, starting with the three of the byte-order mark. Each line
    // adds its UTF-8 length and two for CR LF.
    size_t size = 3;
    {
        CTextFileWrite file(path);
        for (int i = 0; i < count; ++i) {
            CString line;
            line.Format(L"%d: \x00E4\x20AC text of some length to fill the file %d", i, i * 7);
            file.Write(line);
            file.WriteEndl();
            size += line.ToUtf8().size() + 2;
        }
    }
    // Makes sure the file is larger than 8 MB (8388608 bytes). The fixed text and the line end
    // alone take 47 bytes a line, or 9.4 million for 200000 lines.
    ASSERT_GT(size, 8u << 20);
    EXPECT_EQ(ReadFileBytes(path).size(), size);
    CTextFileRead file(path);
    CString line;
    int i = 0;
    for (; file.ReadLine(line); ++i) {
        CString expected;
        expected.Format(L"%d: \x00E4\x20AC text of some length to fill the file %d", i, i * 7);
        // Stops at the first wrong line, as one lost line would make all later ones differ as
        // well.
        if (line != expected) {
            ADD_FAILURE() << "line " << i << ": " << line.ToUtf8();
            break;
        }
    }
    // Catches missing lines at the end and surplus ones, which the comparison in the loop can't
    // tell.
    EXPECT_EQ(i, count);
}

// The text export of table common: the exact bytes of the file for small trees, RTF strings
// as plain text, failures, and the export of what the text import read.
#include "copy_fixture.h"
#include "kits/textfile.h"
#include "store/schema.h"
#include "store/text_export.h"
#include "store/text_import.h"
#include "tree_fixture.h"

#include <string>
#include <vector>

namespace {

const char kBom[] = "\xEF\xBB\xBF";
const wchar_t kDumpError[] = L"Verbantine: Can't create dump tree tree.\n Error # 1  - ";

// An RTF string whose plain text is "Hello Wonderful Österreich" (the Ö as a Unicode escape).
const wchar_t kRtf[] = L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs20 "
                       L"Hello {\\b Wonderful} \\u214?sterreich\\par}";

class TextExportTest : public TreeTest {
protected:
    TextExportTest() : m_db(OpenDb(L"export.db")), m_path(m_folder.File(L"export.txt")) {
        CreateTables(*m_db);
    }

    // Exports the rows below pid; the file's bytes after the byte-order mark, which must be
    // there.
    std::string Export(int pid, int* count) {
        CTextFileWrite file(m_path);
        EXPECT_TRUE(file.IsOpen());
        *count = DumpTree(*m_db, file, pid);
        EXPECT_TRUE(file.Close());
        const std::string bytes = ReadFileBytes(m_path);
        EXPECT_EQ(bytes.substr(0, 3), kBom);
        // substr(3) throws on a string shorter than 3 bytes; the empty result lets the test go on
        // after the failed check above.
        return bytes.size() < 3 ? std::string() : bytes.substr(3);
    }

    std::unique_ptr<CppSQLite3DB> m_db;
    CString m_path;
};

std::string Utf8(const wchar_t* text) {
    return CString(text).ToUtf8();
}

// A folder is a heading line, an empty line, its children and a closing empty line. A string is a
// line with its name, an empty line, the text and two empty lines. An empty text still takes its
// own line, so First is followed by five line ends in a row: one for the name line, one empty
// line, one for the text and two more.
TEST_F(TextExportTest, WritesTheExactLayout) {
    struct Case {
        const char* name;
        // The walk follows pos, not id or the order of insertion: in the nested case Top (id 5,
        // pos 1) comes before Outer (id 1, pos 2). Type 0 is written as a folder, 1 as RTF turned
        // into plain text and 2 as stored.
        std::vector<Row> rows;
        // Rows below this id are written, without the row itself: with 1, the heading Letters and
        // the top-level string Out are absent.
        int pid;
        const wchar_t* text; // the file after its byte-order mark
        // Folders count as well as strings. The nested case has seven rows but expects 6, because
        // nothing has the id 9 that Orphan names as its parent.
        int count;
    } cases[] = {
        {"empty tree", {}, 0, L"", 0},
        {"a folder with one string",
         {{1, 0, 1, 0, L"Letters"}, {2, 1, 1, 2, L"Hello", L"World"}},
         0,
         L"----------  Letters  -----------\r\n"
         L"\r\n"
         L" * Hello:\r\n"
         L"\r\n"
         L"World\r\n"
         L"\r\n"
         L"\r\n"
         L"\r\n",
         2},
        {"nested folders in position order, texts as stored",
         {{1, 0, 2, 0, L"Outer"},
          {2, 1, 2, 0, L"Inner \u00c4"},
          {3, 2, 1, 2, L"Deep", L"two\r\nlines"},
          {4, 1, 1, 2, L"First", L""},
          {5, 0, 1, 2, L"Top", L"Gr\u00fc\u00dfe"},
          {6, 0, 3, 0, L"Empty"},
          {7, 9, 1, 2, L"Orphan", L"never written"}},
         0,
         L" * Top:\r\n\r\nGr\u00fc\u00dfe\r\n\r\n\r\n"
         L"----------  Outer  -----------\r\n\r\n"
         L" * First:\r\n\r\n\r\n\r\n\r\n"
         L"----------  Inner \u00c4  -----------\r\n\r\n"
         L" * Deep:\r\n\r\ntwo\r\nlines\r\n\r\n\r\n"
         L"\r\n"
         L"\r\n"
         L"----------  Empty  -----------\r\n\r\n"
         L"\r\n",
         6},
        {"below one folder",
         {{1, 0, 1, 0, L"Letters"}, {2, 1, 1, 2, L"Hello", L"World"}, {3, 0, 2, 2, L"Out"}},
         1,
         L" * Hello:\r\n\r\nWorld\r\n\r\n\r\n",
         1},
        {"an RTF string as plain text",
         {{1, 0, 1, 1, L"Rich", kRtf}},
         0,
         L" * Rich:\r\n\r\nHello Wonderful \u00d6sterreich\r\n\r\n\r\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases reuse the ids from 1 on, which the primary key would refuse if the former rows
        // stayed.
        m_db->ExecuteCommand(L"DELETE FROM common");
        for (const Row& row : c.rows)
            InsertRows(*m_db, L"common", {row});
        int count = -1;
        EXPECT_EQ(Export(c.pid, &count), Utf8(c.text));
        EXPECT_EQ(count, c.count);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(TextExportTest, AFailureIsShownAndTheRowsOfTheLevelsAboveAreStillWritten) {
    // Table common as a view whose data column cannot be computed for the rows of folder 2.
    InsertRows(*m_db, L"common",
               {{1, 0, 1, 0, L"Outer"},
                {2, 1, 1, 0, L"Broken"},
                {3, 2, 1, 2, L"Lost", L"lost"},
                {4, 1, 2, 2, L"After", L"kept"},
                {5, 0, 2, 2, L"Top", L"kept too"}});
    // Renaming frees the name common for the view, which supplies six columns, so the export has
    // to get by with these.
    m_db->ExecuteCommand(L"ALTER TABLE common RENAME TO stored");
    // For Lost, id 3, the sum is 2 - 3 - 9223372036854775807 = -9223372036854775808. It still fits
    // 64 bits, but its absolute value does not, so abs raises the integer overflow error; rows
    // with another pid take the ELSE branch and read normally.
    m_db->ExecuteCommand(L"CREATE VIEW common AS SELECT id, pid, pos, type, name, CASE WHEN "
                         L"pid = 2 THEN abs(2 - id - 9223372036854775807) ELSE data END AS data "
                         L"FROM stored");
    int count = -1;
    // Broken keeps its heading and closing empty line because the error arises while its children
    // are read. The count of 4 is Outer, Broken, After and Top, without Lost.
    EXPECT_EQ(Export(0, &count), Utf8(L"----------  Outer  -----------\r\n\r\n"
                                      L"----------  Broken  -----------\r\n\r\n"
                                      L"\r\n"
                                      L" * After:\r\n\r\nkept\r\n\r\n\r\n"
                                      L"\r\n"
                                      L" * Top:\r\n\r\nkept too\r\n\r\n\r\n"));
    EXPECT_EQ(count, 4);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, CString(kDumpError) + L"SQLITE_ERROR[1]: integer overflow");
    EXPECT_EQ(m_boxes.Boxes()[0].type, static_cast<UINT>(MB_ICONERROR));

    // Without the table nothing is written but the byte-order mark.
    m_db->ExecuteCommand(L"DROP VIEW common");
    // Now the query for the top level fails, so no row is written. The recorder still holds the
    // first box, which puts the new one at index 1.
    EXPECT_EQ(Export(0, &count), "");
    EXPECT_EQ(count, 0);
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[1].text,
              CString(kDumpError) + L"SQLITE_ERROR[1]: no such table: common");
}

TEST_F(TextExportTest, ExportsWhatTheImportRead) {
    // The import format: keyword headers with levels, names, texts up to the next header.
    const CString dbPath = m_folder.File(L"Round.db");
    WriteFileBytes(m_folder.File(L"Round.txt"), kBom + Utf8(L"VNTreeItem VNFolder 1\r\n"
                                                            L"Letters\r\n"
                                                            L"VNTreeItem 2\r\n"
                                                            L"Opening\r\n"
                                                            L"Dear Sir,\r\n"
                                                            L"it's \"quoted\"\r\n"
                                                            L"Yours\r\n"
                                                            L"VNTreeItem VNFolder 2\r\n"
                                                            L"Drafts\r\n"
                                                            L"VNTreeItem 3\r\n"
                                                            L"Empty draft\r\n"
                                                            L"VNTreeItem 1\r\n"
                                                            L"Gr\u00fc\u00dfe\r\n"
                                                            L"Viele Gr\u00fc\u00dfe\r\n"));
    // Replaces the fixture's connection to export.db; the new database needs its own tables before
    // the import inserts rows.
    m_db = std::make_unique<CppSQLite3DB>();
    m_db->Open(dbPath);
    CreateTables(*m_db);
    ImportTxt(dbPath, *m_db);

    int count = -1;
    // Levels become nesting: Opening and the folder Drafts, both level 2, land in Letters, Empty
    // draft in Drafts, and the last header, level 1, returns to the top. Two folders and three
    // strings make 5.
    EXPECT_EQ(Export(0, &count), Utf8(L"----------  Letters  -----------\r\n\r\n"
                                      L" * Opening:\r\n\r\n"
                                      L"Dear Sir,\r\nit's \"quoted\"\r\nYours\r\n\r\n\r\n"
                                      L"----------  Drafts  -----------\r\n\r\n"
                                      L" * Empty draft:\r\n\r\n\r\n\r\n\r\n"
                                      L"\r\n"
                                      L"\r\n"
                                      L" * Gr\u00fc\u00dfe:\r\n\r\nViele Gr\u00fc\u00dfe\r\n\r\n"
                                      L"\r\n"));
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

} // namespace

/*
 * Checks how item texts lying beside a SQLite database are read into its table common, by
 * comparing rows, message boxes and in places the file's bytes with what is expected. The
 * fixture's Reset builds Data.db with one known row, and a text belongs to a database by having
 * the same name with the ending txt. Import runs ImportTxt on a connection that is already open,
 * while the later tests hand ConvertTxtIfNew and ConvertTxtForSwitch a path. A loop over cases has
 * to call Reset before each import, or rows of the case before would still be in the table.
 */
#include "store/text_import.h"

#include "copy_fixture.h"
#include "store/cppsqlite3.h"
#include "store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const char kDataFileError[] = "Error in the data file!";
// Must match the INSERT in Reset. The twelve columns are joined by bars, so the two empty texts at
// the end show as the closing "||".
const std::string kExisting = "1|0|1|2|Existing|old|0|0|0|0||";

enum class Encoding { Ansi, Utf8Bom, Utf16Le, Utf16Be };

// Gives the bytes of a text file in one encoding. The three Unicode forms start with a byte-order
// mark; the ANSI form has none, so nothing in the file announces it.
std::string Encode(const CString& text, Encoding encoding) {
    std::string bytes;
    switch (encoding) {
    case Encoding::Ansi: {
        // The call without a buffer returns the size needed. Because the length is passed
        // explicitly, no terminating null is counted or written.
        const int n =
            WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
        bytes.resize(static_cast<size_t>(n));
        WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), &bytes[0], n, nullptr, nullptr);
        return bytes;
    }
    case Encoding::Utf8Bom:
        return "\xEF\xBB\xBF" + text.ToUtf8();
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        bytes = encoding == Encoding::Utf16Le ? "\xFF\xFE" : "\xFE\xFF";
        // Writes each UTF-16 unit as two bytes. The check mark U+2713 becomes 13 27 in
        // little-endian order and 27 13 in big-endian order.
        for (wchar_t c : text.str()) {
            const char lo = static_cast<char>(c & 0xFF);
            const char hi = static_cast<char>((c >> 8) & 0xFF);
            if (encoding == Encoding::Utf16Le) {
                bytes += lo;
                bytes += hi;
            } else {
                bytes += hi;
                bytes += lo;
            }
        }
        return bytes;
    }
    return bytes;
}

// Whether the text survives the trip through the ANSI code page.
bool FitsAnsi(const CString& text) {
    // Windows sets this flag when a character has no counterpart in the code page and the default
    // character takes its place.
    BOOL lost = FALSE;
    WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), nullptr, 0, nullptr, &lost);
    return !lost;
}

// A database Data.db whose table common holds one row, and the text file Data.txt beside it.
class TextImportTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }

    // Starts over with one row of id 1, so the first imported row gets id 2 in every case.
    // Connections to the file must be closed before this, as Windows does not delete a database
    // that SQLite holds open.
    void Reset() {
        DeleteFileW(m_dbPath);
        MakeDatabase(m_dbPath,
                     {L"INSERT INTO common VALUES(1,0,1,2,'Existing','old',0,0,0,0,'','')"});
    }

    // Imports the text on the database's own connection and checks that no transaction is
    // left open on it.
    void Import(const std::string* bytes) {
        // The text of an earlier import goes first, so that a null argument really means that no
        // text file exists.
        DeleteFileW(m_txtPath);
        if (bytes)
            WriteFileBytes(m_txtPath, *bytes);
        CppSQLite3DB db;
        db.Open(m_dbPath);
        // The path is the database's, not the text's; the import finds Data.txt from it.
        ImportTxt(m_dbPath, db);
        // SQLite refuses to begin a transaction inside another one, so this throws if the import
        // left one open. The rollback then ends the probe without a change.
        db.ExecuteCommand(L"begin transaction;");
        db.ExecuteCommand(L"rollback transaction;");
        db.Close();
    }

    // Has to stay before the two paths: members are initialised in the order of declaration, and
    // both paths are made by this folder.
    TestFolder m_folder;
    CString m_dbPath = m_folder.File(L"Data.db");
    CString m_txtPath = m_folder.File(L"Data.txt");
};

TEST_F(TextImportTest, EdgeCasesOfTheFormat) {
    struct Case {
        const char* what;
        const char* text;
        // Rows expected after the existing one, beginning with id, parent id, position and type (0
        // for a folder, 2 for a string). Positions count from 1 for the imported items, whatever
        // position the existing row has, and the line ends inside a text come out as CR LF even
        // when the file has LF.
        std::vector<std::string> added;
        // Not tied to the rows: level 11 gives the message and no row, while a header in place of
        // a folder name gives the same message and keeps the item read before it.
        std::vector<std::string> messages;
    } cases[] = {
        {"three lines, CR LF",
         "VNTreeItem 1\r\nThree\r\none\r\ntwo\r\nthree\r\n",
         {"2|0|1|2|Three|one\r\ntwo\r\nthree|0|0|0|0||"},
         {}},
        {"three lines, LF and no line end at the end",
         "VNTreeItem 1\nThree\none\ntwo\nthree",
         {"2|0|1|2|Three|one\r\ntwo\r\nthree|0|0|0|0||"},
         {}},
        {"folders, levels and positions",
         "lines before the first header are skipped\r\n"
         "VNTreeItem VNFolder 1\r\nFolder A\r\nskipped after a folder name\r\n"
         "VNTreeItem 2\r\nIn A\r\ntext a\r\n"
         "VNTreeItem VNFolder 1\r\nFolder B\r\n"
         "VNTreeItem 2\r\nIn B\r\ntext b\r\n"
         "VNTreeItem 1\r\nEmpty\r\n",
         {"2|0|1|0|Folder A||0|0|0|0||", "3|2|1|2|In A|text a|0|0|0|0||",
          "4|0|2|0|Folder B||0|0|0|0||",
          // The counter of a level runs on across folders.
          "5|4|2|2|In B|text b|0|0|0|0||", "6|0|3|2|Empty||0|0|0|0||"},
         {}},
        {"level 11 rolls back the whole file",
         "VNTreeItem VNFolder 1\r\nF\r\nVNTreeItem 2\r\nA\r\na\r\nVNTreeItem 11\r\nB\r\nb\r\n",
         {},
         {kDataFileError}},
        {"a header without level",
         "VNTreeItem 1\r\nA\r\na\r\nVNTreeItem\r\nB\r\n",
         {},
         {kDataFileError}},
        {"the file ends right after a header",
         "VNTreeItem 1\r\nA\r\na\r\nVNTreeItem 1",
         {"2|0|1|2|A|a|0|0|0|0||"},
         {}},
        {"the file ends right after a folder header",
         "VNTreeItem 1\r\nA\r\na\r\nVNTreeItem VNFolder 1\r\n",
         {"2|0|1|2|A|a|0|0|0|0||"},
         {}},
        {"a header where a folder name belongs",
         "VNTreeItem 1\r\nA\r\na\r\nVNTreeItem VNFolder 1\r\nVNTreeItem 1\r\nB\r\nb\r\n",
         {"2|0|1|2|A|a|0|0|0|0||"},
         {kDataFileError}},
        {"single quotes",
         "VNTreeItem VNFolder 1\r\nIt's 'here'\r\nVNTreeItem 2\r\nO'Neil\r\n'a' ''b''\r\n",
         {"2|0|1|0|It's 'here'||0|0|0|0||", "3|2|1|2|O'Neil|'a' ''b''|0|0|0|0||"},
         {}},
        {"an empty file", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        ScriptedBoxes boxes;
        const std::string bytes = c.text;
        Import(&bytes);
        // The existing row leads every expectation, so an import that is rolled back must not take
        // it along.
        std::vector<std::string> expected = {kExisting};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(TableRows(m_dbPath, L"common"), expected);
        EXPECT_EQ(boxes.Texts(), c.messages);
        for (const ShownBox& box : boxes.Boxes())
            EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
    }
}

TEST_F(TextImportTest, ReadsEveryEncoding) {
    // Mixes umlauts, a symbol and Japanese characters, and leaves the last line without a line
    // end. Its second item has two lines of text, which must stay joined by CR LF.
    const CString unicode = L"VNTreeItem VNFolder 1\r\nGr\u00fc\u00dfe\r\nVNTreeItem 2\r\n"
                            L"\u00c4pfel \u2713\r\n\u65e5\u672c\r\nzwei";
    // Name and text of each imported row, closed by a semicolon. A folder has no text, hence the
    // bar directly before its semicolon.
    const CString unicodeRows = L"Gr\u00fc\u00dfe|;\u00c4pfel \u2713|\u65e5\u672c\r\nzwei;";
    // ANSI: what the system's code page can hold.
    CString ansi =
        L"VNTreeItem VNFolder 1\r\nGr\u00fc\u00dfe\r\nVNTreeItem 2\r\n\u00c4pfel\r\nzwei";
    CString ansiRows = L"Gr\u00fc\u00dfe|;\u00c4pfel|zwei;";
    // On a system whose code page lacks the umlauts the case falls back to plain ASCII, since the
    // file could not hold the expected names there.
    if (!FitsAnsi(ansi)) {
        ansi = L"VNTreeItem VNFolder 1\r\nF\r\nVNTreeItem 2\r\nA\r\nzwei";
        ansiRows = L"F|;A|zwei;";
    }
    struct Case {
        const char* what;
        Encoding encoding;
        CString text;
        CString rows;
    } cases[] = {
        {"UTF-16 LE", Encoding::Utf16Le, unicode, unicodeRows},
        {"UTF-16 BE", Encoding::Utf16Be, unicode, unicodeRows},
        {"UTF-8 with byte-order mark", Encoding::Utf8Bom, unicode, unicodeRows},
        {"ANSI", Encoding::Ansi, ansi, ansiRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        const std::string bytes = Encode(c.text, c.encoding);
        Import(&bytes);
        CppSQLite3DB db;
        db.Open(m_dbPath);
        // Leaves out the existing row, which has id 1.
        CppSQLite3Query rows = db.ExecuteQuery(L"SELECT name, data FROM common WHERE id>1");
        CString got;
        while (!rows.IsEof()) {
            got += CString(rows.GetText(0)) + L"|" + rows.GetText(1) + L";";
            rows.MoveNext();
        }
        // The statement is finished before its connection closes, which in turn frees the file for
        // the next Reset.
        rows.FinalizeStatement();
        db.Close();
        EXPECT_EQ(got, c.rows);
    }
}

TEST_F(TextImportTest, MissingTextFileImportsNothing) {
    ScriptedBoxes boxes;
    Import(nullptr);
    EXPECT_THAT(TableRows(m_dbPath, L"common"), ElementsAre(kExisting));
    EXPECT_THAT(boxes.Texts(), IsEmpty());
}

TEST_F(TextImportTest, ConvertsOnlyADatabaseWithoutTables) {
    // Both databases get a text beside them, but Data.db already has its tables, so item B must
    // not appear in it. The new file's ids start at 1 because nothing was in it.
    const CString fresh = m_folder.File(L"Fresh.db");
    WriteFileBytes(m_folder.File(L"Fresh.txt"), "VNTreeItem 1\r\nA\r\na\r\n");
    WriteFileBytes(m_txtPath, "VNTreeItem 1\r\nB\r\nb\r\n");
    ScriptedBoxes boxes;

    ConvertTxtIfNew(fresh);
    ConvertTxtIfNew(m_dbPath);

    EXPECT_THAT(TableNames(fresh), ElementsAre("common", "dictionary"));
    EXPECT_THAT(TableRows(fresh, L"common"), ElementsAre("1|0|1|2|A|a|0|0|0|0||"));
    EXPECT_THAT(TableRows(m_dbPath, L"common"), ElementsAre(kExisting));
    EXPECT_THAT(boxes.Texts(), IsEmpty());
    // The conversion's connection is closed again.
    EXPECT_TRUE(DeleteFileW(fresh));

    // Without a text file the database only gets its tables.
    const CString empty = m_folder.File(L"Empty.db");
    ConvertTxtIfNew(empty);
    EXPECT_THAT(TableNames(empty), ElementsAre("common", "dictionary"));
    EXPECT_THAT(TableRows(empty, L"common"), IsEmpty());
}

TEST_F(TextImportTest, UnwritableTargetShowsTheConversionMessage) {
    // SQLite creates a missing file but not a missing folder, so this path cannot be opened.
    const CString target = m_folder.File(L"missing\\Data.db");
    ScriptedBoxes boxes;
    ConvertTxtIfNew(target);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0],
              "Can't convert database from txt to db format.\nCan't write to: " + target.ToUtf8());
    EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(PathExists(target));
}

TEST_F(TextImportTest, ConversionForASwitchPutsTheFileBackWhenItGivesNoItem) {
    const std::string importText = "VNTreeItem VNFolder 1\r\nF\r\nVNTreeItem 2\r\nS\r\ns\r\n";
    // Contains no VNTreeItem header, so the import finds no item in it. That gives NoStrings
    // without a message, unlike a faulty level, which shows one.
    const std::string exportText = "----------  F  -----------\r\n\r\n * S:\r\n\r\ns\r\n";
    const struct {
        const char* name;
        bool database;   // Data.db exists (with the row "Existing"); else Fresh.db is converted
        bool otherTable; // Data.db holds only a table of another program, with one row
        std::string text;
        TxtConversion result;
        std::vector<std::string> rows; // of table common when Ready
        std::vector<std::string> boxes;
    } cases[] = {
        {"new database from the import format",
         false,
         false,
         importText,
         TxtConversion::Ready,
         {"1|0|1|0|F||0|0|0|0||", "2|1|1|2|S|s|0|0|0|0||"},
         {}},
        {"a database with table common is used as it is",
         true,
         false,
         exportText,
         TxtConversion::Ready,
         {kExisting},
         {}},
        {"new database from the export",
         false,
         false,
         exportText,
         TxtConversion::NoStrings,
         {},
         {}},
        {"new database from an empty text", false, false, "", TxtConversion::NoStrings, {}, {}},
        {"new database from a level of 11",
         false,
         false,
         "VNTreeItem 11\r\nS\r\ns\r\n",
         TxtConversion::NoStrings,
         {},
         {kDataFileError}},
        {"a database without table common from the export",
         true,
         true,
         exportText,
         TxtConversion::NoStrings,
         {},
         {}},
        {"a database without table common from the import format",
         true,
         true,
         importText,
         TxtConversion::Ready,
         {"1|0|1|0|F||0|0|0|0||", "2|1|1|2|S|s|0|0|0|0||"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString db = c.database ? m_dbPath : m_folder.File(L"Fresh.db");
        const CString txt = c.database ? m_txtPath : m_folder.File(L"Fresh.txt");
        // Fresh.db may be left from a case that ended in Ready, and Reset removes only Data.db.
        DeleteFileW(m_folder.File(L"Fresh.db"));
        Reset();
        // Replaces the database from Reset by one that has a table, but not common.
        if (c.otherTable) {
            DeleteFileW(m_dbPath);
            ExecSql(m_dbPath,
                    {L"CREATE TABLE notes (a TEXT);", L"INSERT INTO notes VALUES('kept');"});
        }
        WriteFileBytes(txt, c.text);
        // The whole file is kept for comparison, as equal rows would not reveal tables that the
        // conversion added and left behind.
        const std::string before = c.database ? ReadFileBytes(db) : std::string();
        ScriptedBoxes boxes;
        EXPECT_EQ(c.result, ConvertTxtForSwitch(db));
        EXPECT_THAT(boxes.Texts(), testing::ElementsAreArray(c.boxes));
        if (c.result == TxtConversion::Ready) {
            EXPECT_THAT(TableRows(db, L"common"), testing::ElementsAreArray(c.rows));
        } else if (c.database) {
            EXPECT_EQ(before, ReadFileBytes(db));
        } else {
            // Nothing existed here before the conversion, so putting things back means that no
            // file remains.
            EXPECT_FALSE(PathExists(db));
        }
    }
}

TEST_F(TextImportTest, ConversionForASwitchIntoAMissingFolderFailsAndLeavesNothing) {
    const CString db = m_folder.File(L"missing\\Data.db");
    // Records what is shown; this test does not compare it.
    ScriptedBoxes boxes;
    EXPECT_EQ(TxtConversion::Failed, ConvertTxtForSwitch(db));
    EXPECT_FALSE(PathExists(db));
}

} // namespace

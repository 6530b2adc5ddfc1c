// The databases page's switch and copy buttons on real files: which files are refused, which
// replacement is asked first, and that a refused or failed switch leaves every global, the
// settings file and the database files as they were.
#include "options_fixture.h"

#include "message_boxes.h"
#include "res/options_ids.h"
#include "settings/globals.h"
#include "store/cppsqlite3.h"

#include <functional>
#include <map>
#include <string>

namespace {
// Holds a file open for reading without sharing it for writing, so that it cannot be written.
class HeldOpen {
public:
    // The file must exist already, as OPEN_EXISTING creates nothing. With FILE_SHARE_READ alone, a
    // later open that asks for write access fails while plain readers still succeed, so FilesIn
    // can still read a held file.
    explicit HeldOpen(const CString& path)
        : m_handle(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr)) {
        // A failed open is reported without ending the test, because the fatal ASSERT macros
        // cannot be used in a constructor. The destructor therefore has to cope with an invalid
        // handle.
        EXPECT_NE(m_handle, INVALID_HANDLE_VALUE) << path.ToUtf8();
    }
    ~HeldOpen() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    // One object owns the handle, so it is closed once. Tests that need several holders keep them
    // through unique_ptr.
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

private:
    HANDLE m_handle;
};

// The files of a folder (not its subfolders) with their bytes; a subfolder maps to "<folder>".
using Files = std::map<std::wstring, std::string>;
// The folder name must end in a backslash, since the pattern and the file names are simply
// appended to it. A folder that is missing gives an empty map. The map sorts by name, so comparing
// two results does not depend on the order in which the system lists files.
Files FilesIn(const CString& folder) {
    Files files;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(folder + L"*", &data);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        // Whole contents are kept rather than sizes or times, so a rewrite that changes bytes but
        // not the length still shows up as a difference.
        files[name] = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY
                          ? "<folder>"
                          : ReadFileBytes(folder + name.c_str());
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return files;
}

const char kRandomBytes[] = "\x8f\x13\xd2\x07 not a database \x01\x02\x03\xff\xfe\x00\x41\x42";
// Well-formed import text: where a case uses it and the switch is refused, the cause lies in the
// database file next to it or in write access, not in the text.
const wchar_t kImportText[] = L"VNTreeItem VNFolder 1\r\nGreetings\r\nVNTreeItem 2\r\nMorning\r\n"
                              L"Good morning\r\n";
// What the text export writes: readable, but not the import format.
const wchar_t kExportText[] = L"----------  Greetings  -----------\r\n\r\n * Morning:\r\n\r\nGood "
                              L"morning\r\n\r\n\r\n\r\n";

std::string RandomBytes() {
    // The length is given explicitly because the array holds a zero byte. Building the string from
    // the pointer alone would stop there and lose the last three bytes; the minus one drops only
    // the literal's terminator.
    return std::string(kRandomBytes, sizeof kRandomBytes - 1);
}
} // namespace

// The tests share one pattern: Open starts the dialogs, the files are made, Choose sets the path,
// Now takes a snapshot, a button is clicked, and a second snapshot or the globals are checked.
// PressCancel then comes before ChangedKeys, and StopDialog before the files are deleted for the
// next pass.
class OptionsDatabasesTest : public OptionsFixture {
protected:
    // Everything a switch or a copy may change.
    struct State {
        CString commonPath, commonWork, localPath, localWork;
        bool readOnly = false;
        bool pageReadOnly = false;
        CString commonShown, localShown;
        Files roaming, cache;

        // A member added to State must be added here as well, or a change to it goes unnoticed.
        // The result is a plain bool, so a failed check does not tell which member differs.
        bool operator==(const State& o) const {
            return commonPath == o.commonPath && commonWork == o.commonWork &&
                   localPath == o.localPath && localWork == o.localWork && readOnly == o.readOnly &&
                   pageReadOnly == o.pageReadOnly && commonShown == o.commonShown &&
                   localShown == o.localShown && roaming == o.roaming && cache == o.cache;
        }
    };

    // Reads controls of the databases page, so the options dialog must be open. Take the first
    // snapshot after the test has made its files; otherwise their creation would count as a change
    // caused by the click.
    State Now() {
        State s;
        s.commonPath = g_strCommonDbPath;
        s.commonWork = g_strCommonDbWorkPath;
        s.localPath = g_strLocalDbPath;
        s.localWork = g_strLocalDbWorkPath;
        s.readOnly = g_bCommonReadOnly;
        // The check box is recorded apart from the global, so that a refused switch which alters
        // only one of the two is noticed.
        s.pageReadOnly = IsDlgButtonChecked(PageWnd(Databases), IDC_DB_READ_ONLY) == BST_CHECKED;
        s.commonShown = ItemText(IDC_DB_COMMON_PATH);
        s.localShown = ItemText(IDC_DB_LOCAL_PATH);
        s.roaming = FilesIn(m_root.File(L"Roaming\\"));
        s.cache = FilesIn(m_root.File(L"Local\\Cache\\"));
        return s;
    }

    // Text beyond 1023 characters is cut off. The zeroed buffer yields an empty string when
    // nothing is read.
    CString ItemText(int id) {
        wchar_t text[1024] = {};
        GetDlgItemTextW(PageWnd(Databases), id, text, 1024);
        return text;
    }

    // The file dialog answers with this path.
    void Choose(const CString& path) {
        // The answer stays set after a click: the copy test calls Choose once and then clicks the
        // button twice, for No and for Yes.
        m_fileAnswer = true;
        m_fileChosen = path;
    }

    CString Roaming(const wchar_t* name) const { return m_root.File(L"Roaming\\") + name; }

    // The table has to exist for the count to work, so callers skip files that may have no tables
    // yet. The default table name serves local databases too; the copy test counts both kinds with
    // it. The name goes into the SQL text as it is.
    static int Rows(const CString& path, const wchar_t* table = L"common") {
        CppSQLite3DB db;
        db.Open(path);
        return db.ExecuteScalarInt(CString(L"SELECT count(*) FROM ") + table + L";");
    }

    // Gives a file that is neither empty nor foreign: a valid database with nothing in it to lose.
    // The explicit Close releases it before a test holds it open or the dialog looks at it.
    static void MakeDatabaseWithoutTables(const CString& path) {
        CppSQLite3DB db;
        db.Open(path);
        db.ExecuteCommand(L"PRAGMA user_version = 7;"); // writes the header, creates no table
        db.Close();
    }
};

// ---- Copy and switch onto a file that holds a database ----

TEST_F(OptionsDatabasesTest, CopyOntoADatabaseAsksAndNoLeavesItAsItWas) {
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "common");
        Open(L"UseCachingDB=0\r\nUseLocalDB=1\r\n");
        PutCommonRows(local ? g_strLocalDbPath : g_strCommonDbPath,
                      {L"NULL,0,7,2,'Source','Source text'"});
        // The source is counted after the row was put in, so the test does not depend on what the
        // database held beforehand.
        const int sourceRows = Rows(local ? g_strLocalDbPath : g_strCommonDbPath);
        const CString target = Roaming(L"Existing.db");
        PutCommonRows(target, {L"NULL,0,1,2,'Kept','Kept text'", L"NULL,0,2,2,'Also','Also'"});
        const std::string targetBytes = ReadFileBytes(target);
        Choose(target);
        const int button = local ? IDC_DB_COPY_LOCAL : IDC_DB_COPY_COMMON;
        const State before = Now();
        {
            // Each click gets its own recorder in its own block, so the count of one box applies
            // to that click alone.
            ScriptedBoxes boxes({IDNO});
            ClickButton(Databases, button);
            // This check is fatal because the next lines read element 0.
            ASSERT_EQ(1u, boxes.Boxes().size());
            EXPECT_EQ(CString(L"This file already holds a database:\n") + target +
                          L"\nIts strings will be replaced by those of the current database. "
                          L"Do you want to replace them?",
                      boxes.Boxes()[0].text);
            // No is the default button, so pressing Enter at once keeps the file.
            EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2),
                      boxes.Boxes()[0].type);
        }
        EXPECT_EQ(targetBytes, ReadFileBytes(target));
        // The target lies in the Roaming folder, so the snapshot covers it as well as the globals
        // and the shown paths.
        EXPECT_TRUE(before == Now());
        {
            ScriptedBoxes boxes({IDYES});
            ClickButton(Databases, button);
            EXPECT_EQ(1u, boxes.Boxes().size());
        }
        // Shows that the strings are replaced and not added: appending would give two more than
        // the source has.
        EXPECT_EQ(sourceRows, Rows(target));
        EXPECT_EQ(target, local ? g_strLocalDbPath : g_strCommonDbPath);
        PressCancel();
        // The new path is in the settings file although the dialog was cancelled, so Cancel does
        // not undo a switch.
        EXPECT_EQ(std::wstring(target), ChangedKeys().at(local ? L"LocalDBPath" : L"DBPath"));
        StopDialog();
        DeleteFileW(target);
    }
}

TEST_F(OptionsDatabasesTest, CopyIntoAFileWithoutTablesAsksNothing) {
    const struct {
        const char* name;
        std::function<void(const CString&)> make;
    } cases[] = {
        {"new file", [](const CString&) {}},
        {"empty file", [](const CString& path) { WriteFileBytes(path, ""); }},
        {"database without tables", [](const CString& path) { MakeDatabaseWithoutTables(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(L"UseCachingDB=0\r\n");
        const int rows = Rows(g_strCommonDbPath);
        const CString target = Roaming(L"Target.db");
        c.make(target);
        Choose(target);
        {
            ScriptedBoxes boxes;
            ClickButton(Databases, IDC_DB_COPY_COMMON);
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        }
        EXPECT_EQ(rows, Rows(target));
        EXPECT_EQ(target, g_strCommonDbPath);
        StopDialog();
        DeleteFileW(target);
    }
}

TEST_F(OptionsDatabasesTest, CopyAndSwitchRefuseTheOtherDatabaseAndFilesThatAreNoDatabase) {
    const wchar_t* const kLocalTaken = L"This file is the local database or its working copy:\n";
    const wchar_t* const kCommonTaken = L"This file is the common database or its working copy:\n";
    const wchar_t* const kForCommon = L"\nChoose another file for the common database.";
    const wchar_t* const kForLocal = L"\nChoose another file for the local database.";
    const struct {
        const char* name;
        const wchar_t* lines;
        bool local;
        // A function and not a value, because the working paths and database paths are read from
        // globals that are current only after Open has run for the case.
        std::function<CString()> target;
        const wchar_t* before; // the message: before the path, after it
        const wchar_t* after;
    } cases[] = {
        {"common onto the local database", L"UseCachingDB=0\r\nUseLocalDB=1\r\n", false,
         [] { return g_strLocalDbPath; }, kLocalTaken, kForCommon},
        {"common onto the local working copy", L"UseCachingDB=1\r\nUseLocalDB=1\r\n", false,
         [] { return g_strLocalDbWorkPath; }, kLocalTaken, kForCommon},
        {"local onto the common database", L"UseCachingDB=0\r\nUseLocalDB=1\r\n", true,
         [] { return g_strCommonDbPath; }, kCommonTaken, kForLocal},
        {"local onto the common working copy", L"UseCachingDB=1\r\nUseLocalDB=1\r\n", true,
         [] { return g_strCommonDbWorkPath; }, kCommonTaken, kForLocal},
        {"common onto random bytes", L"UseCachingDB=0\r\n", false,
         [this] {
             WriteFileBytes(Roaming(L"Random.db"), RandomBytes());
             return Roaming(L"Random.db");
         },
         L"This file is not a database:\n", L"\nDatabase is NOT switched."},
    };
    for (const auto& c : cases) {
        // Each target is tried with both buttons, on a freshly opened dialog, since both must
        // refuse it with the same message.
        for (bool copy : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (copy ? ", copy and switch" : ", switch"));
            Open(c.lines);
            PutCommonRows(c.local ? g_strLocalDbWorkPath : g_strCommonDbWorkPath,
                          {L"NULL,0,7,2,'Source','Source text'"});
            const CString target = c.target();
            // An empty path would mean that the settings lines did not set up the other database,
            // and the case would test nothing.
            ASSERT_FALSE(target.IsEmpty());
            Choose(target);
            const State before = Now();
            {
                ScriptedBoxes boxes;
                ClickButton(Databases,
                            copy ? (c.local ? IDC_DB_COPY_LOCAL : IDC_DB_COPY_COMMON)
                                 : (c.local ? IDC_DB_SWITCH_LOCAL : IDC_DB_SWITCH_COMMON));
                ASSERT_EQ(1u, boxes.Boxes().size());
                EXPECT_EQ(c.before + target + c.after, boxes.Boxes()[0].text);
                EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONERROR), boxes.Boxes()[0].type);
            }
            EXPECT_TRUE(before == Now());
            PressCancel();
            // The whole map is compared: OptionsIndex, written when the dialog is destroyed, is
            // the one key allowed to change, so a stray DBPath or LocalDBPath fails here.
            EXPECT_EQ((SettingsMap{{L"OptionsIndex", L"0"}}), ChangedKeys());
            StopDialog();
            // Most cases do not create this file; the call then fails and its result is ignored.
            DeleteFileW(Roaming(L"Random.db"));
        }
    }
}

// ---- Switch database: the chosen file is looked at first, and a failure changes nothing ----

TEST_F(OptionsDatabasesTest, AFailedSwitchLeavesEverythingAsItWas) {
    const struct {
        const char* name;
        bool local;
        // Makes the files and returns the chosen path; may hold files open.
        std::function<CString(std::vector<std::unique_ptr<HeldOpen>>& held)> make;
        // Only the last box is compared, so other boxes may come before it.
        const wchar_t* message; // the start of the last box
    } cases[] = {
        {"random bytes", false,
         [this](auto&) {
             WriteFileBytes(Roaming(L"Random.db"), RandomBytes());
             return Roaming(L"Random.db");
         },
         L"This file is not a database:\n"},
        {"random bytes as local database", true,
         [this](auto&) {
             WriteFileBytes(Roaming(L"Random.db"), RandomBytes());
             return Roaming(L"Random.db");
         },
         L"This file is not a database:\n"},
        {"a text file whose database is random bytes", false,
         [this](auto&) {
             // Choosing a text file leads to the database of the same name beside it, here
             // Notes.db, so that file is what gets refused.
             WriteUtf16File(Roaming(L"Notes.txt"), kImportText);
             WriteFileBytes(Roaming(L"Notes.db"), RandomBytes());
             return Roaming(L"Notes.txt");
         },
         L"This file is not a database:\n"},
        // The text cannot be written, so the write test fails before the conversion does.
        {"an unwritable text file whose database cannot be written", false,
         [this](auto& held) {
             WriteUtf16File(Roaming(L"Notes.txt"), kImportText);
             // A valid database without tables, so the case fails because Notes.db cannot be
             // written and not because it is no database.
             MakeDatabaseWithoutTables(Roaming(L"Notes.db"));
             held.push_back(std::make_unique<HeldOpen>(Roaming(L"Notes.txt")));
             held.push_back(std::make_unique<HeldOpen>(Roaming(L"Notes.db")));
             return Roaming(L"Notes.txt");
         },
         L"Can't convert common database from txt to db format.\nDatabase is NOT switched."},
        {"an unwritable text export", false,
         [this](auto& held) {
             WriteUtf16File(Roaming(L"Export.txt"), kExportText);
             // Holding the text shows that its format is still reported as the reason when it is
             // unwritable too.
             held.push_back(std::make_unique<HeldOpen>(Roaming(L"Export.txt")));
             return Roaming(L"Export.txt");
         },
         L"This text file holds no strings in the import format:\n"},
        {"a text export as local database", true,
         [this](auto&) {
             WriteUtf16File(Roaming(L"Export.txt"), kExportText);
             return Roaming(L"Export.txt");
         },
         L"This text file holds no strings in the import format:\n"},
        {"other text next to an empty database file", false,
         [this](auto&) {
             WriteUtf16File(Roaming(L"Letter.txt"), L"Dear all,\r\nsee you soon.\r\n");
             // An empty database file would be accepted by itself, so the refusal must come from
             // the text. The snapshot also checks that it stays empty.
             WriteFileBytes(Roaming(L"Letter.db"), "");
             return Roaming(L"Letter.txt");
         },
         L"This text file holds no strings in the import format:\n"},
        {"an empty text file", false,
         [this](auto&) {
             WriteFileBytes(Roaming(L"Empty.txt"), "");
             return Roaming(L"Empty.txt");
         },
         L"This text file holds no strings in the import format:\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(L"UseCachingDB=1\r\nUseLocalDB=1\r\n");
        // Declared here so that the handles taken in make stay open through the click.
        std::vector<std::unique_ptr<HeldOpen>> held;
        Choose(c.make(held));
        const State before = Now();
        {
            ScriptedBoxes boxes({}, IDOK);
            ClickButton(Databases, c.local ? IDC_DB_SWITCH_LOCAL : IDC_DB_SWITCH_COMMON);
            ASSERT_FALSE(boxes.Boxes().empty());
            // Find returning 0 means that the text starts with the message; the path and any
            // further text are not checked.
            EXPECT_EQ(0, boxes.Boxes().back().text.Find(c.message)) << boxes.Texts().back();
        }
        EXPECT_TRUE(before == Now());
        // The snapshots only prove that the flag did not change; this proves that it is off, even
        // when the refused files were unwritable.
        EXPECT_FALSE(g_bCommonReadOnly);
        // The holders do not share deletion, so the files could not be deleted below while they
        // are open and would leak into the next case.
        held.clear();
        PressCancel();
        EXPECT_EQ((SettingsMap{{L"OptionsIndex", L"0"}}), ChangedKeys());
        StopDialog();
        // Lists the files that the cases create; a case with a new file name needs it added here.
        for (const wchar_t* name : {L"Random.db", L"Notes.txt", L"Notes.db", L"Export.txt",
                                    L"Letter.txt", L"Letter.db", L"Empty.txt"})
            DeleteFileW(Roaming(name));
    }
}

TEST_F(OptionsDatabasesTest, SwitchStillTakesNewEmptyAndConvertedDatabases) {
    const struct {
        const char* name;
        std::function<CString()> make; // returns the chosen path
        const wchar_t* database;       // the file switched to
        int rows;                      // its strings; -1: no tables yet (the tree load makes them)
    } cases[] = {
        {"a new file name", [] { return CString(); }, L"New.db", -1},
        {"an empty file",
         [this] {
             WriteFileBytes(Roaming(L"New.db"), "");
             return Roaming(L"New.db");
         },
         L"New.db", -1},
        {"a database without tables",
         [this] {
             MakeDatabaseWithoutTables(Roaming(L"New.db"));
             return Roaming(L"New.db");
         },
         L"New.db", -1},
        {"a text file whose database exists already",
         [this] {
             // The same export text is refused in the failing cases. Here Notes.db already has
             // strings, so the switch succeeds, and the count of 1 shows that the existing row was
             // kept.
             WriteUtf16File(Roaming(L"Notes.txt"), kExportText);
             PutCommonRows(Roaming(L"Notes.db"), {L"NULL,0,1,2,'Kept','Kept'"});
             return Roaming(L"Notes.txt");
         },
         L"Notes.db", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(L"UseCachingDB=0\r\n");
        // An empty result stands for a file that does not exist: the path is then built from the
        // database column, giving New.db without creating it.
        CString chosen = c.make();
        if (chosen.IsEmpty())
            chosen = Roaming(c.database);
        Choose(chosen);
        {
            ScriptedBoxes boxes;
            ClickButton(Databases, IDC_DB_SWITCH_COMMON);
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        }
        const CString database = Roaming(c.database);
        EXPECT_EQ(database, g_strCommonDbPath);
        // With caching off, the database is used in place, so the working path equals the chosen
        // one.
        EXPECT_EQ(database, g_strCommonDbWorkPath);
        EXPECT_EQ(database, ItemText(IDC_DB_COMMON_PATH));
        PressCancel();
        EXPECT_EQ(std::wstring(database), ChangedKeys().at(L"DBPath"));
        StopDialog();
        // For -1 the tables may not have been made yet, and counting would fail.
        if (c.rows >= 0) {
            EXPECT_EQ(c.rows, Rows(database));
        }
        for (const wchar_t* name : {L"New.db", L"Notes.txt", L"Notes.db"})
            DeleteFileW(Roaming(name));
    }
}

TEST_F(OptionsDatabasesTest, SwitchToAnUnwritableDatabaseOpensItReadOnlyForTheRun) {
    Open(L"UseCachingDB=0\r\n");
    const CString other = Roaming(L"Other.db");
    PutCommonRows(other, {L"NULL,0,1,2,'Other','Other text'"});
    // Must follow PutCommonRows, which needs to write the file. It stays held until the test ends,
    // so the switch finds a readable but unwritable database and succeeds with the read-only flag
    // set.
    HeldOpen held(other);
    Choose(other);
    ClickButton(Databases, IDC_DB_SWITCH_COMMON);
    EXPECT_EQ(other, g_strCommonDbPath);
    EXPECT_TRUE(g_bCommonReadOnly);
    EXPECT_EQ(static_cast<UINT>(BST_CHECKED),
              IsDlgButtonChecked(PageWnd(Databases), IDC_DB_READ_ONLY));
    PressCancel();
    // Only the path and the page index are saved. No read-only key appears, so the flag is not
    // carried into the settings file.
    EXPECT_EQ((SettingsMap{{L"DBPath", std::wstring(other)}, {L"OptionsIndex", L"0"}}),
              ChangedKeys());
}

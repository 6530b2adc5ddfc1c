/*
 * Checks how the program finds its folders and files from its own path and command line, and how
 * texts are looked up in the language file. SetupPathsFrom gets the program path, the arguments
 * and two data folders and leaves its results in globals, which the tests then read. A table of
 * command lines covers the switches; further tests cover the created folders and the language
 * named in the settings file. The language tests skip that setup and point the language file
 * global at a small file of their own.
 */
#include "shell/app_paths.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace {

struct SwitchCase {
    const wchar_t* programName;
    const wchar_t* arguments;
    const wchar_t* settingsFile; // "APP\" and "PROG\" stand for the two folders
    const wchar_t* commonDb;
    const wchar_t* localDb;
    // The expected g_bCustomPaths: true as soon as a switch or the portable program name has an
    // effect, false when the arguments are ignored.
    bool custom;
};

// The folder put in brings its own trailing backslash, because the one in the pattern is replaced
// with it. An empty pattern stays empty, which stands for a database path that was not set.
CString Expand(const wchar_t* pattern, const CString& app, const CString& prog) {
    CString s(pattern);
    s.Replace(L"APP\\", app);
    s.Replace(L"PROG\\", prog);
    return s;
}

class SwitchTableTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTableTest, AppliesSwitchesInTableOrder) {
    const SwitchCase& c = GetParam();
    TestFolder app;
    TestFolder local;
    const CString prog = L"C:\\Program Files\\Verbantine\\";
    SetupPathsFrom(prog + c.programName, c.arguments, app.Path(), local.Path());

    EXPECT_EQ(g_strProgramFolder, prog);
    EXPECT_EQ(g_strSettingsFile, Expand(c.settingsFile, app.Path(), prog));
    EXPECT_EQ(g_strCommonDbPath, Expand(c.commonDb, app.Path(), prog));
    EXPECT_EQ(g_strLocalDbPath, Expand(c.localDb, app.Path(), prog));
    EXPECT_EQ(g_bCustomPaths, c.custom);
    EXPECT_EQ(g_strSoundsFolder, prog + L"sounds\\");
    EXPECT_EQ(g_strLanguageFile, prog + L"Language\\English.lng");
}

// An explicit -s wins over -a in either order. A switch inside a word, as in "x-a", does not
// count, nor does one in capitals. With -b both databases move to the program folder, but -c still
// replaces the common one. A value ends at the first blank, so "-c=C:\my db.db" gives "C:\my". The
// program name verbantine-portable.exe acts like -portable without any argument.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, SwitchTableTest,
    testing::Values(SwitchCase{L"verbantine.exe", L"", L"APP\\verbantine.cfg", L"", L"", false},
                    SwitchCase{L"verbantine.exe", L"-a", L"PROG\\verbantine.cfg", L"", L"", true},
                    SwitchCase{L"verbantine.exe", L"x-a y", L"APP\\verbantine.cfg", L"", L"",
                               false},
                    SwitchCase{L"verbantine.exe", L"-b", L"PROG\\verbantine.cfg",
                               L"PROG\\Common.db", L"PROG\\Local.db", true},
                    SwitchCase{L"verbantine.exe", L"/x -portable", L"PROG\\verbantine.cfg",
                               L"PROG\\Common.db", L"PROG\\Local.db", true},
                    SwitchCase{L"verbantine-portable.exe", L"", L"PROG\\verbantine.cfg",
                               L"PROG\\Common.db", L"PROG\\Local.db", true},
                    SwitchCase{L"verbantine.exe", L"-s=D:\\x.cfg -a", L"D:\\x.cfg", L"", L"", true},
                    SwitchCase{L"verbantine.exe", L"-a -s=D:\\x.cfg", L"D:\\x.cfg", L"", L"", true},
                    SwitchCase{L"verbantine.exe", L"-b -c=D:\\c.db", L"PROG\\verbantine.cfg",
                               L"D:\\c.db", L"PROG\\Local.db", true},
                    SwitchCase{L"verbantine.exe", L"-l=E:\\l.db -c=C:\\my db.db",
                               L"APP\\verbantine.cfg", L"C:\\my", L"E:\\l.db", true},
                    SwitchCase{L"verbantine.exe", L"-S=D:\\x.cfg -A", L"APP\\verbantine.cfg", L"",
                               L"", false}));

TEST(SetupPathsTest, CreatesProductAndCacheFolders) {
    TestFolder root;
    // The two folders lie two levels below the temporary folder, and the test makes neither of
    // them itself. SetupPathsFrom has to create them, and Cache inside the local one.
    const CString app = root.Path() + L"Roaming\\Verbantine\\";
    const CString local = root.Path() + L"Local\\Verbantine\\";
    SetupPathsFrom(L"C:\\p\\verbantine.exe", L"", app, local);
    EXPECT_NE(GetFileAttributesW(app), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(local + L"Cache"), INVALID_FILE_ATTRIBUTES);
}

TEST(SetupPathsTest, LanguageFileComesFromTheChosenSettingsFile) {
    TestFolder app;
    const CString settings = app.File(L"other.cfg");
    // The file must exist before the call, because the language is read from the settings file
    // that -s selects. Its Lang value is a bare file name, which is then joined to the Language
    // folder beside the program.
    WriteUtf16File(settings, L"[Main]\r\nLang=German.lng\r\n");
    SetupPathsFrom(L"C:\\p\\verbantine.exe", L"-s=" + settings, app.Path(), app.Path());
    EXPECT_EQ(g_strLanguageFileName, L"German.lng");
    EXPECT_EQ(g_strLanguageFile, L"C:\\p\\Language\\German.lng");
}

class LangTextTest : public testing::Test {
protected:
    void SetUp() override {
        g_strLanguageFile = m_folder.File(L"Test.lng");
        WriteUtf16File(g_strLanguageFile, L"[Main]\r\n10=Zwischenablage\r\n"
                                          L"20=Erste||Zweite\r\n30=abcdefghi\r\n");
    }
    TestFolder m_folder;
};

TEST_F(LangTextTest, ValueDefaultAndLimit) {
    EXPECT_EQ(GetLangText(L"Main", L"10", L"Clipboard history"), L"Zwischenablage");
    // Section names are matched without regard to case. The default is returned when the key is
    // missing, as with 11, and also when the section is missing, although key 10 exists in Main.
    EXPECT_EQ(GetLangText(L"main", L"10", L"Clipboard history"), L"Zwischenablage");
    EXPECT_EQ(GetLangText(L"Main", L"11", L"Empty"), L"Empty");
    EXPECT_EQ(GetLangText(L"Menu", L"10", L"Menu text"), L"Menu text");
    // 9 characters: whole with a buffer of 10, the last one lost with a buffer of 9.
    EXPECT_EQ(GetLangText(L"Main", L"30", L"", 10), L"abcdefghi");
    EXPECT_EQ(GetLangText(L"Main", L"30", L"", 9), L"abcdefgh");
}

TEST_F(LangTextTest, MissingFileGivesEnglish) {
    // With no file to read, every lookup falls back to the default text passed by the caller,
    // which is the English one.
    g_strLanguageFile = m_folder.File(L"Missing.lng");
    EXPECT_EQ(GetLangText(L"Main", L"10", L"Clipboard history"), L"Clipboard history");
}

TEST_F(LangTextTest, DoubleBarIsLineBreakOnlyWhereExpanded) {
    // The lookup returns the double bar untouched; only callers that pass the text through
    // ExpandLineBreaks get a line break.
    CString text = GetLangText(L"Main", L"20", L"");
    EXPECT_EQ(text, L"Erste||Zweite");
    EXPECT_EQ(ExpandLineBreaks(text), L"Erste\nZweite");
}

} // namespace

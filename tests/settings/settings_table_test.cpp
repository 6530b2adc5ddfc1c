/*
 * Checks the table of settings row by row: the order of the rows, the defaults, single reads and
 * writes, the limits of numbers, and the bulk transfer between the settings file and the globals.
 * The tests walk from SettingsTableBegin to SettingsTableEnd, so a new row is covered without a
 * change here. Scramble disturbs the globals before a bulk read and TargetText turns them into
 * text for comparison. The fixture must have redirected the settings file first, because both the
 * direct file writes and the table functions work on the shared path globals.
 */
#include "settings/globals.h"
#include "settings/settings_table.h"
#include "settings/startup_settings.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

namespace {

// Points the settings file at an empty file of a temporary folder; restores the globals.
class SettingsTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedFile = g_strSettingsFile;
        m_savedAppData = g_strAppDataFolder;
        // The path has to be set before the write below, which creates the file under that name.
        // The application data folder is redirected too, since the default database and backup
        // paths are built from it.
        g_strSettingsFile = m_folder.File(L"Verbantine.cfg");
        g_strAppDataFolder = m_folder.Path();
        WriteUtf16File(g_strSettingsFile, L"");
    }
    void TearDown() override {
        g_strSettingsFile = m_savedFile;
        g_strAppDataFolder = m_savedAppData;
    }

    TestFolder m_folder;
    CString m_savedFile;
    CString m_savedAppData;
};

// Section and key joined, such as "Main/Lang". It labels failures and serves as the identity of a
// row when duplicates are looked for.
std::wstring Name(const SettingDef& def) {
    return std::wstring(def.section) + L"/" + def.key;
}

// The value a global holds, as the settings file would hold it.
CString TargetText(const SettingTarget& target) {
    CString text;
    // The target is a variant of pointers, and the alternative it holds decides the format. Flags
    // become 1 or 0 and colours a decimal number, so 0x123456 gives "1193046". A row without a
    // global matches no branch and gives an empty text.
    if (auto number = std::get_if<int*>(&target))
        text.Format(L"%d", **number);
    else if (auto flag = std::get_if<bool*>(&target))
        text = **flag ? L"1" : L"0";
    else if (auto colour = std::get_if<COLORREF*>(&target))
        text.Format(L"%d", static_cast<int>(**colour));
    else if (auto value = std::get_if<CString*>(&target))
        text = **value;
    return text;
}

// Puts a value into a global that no default has (within the limits of a clamped number);
// another one for each round.
void Scramble(const SettingDef& def, int round = 0) {
    const SettingTarget& target = def.target;
    // A clamped number must stay inside its limits, or reading it back would change it: with a
    // minimum of 0, round 0 gives 1 and round 1 gives 2. Other numbers become -12345 and then
    // -12346.
    if (auto number = std::get_if<int*>(&target))
        **number = def.clampedOnRead ? def.minimum + 1 + round : -12345 - round;
    else if (auto flag = std::get_if<bool*>(&target))
        **flag = !**flag;
    else if (auto colour = std::get_if<COLORREF*>(&target))
        **colour = 0x123456 + static_cast<COLORREF>(round);
    else if (auto value = std::get_if<CString*>(&target))
        **value = round ? L"scrambled again" : L"scrambled";
}

TEST_F(SettingsTableTest, EveryRowIsInItsPlaceAndEveryKeyIsSpelledOnce) {
    std::set<std::wstring> names;
    int index = 0;
    for (const SettingDef* def = SettingsTableBegin(); def != SettingsTableEnd(); ++def, ++index) {
        // The numeric value of an id must equal the position of its row. A row inserted in the
        // table without the same change in the enumeration shifts all later rows and fails here.
        EXPECT_EQ(static_cast<int>(def->id), index) << Name(*def);
        // The names are compared in lower case, so two keys of a section that differ only in case
        // count as the same. The insertion reports false for a name already in the set.
        EXPECT_TRUE(names.insert(CString(Name(*def).c_str()).MakeLower().GetString()).second)
            << "twice: " << Name(*def);
        if (def->kind != SettingKind::Text) {
            const int value = SettingDefaultNumber(def->id);
            EXPECT_LE(def->minimum, value) << Name(*def);
            EXPECT_GE(def->maximum, value) << Name(*def);
        }
    }
}

TEST_F(SettingsTableTest, AnEmptyFileGivesEveryDefault) {
    for (const SettingDef* def = SettingsTableBegin(); def != SettingsTableEnd(); ++def)
        Scramble(*def);
    // The globals were scrambled beforehand, so a row that the read skips keeps a strange value
    // instead of passing with a default left over from earlier.
    ReadSettingsTable();
    for (const SettingDef* def = SettingsTableBegin(); def != SettingsTableEnd(); ++def) {
        if (def->kind == SettingKind::Text) {
            EXPECT_EQ(ReadSettingText(def->id), SettingDefaultText(def->id)) << Name(*def);
        } else {
            EXPECT_EQ(ReadSettingNumber(def->id), SettingDefaultNumber(def->id)) << Name(*def);
        }
        // Rows without a global have nothing to compare. For the others SettingDefaultText must
        // spell numbers and flags as TargetText does, for example "1" for a flag that is on.
        if (!std::holds_alternative<std::monostate>(def->target)) {
            EXPECT_EQ(TargetText(def->target), SettingDefaultText(def->id)) << Name(*def);
        }
    }
}

TEST_F(SettingsTableTest, DefaultsThatAreNotConstantFollowTheirSource) {
    // Both paths follow the application data folder that SetUp redirected, so they are worked out
    // at the time of the call.
    EXPECT_EQ(SettingDefaultText(SettingId::DBPath), m_folder.File(L"Common.db"));
    EXPECT_EQ(SettingDefaultText(SettingId::BackupPath), m_folder.File(L"Backup\\"));
    EXPECT_EQ(SettingDefaultNumber(SettingId::LastBackupDate), DefaultLastBackupDate());
    EXPECT_EQ(ReadSettingNumber(SettingId::LabelColor), 16711680);
    EXPECT_EQ(ReadSettingText(SettingId::LocalDBPath), L"not_specified_path");
}

TEST_F(SettingsTableTest, EveryKeyMakesTheRoundTrip) {
    for (const SettingDef* def = SettingsTableBegin(); def != SettingsTableEnd(); ++def) {
        switch (def->kind) {
        case SettingKind::Text: {
            // The text contains the key, so a value stored under a wrong key of the same section
            // does not match.
            const CString value = CString(L"value of ") + def->key;
            ASSERT_TRUE(WriteSetting(def->id, value.GetString())) << Name(*def);
            EXPECT_EQ(ReadSettingText(def->id), value) << Name(*def);
            break;
        }
        case SettingKind::Flag: {
            // The opposite of the default is written; otherwise a write that stored nothing could
            // pass, because reading would give the default anyway.
            const bool value = SettingDefaultNumber(def->id) == 0;
            ASSERT_TRUE(WriteSetting(def->id, value)) << Name(*def);
            EXPECT_EQ(ReadSettingFlag(def->id), value) << Name(*def);
            break;
        }
        case SettingKind::Number: {
            // A value within the limits that is not the default.
            const int value =
                SettingDefaultNumber(def->id) < def->maximum ? def->maximum : def->minimum;
            ASSERT_TRUE(WriteSetting(def->id, value)) << Name(*def);
            EXPECT_EQ(ReadSettingNumber(def->id), value) << Name(*def);
            break;
        }
        }
    }
}

TEST_F(SettingsTableTest, ClampedNumbersAreReadWithinTheirLimits) {
    EXPECT_TRUE(GetSettingDef(SettingId::Sleep).clampedOnRead);
    EXPECT_EQ(GetSettingDef(SettingId::Sleep).maximum, 5000);
    for (const SettingDef* def = SettingsTableBegin(); def != SettingsTableEnd(); ++def) {
        if (!def->clampedOnRead)
            continue;
        // The stored values are wider than int so that one above the maximum or one below the
        // minimum cannot overflow. For Sleep, with its maximum of 5000, both 5001 and 999999999
        // must be read as 5000, while 5000 itself stays.
        const struct {
            long long stored;
            int read;
        } cases[] = {{static_cast<long long>(def->maximum) + 1, def->maximum},
                     {999999999, def->maximum},
                     {static_cast<long long>(def->minimum) - 1, def->minimum},
                     {def->maximum, def->maximum},
                     {def->minimum, def->minimum}};
        for (const auto& c : cases) {
            // The line goes into the file as plain text and not through WriteSetting, so a number
            // outside the limits reaches the reader as it is.
            WriteUtf16File(g_strSettingsFile, L"[" + CString(def->section) + L"]\r\n" + def->key +
                                                  L"=" + std::to_wstring(c.stored).c_str() +
                                                  L"\r\n");
            EXPECT_EQ(ReadSettingNumber(def->id), c.read) << Name(*def) << " " << c.stored;
        }
        // The last case left the minimum in the file, which is why the global is expected to hold
        // the minimum.
        ReadSettingsTable();
        if (auto number = std::get_if<int*>(&def->target)) {
            EXPECT_EQ(**number, def->minimum) << Name(*def) << ": the table's read is clamped too";
        }
    }
}

TEST_F(SettingsTableTest, TheGlobalsAreWrittenAndReadBackWhole) {
    ReadSettingsTable();
    for (const SettingDef* def = SettingsTableBegin(); def != SettingsTableEnd(); ++def)
        Scramble(*def);
    std::wstring expected;
    for (const SettingDef* def = SettingsTableBegin(); def != SettingsTableEnd(); ++def)
        expected += Name(*def) + L"=" + TargetText(def->target).GetString() + L"\n";
    ASSERT_TRUE(WriteSettingsTable());

    // The second round moves the globals away from what was just written: texts become "scrambled
    // again" and flags flip back. Only a read that restores every target can then reproduce the
    // expected text.
    for (const SettingDef* def = SettingsTableBegin(); def != SettingsTableEnd(); ++def)
        Scramble(*def, 1);
    ReadSettingsTable();
    std::wstring actual;
    for (const SettingDef* def = SettingsTableBegin(); def != SettingsTableEnd(); ++def)
        actual += Name(*def) + L"=" + TargetText(def->target).GetString() + L"\n";
    EXPECT_EQ(actual, expected);
}

} // namespace

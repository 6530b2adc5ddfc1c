// The dictionary map from the common and the local database.
#include "store/databases.h"
#include "store/dictionary_map.h"
#include "tree_fixture.h"

namespace {

const wchar_t* const kMapError = L"Verbantine: Can't create dictionary object.\n Error #126 - ";

class DictionaryMapTest : public testing::Test {
protected:
    // The rows cover the awkward cases: a key that differs from another only in case, one present
    // in both databases, one stored twice, a NULL type, and a row with a parent.
    DictionaryMapTest() {
        g_dbCommon.Open(m_folder.File(L"common.db"));
        m_local.Open(m_folder.File(L"local.db"));
        InsertRows(g_dbCommon, L"dictionary",
                   {
                       {1, 0, 0, 2, L"greeting", L"Hello"},
                       {2, 0, 0, 1, L"Greeting", L"{\\rtf1 Hi}"},
                       {3, 0, 0, kNull, L"untyped", L"u"},
                       {4, 5, 0, 2, L"nested", L"below a folder"},
                       {5, 0, 0, 2, L"twice", L"first"},
                       {6, 0, 0, 2, L"twice", L"second"},
                   });
        InsertRows(m_local, L"dictionary",
                   {{1, 0, 0, 1, L"greeting", L"{\\rtf1 Servus}"}, {2, 0, 0, 2, L"own", L"o"}});
    }
    // The common connection is a global that outlives the fixture. It is closed in the destructor
    // body, before the members and with them the test folder are destroyed.
    ~DictionaryMapTest() override { g_dbCommon.Close(); }

    // "key=data/type/c|l;" for every entry, in the map's order.
    static CString Dump(const DictionaryMap& map) {
        CString dump;
        for (const auto& [key, entry] : map)
            dump.AppendFormat(L"%s=%s/%d/%c;", key.GetString(), entry.data.GetString(), entry.type,
                              entry.fromLocal ? L'l' : L'c');
        return dump;
    }

    MessageBoxRecorder m_boxes;
    TestFolder m_folder;
    CppSQLite3DB m_local;
};

TEST_F(DictionaryMapTest, LocalRowsReplaceCommonRowsOfTheSameKey) {
    DictionaryMap map;
    // An entry from before the load, which must be gone afterwards: loading starts from an empty
    // map.
    map[L"stale"] = {L"old", 2, false};
    // Local "greeting" replaces the common "Hello", while "Greeting" stays a key of its own and
    // sorts before the lower-case keys. Of the two rows for "twice" the later one wins, a NULL
    // type reads as 0, and the parent id of "nested" plays no part.
    LoadDictionaryMap(map, &m_local);
    EXPECT_EQ(Dump(map), L"Greeting={\\rtf1 Hi}/1/c;greeting={\\rtf1 Servus}/1/l;"
                         L"nested=below a folder/2/c;own=o/2/l;twice=second/2/c;untyped=u/0/c;");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DictionaryMapTest, WithoutLocalConnectionOnlyTheCommonRows) {
    DictionaryMap map;
    LoadDictionaryMap(map, nullptr);
    EXPECT_EQ(Dump(map), L"Greeting={\\rtf1 Hi}/1/c;greeting=Hello/2/c;nested=below a folder/2/c;"
                         L"twice=second/2/c;untyped=u/0/c;");
}

TEST_F(DictionaryMapTest, FailureKeepsWhatWasReadAndIsShown) {
    CppSQLite3DB noTable;
    noTable.Open(m_folder.File(L"empty.db"));
    DictionaryMap map;
    LoadDictionaryMap(map, &noTable);
    // Six common rows give five entries because "twice" is stored under one key.
    EXPECT_EQ(map.size(), 5u); // the common rows
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              CString(kMapError) + L"SQLITE_ERROR[1]: no such table: dictionary");
    // The mask keeps only the icon bits of the type, so the buttons of the box do not matter here.
    EXPECT_EQ(m_boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(DictionaryMapTest, DatabaseThatFailedToOpenAddsNoSecondMessage) {
    // The start-up has shown the open's own error; the map takes what the other one has.
    g_dbCommon.Close();
    EXPECT_THROW(g_dbCommon.Open(m_folder.File(L"no such folder\\common.db")), CppSQLite3Exception);
    g_dbCommon.Close(); // as the tree's rebuild does after showing the open's error
    EXPECT_FALSE(g_dbCommon.IsOpen());
    DictionaryMap map;
    LoadDictionaryMap(map, &m_local);
    // Only the two local rows are left, without an error for the closed common connection.
    EXPECT_EQ(Dump(map), L"greeting={\\rtf1 Servus}/1/l;own=o/2/l;");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

} // namespace

/*
 * Checks how the selection dialog fills its tree from the common database, the optional local
 * database and the clipboard history. A test prepares settings and databases, starts the dialog,
 * may call BuildTree again, and compares the top-level names or the item handles. Settings have to
 * be written before StartDialog. A rebuild replaces the tree items, so handles kept outside the
 * tree, such as g_hLastPastedItem, must be found anew or cleared.
 */
#include "engine/engine_globals.h"
#include "seldlg_fixture.h"
#include "settings/globals.h"

namespace {

class BuildTreeTest : public SelDlgFixture {
protected:
    // A settings file with the given lines in [Main], and a local database with one folder
    // holding one string.
    void Configure(const CString& mainLines) {
        const CString local = m_root.File(L"Roaming\\Mine.db");
        WriteSettings(L"[Main]\r\n" + mainLines + L"LocalDBPath=" + local + L"\r\n");
        PutCommonRows(local, {L"1,0,1,2,'Local text','mine'"});
    }

    void MakeSecondCommonRow() { PutCommonRows(CommonDb(), {L"100,0,2,2,'Second','two'"}); }

    std::vector<CString> TopLevel() const {
        std::vector<CString> names;
        // Only the top level is walked, from sibling to sibling until the handle is null; the
        // contents of folders do not appear.
        for (HTREEITEM item = m_dlg->m_tree.GetRootItem(); item;
             item = m_dlg->m_tree.GetNextSiblingItem(item))
            names.push_back(m_dlg->m_tree.GetItemText(item));
        return names;
    }
};

using Names = std::vector<CString>;

TEST_F(BuildTreeTest, CommonItemsThenHistoryFolder) {
    StartDialog();
    EXPECT_EQ(TopLevel(), (Names{L"Demo", L"Clipboard history"}));
    EXPECT_NE(m_dlg->m_hHistoryFolder, nullptr);
    EXPECT_FALSE(m_dlg->m_bTreeStale);
    EXPECT_EQ(m_dlg->m_tree.GetSelectedItem(), m_dlg->m_tree.GetRootItem());
    StopDialog();
}

// LocalFolderNumber counts from 1 among the common items: 2 puts the local folder between Demo and
// Second. Both 0 and a number past the end, such as 9, put it after the last common item but still
// before the history. With the history on top, counting starts below it, so 1 gives the second
// line of the tree.
TEST_F(BuildTreeTest, LocalRootFolderTakesItsPlace) {
    struct Case {
        const wchar_t* lines;
        Names expected;
    } cases[] = {
        {L"UseLocalDB=1\r\nLocalFolderNumber=1\r\n",
         {L"Local db", L"Demo", L"Second", L"Clipboard history"}},
        {L"UseLocalDB=1\r\nLocalFolderNumber=0\r\n",
         {L"Demo", L"Second", L"Local db", L"Clipboard history"}},
        {L"UseLocalDB=1\r\nLocalFolderNumber=3\r\n",
         {L"Demo", L"Second", L"Local db", L"Clipboard history"}},
        {L"UseLocalDB=1\r\nLocalFolderNumber=2\r\n",
         {L"Demo", L"Local db", L"Second", L"Clipboard history"}},
        {L"UseLocalDB=1\r\nLocalFolderNumber=9\r\n",
         {L"Demo", L"Second", L"Local db", L"Clipboard history"}},
        {L"UseLocalDB=1\r\nLocalFolderNumber=1\r\nClipHistoryOnTop=1\r\n",
         {L"Clipboard history", L"Local db", L"Demo", L"Second"}},
        {L"UseLocalDB=0\r\n", {L"Demo", L"Second", L"Clipboard history"}},
        {L"NeedClipHistory=0\r\n", {L"Demo", L"Second"}},
    };
    for (const Case& c : cases) {
        Configure(c.lines);
        StartDialog();
        // The row is added after the dialog has started, so it takes the explicit BuildTree below
        // to bring it into the tree.
        MakeSecondCommonRow();
        m_dlg->BuildTree();
        EXPECT_EQ(TopLevel(), c.expected) << c.lines;
        StopDialog();
    }
}

TEST_F(BuildTreeTest, HistoryEntriesSurviveRebuildsAndAreFoundAgain) {
    StartDialog();
    MyCTreeCtr& tree = m_dlg->m_tree;
    ClipboardEntryList none;
    tree.AddHistoryItem(L"first entry", none);
    HTREEITEM second = tree.AddHistoryItem(L"second entry", none);
    g_hLastPastedItem = second;
    tree.SelectItem(second);

    // From here on the handles taken before the rebuild must not be used. The entries are fetched
    // again through the new history folder, where the newer one comes last.
    m_dlg->BuildTree();
    HTREEITEM folder = m_dlg->m_hHistoryFolder;
    ASSERT_NE(folder, nullptr);
    HTREEITEM first = tree.GetChildItem(folder);
    ASSERT_NE(first, nullptr);
    HTREEITEM again = tree.GetNextSiblingItem(first);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(tree.GetHistoryText(first), L"first entry");
    EXPECT_EQ(tree.GetHistoryText(again), L"second entry");
    EXPECT_EQ(m_dlg->m_nHistoryCount, 2);
    EXPECT_EQ(m_dlg->m_hNewestHistoryItem, again);
    EXPECT_EQ(g_hLastPastedItem, again) << "found again as the same entry, not the local root";
    EXPECT_EQ(tree.GetSelectedItem(), again);
    StopDialog();
}

TEST_F(BuildTreeTest, DeletedLastPastedRowIsNotFoundAgain) {
    StartDialog();
    HTREEITEM demo = m_dlg->m_tree.GetRootItem();
    g_hLastPastedItem = demo;
    ExecuteOnCommon(L"DELETE FROM common;");
    m_dlg->BuildTree();
    // The row of the item is gone, so the search finds no match. The global must become null, as
    // the old handle refers to an item that no longer exists.
    EXPECT_EQ(g_hLastPastedItem, nullptr);
    StopDialog();
}

TEST_F(BuildTreeTest, UnopenableCommonDatabaseShowsErrorFourAndBuildsTheRest) {
    Configure(L"UseLocalDB=1\r\n");
    // This replaces the settings written by Configure, whose local database is still needed. The
    // common database now points into a folder that does not exist, so it can be neither opened
    // nor created.
    WriteSettings(L"[Main]\r\nUseLocalDB=1\r\nLocalDBPath=" + m_root.File(L"Roaming\\Mine.db") +
                  L"\r\nDBPath=" + m_root.File(L"Roaming\\No folder\\Common.db") + L"\r\n");
    StartDialog();
    const CString prefix = L"Verbantine: Can't open database.\n Error #4 - ";
    bool shown = false;
    // Only the fixed beginning is compared, and any of the boxes may match, as others can appear
    // as well.
    for (const CString& box : m_boxes)
        shown = shown || box.Left(prefix.GetLength()) == prefix;
    EXPECT_TRUE(shown) << (m_boxes.empty() ? std::string("no box") : m_boxes.back().ToUtf8());
    // A failing common database must not stop the build: the local folder and the history still
    // appear.
    EXPECT_EQ(TopLevel(), (Names{L"Local db", L"Clipboard history"}));
    StopDialog();
}

} // namespace

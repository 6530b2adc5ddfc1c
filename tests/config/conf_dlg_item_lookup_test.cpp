// The configuration window finds an item again by its row id in the tree it shows: after a
// search and its clearing, and when the selection dialog asks it to show an item, in the common
// and in the local strings view.
#include "conf_dlg_fixture.h"
#include "settings/globals.h"
#include "store/database_copy.h"

namespace {

class ConfDlgItemLookupTest : public ConfDlgFixture {
protected:
    void SetUp() override {
        ConfDlgFixture::SetUp();
        PutStandardRows();
        // Row ids shared with the common rows; two strings inside a local folder.
        PutCommonRows(LocalDb(),
                      {L"1,0,1,0,'Local folder',''", L"2,1,1,2,'Local inner','inner'",
                       L"6,1,2,2,'Local deeper','deeper'", L"3,0,2,2,'Local top','top'"});
    }

    CString LocalDb() const { return m_root.File(L"Roaming\\Mine.db"); }
    void OpenWithLocal(const CString& mainLines = CString()) {
        Open(L"UseLocalDB=1\r\nLocalDBPath=" + LocalDb() + L"\r\n" + mainLines);
    }
    CString SelectedName() {
        HTREEITEM selected = ctree().GetSelectedItem();
        return selected ? ctree().GetItemText(selected) : CString(L"<none>");
    }
};

TEST_F(ConfDlgItemLookupTest, ShowItemSelectsTheRowOfItsOwnDatabase) {
    struct Case {
        int id;
        bool isLocal;
        const wchar_t* selected;
        const wchar_t* text;
    } cases[] = {
        {2, true, L"Local inner", L"inner"}, {6, true, L"Local deeper", L"deeper"},
        {3, true, L"Local top", L"top"},     {2, false, L"Alpha", L"alpha text"},
        {4, false, L"Single", L"single"},    {6, true, L"Local deeper", L"deeper"},
    };
    OpenWithLocal();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.isLocal ? " local" : " common"));
        conf()->ShowItem(c.id, c.isLocal);
        EXPECT_EQ(conf()->m_nView, c.isLocal ? LocalDatabase : CommonDatabase);
        EXPECT_EQ(SelectedName(), c.selected);
        EXPECT_EQ(conf()->m_edit.GetWindowText(), c.text);
    }
}

TEST_F(ConfDlgItemLookupTest, SearchAndItsClearingKeepTheSelectedItem) {
    struct Case {
        int view;
        const wchar_t* name;
        const wchar_t* search;
        const wchar_t* text;
    } cases[] = {
        {CommonDatabase, L"Beta", L"bet", L"beta text"},
        {LocalDatabase, L"Local deeper", L"deep", L"deeper"},
        {LocalDatabase, L"Local inner", L"local", L"inner"},
    };
    OpenWithLocal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conf()->SwitchView(c.view);
        Select(c.name);
        // SetWindowText sends EN_CHANGE, as typing does.
        conf()->m_editSearch.SetWindowText(c.search);
        ASSERT_TRUE(conf()->m_bFiltered);
        EXPECT_EQ(SelectedName(), c.name) << "filtered";
        conf()->ClearSearch();
        ASSERT_FALSE(conf()->m_bFiltered);
        EXPECT_EQ(SelectedName(), c.name) << "cleared";
        EXPECT_EQ(conf()->m_edit.GetWindowText(), c.text);
    }
}

TEST_F(ConfDlgItemLookupTest, ShowItemAfterARefusedSwitchLeavesTheShownTreeAlone) {
    OpenWithLocal(L"UseCachingDB=1\r\n");
    ASSERT_NE(g_strCommonDbWorkPath, g_strCommonDbPath);
    Select(L"Single");
    TypeText(L"cached edit");
    Select(L"Alpha");
    ASSERT_TRUE(conf()->m_bModified);
    {
        // The copy back fails and the user returns to editing: the view stays the common one,
        // whose row 4 is another item than the local row asked for.
        DatabaseWriteLock lock(CommonDb());
        SetDatabaseCopyBusyTimeout(50);
        m_answers = {IDCANCEL};
        conf()->ShowItem(4, true);
        SetDatabaseCopyBusyTimeout(60000);
    }
    EXPECT_EQ(conf()->m_nView, CommonDatabase);
    EXPECT_EQ(SelectedName(), L"Alpha");
    EXPECT_EQ(conf()->m_edit.GetWindowText(), L"alpha text");

    // Once the copy back succeeds the switch goes through and the local row is shown.
    conf()->ShowItem(3, true);
    EXPECT_EQ(conf()->m_nView, LocalDatabase);
    EXPECT_EQ(SelectedName(), L"Local top");
}

} // namespace

// The editors' commands: HTML from the clipboard, macro texts, the save on deactivation, and
// the dictionary views' order after an add or a rename.
#include "conf_dlg_fixture.h"
#include "engine/cf_html.h"

namespace {

using Names = std::vector<CString>;

// These tests call the window's editor commands directly and check the outcome in the shown
// editor, in the row read back through a second connection, or in both. The standard rows give
// fixed ids to query: 1 Folder, 2 Alpha, 3 Beta, 4 Single, 5 Rich. Open has to come first, then
// Select, because the selected item decides which editor a command meets.
class ConfDlgEditorsTest : public ConfDlgFixture {
protected:
    void SetUp() override {
        ConfDlgFixture::SetUp();
        // Only the rows are put here. Each test calls Open itself, so it can pass its own [Main]
        // lines or add a table first.
        PutStandardRows();
    }

    // CF_HTML of a fragment, as an HTML item would put it (its HTML part follows the marker's
    // line break).
    static void PutHtml(const wchar_t* fragment) {
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        PutHtmlOnClipboard(CString(L"\r\n") + fragment);
        ::CloseClipboard();
    }

    CString EditorText() const { return conf()->m_edit.GetWindowText(); }
};

TEST_F(ConfDlgEditorsTest, HtmlFragmentGoesToTheCaretBelowTheMarker) {
    Open();
    Select(L"Single");
    PutHtml(L"<b>bold</b>");
    // Offset 3 is counted in "single", before the marker exists. The command puts the marker line
    // in front of the text, so the insertion point has to shift by the marker's length for the
    // fragment to land between "sin" and "gle".
    conf()->m_edit.SetSel(3, 3);
    conf()->InsertClipboardHtmlFragment();
    const CString marker = CString(PasteAsHtmlMarker) + L"\r\n";
    EXPECT_EQ(EditorText(), marker + L"sin<b>bold</b>gle");
    // A second fragment adds no second marker.
    const int end = conf()->m_edit.GetWindowTextLength();
    conf()->m_edit.SetSel(end, end);
    conf()->InsertClipboardHtmlFragment();
    EXPECT_EQ(EditorText(), marker + L"sin<b>bold</b>gle<b>bold</b>");
    EXPECT_TRUE(conf()->SaveCurrentItemText(nullptr));
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), EditorText());
}

TEST_F(ConfDlgEditorsTest, WholeHtmlReplacesTheTextAndNothingElseTakesIt) {
    Open();
    Select(L"Single");
    PutHtml(L"<i>all</i>");
    conf()->InsertClipboardHtml();
    EXPECT_TRUE(IsHtmlItemText(EditorText()));
    EXPECT_EQ(EditorText().Find(L"single"), -1);
    EXPECT_NE(EditorText().Find(L"<i>all</i>"), -1);

    // Not on an RTF string, not without HTML on the clipboard.
    Select(L"Rich");
    // The clipboard still holds the HTML here, so it is the item's type that stops both commands.
    conf()->InsertClipboardHtml();
    conf()->InsertClipboardHtmlFragment();
    EXPECT_EQ(conf()->m_richEdit.GetPlainText(), L"");
    Select(L"Alpha");
    // This empties the clipboard first, so the HTML is gone and Unicode text alone remains.
    CopyTextToClipboardForTest(L"plain only");
    conf()->InsertClipboardHtmlFragment();
    EXPECT_EQ(EditorText(), L"alpha text");
}

TEST_F(ConfDlgEditorsTest, HtmlCommandsChangeNothingInTheReadOnlyView) {
    Open(L"asReadOnly=1\r\n");
    Select(L"Single");
    PutHtml(L"<b>x</b>");
    // Called directly, not through a menu, so the refusal has to come from the commands
    // themselves.
    conf()->InsertClipboardHtml();
    conf()->InsertClipboardHtmlFragment();
    EXPECT_EQ(EditorText(), L"single");
}

TEST_F(ConfDlgEditorsTest, MacroTextGoesIntoTheShownEditorAndIsSaved) {
    Open();
    Select(L"Alpha");
    conf()->m_edit.SetSel(0, 0);
    conf()->InsertMacroText(L"%Clip()%");
    Select(L"Rich");
    conf()->InsertMacroText(L"%Env(PATH)%");
    // Selecting another item saves the one being left: Alpha was written when Rich was selected,
    // and Rich is written here.
    Select(L"Folder");
    conf()->InsertMacroText(L"nothing");
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=2"), L"%Clip()%alpha text");
    // The row holds RTF, so the macro is searched for within it instead of being compared with the
    // whole cell.
    EXPECT_NE(Cell(CommonDb(), L"select data from common where id=5").Find(L"%Env(PATH)%"), -1);
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=1"), L"");
}

TEST_F(ConfDlgEditorsTest, DeactivationSavesTheText) {
    Open();
    Select(L"Single");
    TypeText(L"saved on leaving the window");
    // Another window of the thread takes the activation.
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                   nullptr, nullptr, nullptr, nullptr);
    ::SetActiveWindow(conf()->m_hWnd);
    ::SetActiveWindow(other);
    // No other item was selected and no save was asked for, so the text can have reached the row
    // through the deactivation alone.
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"),
              L"saved on leaving the window");
    ::DestroyWindow(other);
}

TEST_F(ConfDlgEditorsTest, DictionaryKeepsNameOrderAfterAddAndRename) {
    {
        // The inner block closes this connection before the window opens the same database.
        CppSQLite3DB db;
        db.Open(CommonDb());
        db.ExecuteCommand(L"CREATE TABLE IF NOT EXISTS dictionary (id INTEGER PRIMARY KEY, pid "
                          L"INTEGER, pos INTEGER, type integer, name TEXT, data TEXT, int1 "
                          L"INTEGER, int2 INTEGER, t1 TEXT, t2 TEXT);");
        // Both rows have position 0, so the expected order has to come from the names.
        db.ExecuteCommand(L"INSERT INTO dictionary VALUES(1,0,0,2,'bravo','b',0,0,'','')");
        db.ExecuteCommand(L"INSERT INTO dictionary VALUES(2,0,0,2,'delta','d',0,0,'','')");
    }
    Open();
    conf()->SwitchView(CommonDictionary);
    m_addAnswer = {L"charlie", 2, false};
    CopyTextToClipboardForTest(L"c text");
    conf()->OnAddItem();
    // "charlie" was added last but stands between its neighbours by name, and stays selected.
    EXPECT_EQ(Level(nullptr), (Names{L"bravo", L"charlie", L"delta"}));
    EXPECT_EQ(ctree().GetItemText(ctree().GetSelectedItem()), L"charlie");
    EXPECT_EQ(Cell(CommonDb(), L"select data from dictionary where name='charlie'"), L"c text");

    // The selected "charlie" becomes "alpha" and moves from second to first place; the selection
    // has to follow it.
    m_renameText = L"alpha";
    conf()->OnRenameItem();
    EXPECT_EQ(Level(nullptr), (Names{L"alpha", L"bravo", L"delta"}));
    EXPECT_EQ(ctree().GetItemText(ctree().GetSelectedItem()), L"alpha");
}

} // namespace

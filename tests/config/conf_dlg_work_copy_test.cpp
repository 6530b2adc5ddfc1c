// The configuration window's working copies with caching on: changes that a killed program
// left in the working copy, a database file missing at the start, the question before an
// unrefreshed copy is saved, and a stored view outside the four.
#include "conf_dlg_fixture.h"
#include "settings/globals.h"
#include "store/database_copy.h"
#include "store/unsaved_mark.h"

namespace {

using Names = std::vector<CString>;

const wchar_t kCaching[] = L"UseCachingDB=1\r\n";

class ConfDlgWorkCopyTest : public ConfDlgFixture {
protected:
    void SetUp() override {
        ConfDlgFixture::SetUp();
        PutStandardRows();
    }

    CString WorkCopy() const { return m_root.File(L"Local\\Cache\\Common.db"); }
    CString Mark() const { return UnsavedMarkPath(WorkCopy()); }

    // Adds the string "Survivor" with its text in the window and leaves it, so that both are
    // in the working copy; then the program ends as a kill ends it: no copy back, the working
    // copy and its mark as they are on disk.
    void AddStringThenKill() {
        Open(kCaching);
        Select(L"Single");
        m_addAnswer = {L"Survivor", 2, false};
        CopyTextToClipboardForTest(L"");
        conf()->OnAddItem();
        ASSERT_NE(Item(L"Survivor"), nullptr);
        TypeText(L"kept text");
        Select(L"Alpha");
        ASSERT_EQ(Cell(WorkCopy(), L"select data from common where name='Survivor'"), L"kept text");
        ASSERT_EQ(Number(CommonDb(), L"select count(*) from common where name='Survivor'"), 0);
        ASSERT_TRUE(PathExists(Mark()));
        // What a kill does not do: copy back.
        conf()->m_bModified = false;
        CloseWindow();
        StopDialog();
        ASSERT_TRUE(PathExists(Mark()));
        ASSERT_EQ(Number(CommonDb(), L"select count(*) from common where name='Survivor'"), 0);
    }

    // The questions (not messages) shown since the last clear.
    std::vector<ShownBox> Questions() const {
        std::vector<ShownBox> questions;
        for (const ShownBox& box : m_shown) {
            if ((box.type & MB_TYPEMASK) != MB_OK)
                questions.push_back(box);
        }
        return questions;
    }

    static int Count(const CString& path, const wchar_t* name) {
        const CString sql = CString(L"select count(*) from common where name='") + name + L"'";
        return Number(path, sql.GetString());
    }
};

TEST_F(ConfDlgWorkCopyTest, ChangesLeftAtAKillAreSavedWhenTheUserSaysYes) {
    AddStringThenKill();
    m_shown.clear();
    m_answers = {IDYES};
    StartDialog();

    const std::vector<ShownBox> questions = Questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    EXPECT_NE(questions[0].text.Find(L"did not reach the database"), -1);
    EXPECT_NE(questions[0].text.Find(CommonDb()), -1);
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where name='Survivor'"), L"kept text");
    EXPECT_EQ(Cell(WorkCopy(), L"select data from common where name='Survivor'"), L"kept text");
    EXPECT_FALSE(PathExists(Mark()));
    EXPECT_NE(Find(L"Survivor"), nullptr);

    GetConfigHooks().openMainWindow();
    ASSERT_NE(conf(), nullptr);
    EXPECT_NE(Item(L"Survivor"), nullptr);
    EXPECT_FALSE(conf()->m_bModified);
}

TEST_F(ConfDlgWorkCopyTest, ChangesLeftAtAKillAreDiscardedWhenTheUserSaysNo) {
    AddStringThenKill();
    m_shown.clear();
    m_answers = {IDNO};
    StartDialog();

    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Count(CommonDb(), L"Survivor"), 0);
    EXPECT_EQ(Count(WorkCopy(), L"Survivor"), 0);
    EXPECT_FALSE(PathExists(Mark()));
    EXPECT_EQ(Find(L"Survivor"), nullptr);
    EXPECT_NE(Find(L"Single"), nullptr);
}

// The save at the start fails (the database is locked): the changes stay in the working copy,
// the selection tree shows them, and the window copies them back when it closes.
TEST_F(ConfDlgWorkCopyTest, ChangesThatCouldNotBeSavedAtStartAreSavedFromTheWindow) {
    AddStringThenKill();
    m_shown.clear();
    m_answers = {IDYES};
    {
        DatabaseWriteLock lock(CommonDb());
        SetDatabaseCopyBusyTimeout(50);
        StartDialog();
        SetDatabaseCopyBusyTimeout(60000);
    }
    EXPECT_TRUE(ShownStartingWith(L"The changes could not be saved into "));
    EXPECT_TRUE(PathExists(Mark()));
    EXPECT_EQ(Count(CommonDb(), L"Survivor"), 0);
    EXPECT_NE(Find(L"Survivor"), nullptr);

    GetConfigHooks().openMainWindow();
    ASSERT_NE(conf(), nullptr);
    EXPECT_NE(Item(L"Survivor"), nullptr);
    EXPECT_TRUE(conf()->m_bModified);
    CloseWindow();
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where name='Survivor'"), L"kept text");
    EXPECT_FALSE(PathExists(Mark()));
}

// A refresh inside the window drops the window's own changes, as Reopen Database always did,
// and takes their mark with them; a save removes it too.
TEST_F(ConfDlgWorkCopyTest, MarkFollowsTheWindowsChanges) {
    Open(kCaching);
    EXPECT_FALSE(PathExists(Mark()));
    conf()->OnMarkBold();
    EXPECT_TRUE(conf()->m_bModified);
    EXPECT_TRUE(PathExists(Mark()));
    conf()->SendMessage(WM_COMMAND, ID_REOPEN_DATABASE);
    EXPECT_FALSE(conf()->m_bModified);
    EXPECT_FALSE(PathExists(Mark()));

    conf()->OnMarkBold();
    EXPECT_TRUE(PathExists(Mark()));
    conf()->SendMessage(WM_COMMAND, ID_SAVE_DATABASE);
    EXPECT_FALSE(PathExists(Mark()));
    EXPECT_EQ(Number(CommonDb(), L"select int1 from common where id=1"), 1);

    // Caching off: the database is written directly, and there is nothing to mark.
    CloseWindow();
    StopDialog();
    Open(L"UseCachingDB=0\r\n");
    conf()->OnMarkBold();
    EXPECT_FALSE(PathExists(Mark()));
    EXPECT_FALSE(PathExists(UnsavedMarkPath(CommonDb())));
}

// Moved away, or on a share that is not mounted: the file is named, not created empty, and
// the working copy of the last run is used as it is.
TEST_F(ConfDlgWorkCopyTest, MissingDatabaseAtStartKeepsTheWorkingCopy) {
    Open(kCaching);
    CloseWindow();
    StopDialog();
    const CString away = m_root.File(L"Roaming\\Common.away");
    ASSERT_TRUE(MoveFileW(CommonDb(), away));
    m_shown.clear();
    StartDialog();

    EXPECT_TRUE(ShownStartingWith(
        (L"The database file " + CommonDb() + L" was not found.\nThe working copy " + WorkCopy())
            .GetString(),
        MB_ICONWARNING));
    EXPECT_FALSE(PathExists(CommonDb()));
    EXPECT_EQ(RowCount(WorkCopy()), 5);
    EXPECT_NE(Find(L"Single"), nullptr);

    GetConfigHooks().openMainWindow();
    ASSERT_NE(conf(), nullptr);
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Rich"}));
    EXPECT_FALSE(PathExists(CommonDb()));
}

// The working copy could not be refreshed (its database was missing at the start and is back
// now): Cancel stays in the view, No goes on without saving, Yes saves.
TEST_F(ConfDlgWorkCopyTest, UnrefreshedCopyQuestionSavesDiscardsOrStays) {
    Open(kCaching);
    CloseWindow();
    StopDialog();
    const CString away = m_root.File(L"Roaming\\Common.away");
    ASSERT_TRUE(MoveFileW(CommonDb(), away));
    StartDialog();
    ASSERT_TRUE(MoveFileW(away, CommonDb()));
    GetConfigHooks().openMainWindow();
    ASSERT_NE(conf(), nullptr);

    const struct {
        int answer;
        int view;
        const wchar_t* saved;
    } cases[] = {
        {IDCANCEL, CommonDatabase, L"single"},
        {IDNO, LocalDatabase, L"single"},
        {IDYES, LocalDatabase, L"edited"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        conf()->SwitchView(CommonDatabase);
        Select(L"Single");
        TypeText(L"edited");
        Select(L"Alpha");
        EXPECT_TRUE(PathExists(Mark()));
        m_shown.clear();
        m_answers = {c.answer};

        conf()->SwitchView(LocalDatabase);

        const std::vector<ShownBox> questions = Questions();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
        EXPECT_NE(questions[0].text.Find(L"could not be refreshed"), -1);
        EXPECT_EQ(conf()->m_nView, c.view);
        EXPECT_EQ(static_cast<bool>(conf()->m_bModified), c.answer == IDCANCEL);
        EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), c.saved);
        EXPECT_EQ(PathExists(Mark()), c.answer == IDCANCEL);
    }
    // Saved, the copy is in step again. Unrefreshed once more, closing asks the same, and No
    // closes the window without saving.
    conf()->SwitchView(CommonDatabase);
    ASSERT_TRUE(MoveFileW(CommonDb(), away));
    conf()->SendMessage(WM_COMMAND, ID_REOPEN_DATABASE);
    ASSERT_TRUE(MoveFileW(away, CommonDb()));
    m_shown.clear();
    m_answers = {IDNO};
    Select(L"Single");
    TypeText(L"at the close");
    Select(L"Alpha");
    conf()->OnExit();
    PumpPending();
    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_EQ(conf(), nullptr);
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), L"edited");
}

TEST_F(ConfDlgWorkCopyTest, StoredViewOutsideTheFourOpensTheCommonDatabase) {
    const struct {
        const wchar_t* stored;
        int view;
        const wchar_t* title;
    } cases[] = {
        {L"3", CommonDatabase, L"Verbantine - Common database"},
        {L"17", CommonDatabase, L"Verbantine - Common database"},
        {L"31", CommonDatabase, L"Verbantine - Common database"},
        {L"99", CommonDatabase, L"Verbantine - Common database"},
        {L"2", LocalDatabase, L"Verbantine - Local database"},
        {L"16", CommonDictionary, L"Verbantine - Common Dictionary"},
        {L"32", LocalDictionary, L"Verbantine - Local Dictionary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.stored).ToUtf8());
        Open(CString(L"ViewLocalBD=") + c.stored + L"\r\n");
        EXPECT_EQ(conf()->m_nView, c.view);
        EXPECT_EQ(conf()->GetWindowText(), c.title);
        if (c.view == CommonDatabase) {
            EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Rich"}));
            EXPECT_TRUE(::GetMenuState(::GetMenu(conf()->m_hWnd), ID_VIEW_COMMON_DB, MF_BYCOMMAND) &
                        MF_CHECKED);
        }
        CloseWindow();
        StopDialog();
    }
}

} // namespace

// The configuration window's keyboard map, its search filter and the service commands.
#include "conf_dlg_fixture.h"
#include "config/shell_run.h"
#include "framework/commondlg.h"
#include "settings/globals.h"
#include "settings/lang_text.h"

namespace {

using Names = std::vector<CString>;

// Shell requests land in m_runs instead of starting programs, so a test can check what the window
// would have opened. GoogleTest builds a new fixture object for each test, so the list starts
// empty.
class ConfDlgServiceTest : public ConfDlgFixture {
protected:
    void SetUp() override {
        ConfDlgFixture::SetUp();
        // The rows go in before a test opens the window, because the window fills its tree from
        // the database when it opens.
        PutStandardRows();
        // The handler holds this, so TearDown has to remove it before the fixture object is
        // destroyed.
        SetShellRunHandler([this](const ShellRunRequest& request) {
            m_runs.push_back(request);
            return true;
        });
    }
    void TearDown() override {
        SetShellRunHandler({});
        // Handlers set in the export tests refer to the fixture or to locals of a test body that
        // has already ended. Left in place, the next file dialog would call into dead objects.
        SetFileDialogHandler({});
        SetCtrl(false);
        ConfDlgFixture::TearDown();
    }

    // The thread's key state that GetKeyState reads.
    static void SetCtrl(bool down) {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        // GetKeyState reports a key as down through its high bit, hence 0x80.
        keys[VK_CONTROL] = down ? 0x80 : 0;
        // Shift is cleared too, so a Shift state already held by the thread cannot turn Ctrl+A
        // into another combination.
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
    }

    // Runs a key through the window's keyboard map as the message loop does.
    bool PressKey(HWND target, UINT key, bool ctrl = false, UINT message = WM_KEYDOWN) {
        // The key state must be set before the call, since the message itself carries no modifier.
        // PreTranslateMessage is called directly and nothing is dispatched afterwards, so a key
        // the map does not take has no effect on the control.
        SetCtrl(ctrl);
        MSG msg = {target, message, key, 0, 0, {0, 0}};
        const bool handled = conf()->PreTranslateMessage(&msg) != FALSE;
        // Ctrl is released before returning; otherwise later keys and messages of the same thread
        // would still see it down.
        SetCtrl(false);
        return handled;
    }

    void Search(const wchar_t* text) {
        // SetWindowText sends EN_CHANGE, as typing does.
        conf()->m_editSearch.SetWindowText(text);
    }

    std::vector<ShellRunRequest> m_runs;
};

TEST_F(ConfDlgServiceTest, KeyboardMap) {
    Open();
    CVerbantineDlg* dlg = conf();
    const HWND tree = dlg->m_tree.m_hWnd;
    const HWND edit = dlg->m_edit.m_hWnd;
    const HWND search = dlg->m_editSearch.m_hWnd;
    // Each row names the control that would have the focus. The map sees it as the message's
    // target window, which is how the same key can act differently in the tree, the editor and the
    // search box.
    const struct {
        const char* name;
        HWND target;
        UINT key;
        bool ctrl;
    } keys[] = {
        {"Esc in the tree", tree, VK_ESCAPE, false},
        {"Esc in the editor", edit, VK_ESCAPE, false},
        {"Esc in the search box", search, VK_ESCAPE, false},
        {"F9", edit, VK_F9, false},
        {"Ctrl+F12 outside the editor", tree, VK_F12, true},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(PressKey(k.target, k.key, k.ctrl));
        // Esc never closes the window.
        ASSERT_NE(conf(), nullptr);
        EXPECT_TRUE(::IsWindowVisible(conf()->m_hWnd));
    }

    // Delete and Enter act on the tree only.
    Select(L"Single");
    // The answer and the new name are prepared although neither should be used. If Delete or Enter
    // reached the tree's command by mistake, the command would then run through and the check of
    // row 4 would fail.
    m_answers = {IDYES};
    m_renameText = L"Not this";
    PressKey(edit, VK_DELETE);
    PressKey(search, VK_RETURN);
    EXPECT_EQ(Cell(CommonDb(), L"select name from common where id=4"), L"Single");
    // Ctrl+A in the search box is not the editor's select-all.
    conf()->m_editSearch.SetWindowText(L"");
    // A caret at 2 with nothing selected is the marker: the editor's select-all would move the
    // start to 0.
    dlg->m_edit.SetSel(2, 2);
    PressKey(search, 'A', true);
    int s0 = -1;
    int s1 = -1;
    dlg->m_edit.GetSel(s0, s1);
    EXPECT_EQ(s0, 2);

    // Ctrl+A selects the whole plain text.
    Select(L"Single");
    // Starts from a bare caret, so that the full selection found below can come from the key
    // alone.
    dlg->m_edit.SetSel(1, 1);
    EXPECT_TRUE(PressKey(edit, 'A', true));
    int start = -1;
    int end = -1;
    dlg->m_edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, dlg->m_edit.GetWindowText().GetLength());
    // Without this an empty editor would pass, as 0 to 0 is also its whole text.
    EXPECT_GT(end, 0);

    // Ctrl+Down and Ctrl+Up move; F2 renames; Delete in the tree deletes after the question.
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Rich"}));
    // Single stands between Folder and Rich, so one step down swaps it with Rich and one step up
    // swaps it back.
    EXPECT_TRUE(PressKey(tree, VK_DOWN, true));
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Rich", L"Single"}));
    EXPECT_TRUE(PressKey(tree, VK_UP, true));
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Rich"}));
    m_renameText = L"Renamed";
    EXPECT_TRUE(PressKey(tree, VK_F2, true)); // Ctrl+F2 renames like F2
    // The row is looked up by its id, which a rename leaves alone.
    EXPECT_EQ(Cell(CommonDb(), L"select name from common where id=4"), L"Renamed");
    // Assigning replaces the list, including the answer that Delete in the editor left unused.
    m_answers = {IDYES};
    EXPECT_TRUE(PressKey(tree, VK_DELETE));
    EXPECT_EQ(Number(CommonDb(), L"select count(*) from common where id=4"), 0);

    // F3 adds; Alt+Down moves in the tree from the editor.
    m_addAnswer.title = L"Added";
    EXPECT_TRUE(PressKey(tree, VK_F3));
    EXPECT_EQ(Number(CommonDb(), L"select count(*) from common where name='Added'"), 1);
    // With Alt down Windows sends WM_SYSKEYDOWN instead of WM_KEYDOWN, so this message is built by
    // hand.
    MSG alt = {edit, WM_SYSKEYDOWN, VK_DOWN, 0, 0, {0, 0}};
    dlg->PreTranslateMessage(&alt);
    // The map rewrites the message in place. Sent on by the loop, it then reaches the tree as a
    // plain Down key, although the editor had the focus.
    EXPECT_EQ(alt.hwnd, tree);
    EXPECT_EQ(alt.message, static_cast<UINT>(WM_KEYDOWN));
}

TEST_F(ConfDlgServiceTest, EnterInTheTreeTogglesAFolderAndRenamesAString) {
    Open();
    Select(L"Folder");
    const HTREEITEM folder = Item(L"Folder");
    // The state is read first and compared with its opposite afterwards, so the test does not
    // depend on whether the folder starts open or closed.
    const bool expanded = (ctree().GetItemState(folder, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    EXPECT_TRUE(PressKey(ctree().m_hWnd, VK_RETURN));
    EXPECT_NE((ctree().GetItemState(folder, TVIS_EXPANDED) & TVIS_EXPANDED) != 0, expanded);
    Select(L"Single");
    m_renameText = L"By Enter";
    EXPECT_TRUE(PressKey(ctree().m_hWnd, VK_RETURN));
    EXPECT_EQ(Cell(CommonDb(), L"select name from common where id=4"), L"By Enter");
}

TEST_F(ConfDlgServiceTest, SearchFiltersAndClearingRestoresTheSelection) {
    Open();
    // One letter is enough to switch the filter on; the second search narrows it without clearing
    // first.
    Search(L"a");
    EXPECT_TRUE(conf()->m_bFiltered);
    Search(L"al");
    EXPECT_EQ(Level(Item(L"Folder")), (Names{L"Alpha"}));
    // The selection is made in the filtered tree, and the check after clearing expects to find it
    // again in the full one.
    Select(L"Alpha");
    EXPECT_EQ(Item(L"Single"), nullptr);
    // While filtered: no add, no move, no drag.
    EXPECT_FALSE(conf()->IsGateOpen(ID_ADD_ITEM));
    EXPECT_FALSE(ctree().m_bDragAllowed);
    const int rows = Number(CommonDb(), L"select count(*) from common");
    // The handler is called directly, past the closed gate, so it has to refuse by itself. An
    // unchanged row count shows that it did.
    conf()->OnAddItem();
    EXPECT_EQ(Number(CommonDb(), L"select count(*) from common"), rows);

    Search(L"");
    EXPECT_FALSE(conf()->m_bFiltered);
    EXPECT_EQ(Level(nullptr), (Names{L"Folder", L"Single", L"Rich"}));
    EXPECT_EQ(ctree().GetItemText(ctree().GetSelectedItem()), L"Alpha");
    EXPECT_TRUE(conf()->IsGateOpen(ID_ADD_ITEM));
    EXPECT_TRUE(ctree().m_bDragAllowed);
}

TEST_F(ConfDlgServiceTest, DeleteWhileFilteredRenumbersOnClear) {
    // The values are id, parent, position, type, name and text: Gamma becomes the third string of
    // the folder, after Alpha and Beta.
    PutCommonRows(CommonDb(), {L"6,1,3,2,'Gamma','gamma'"});
    Open();
    Search(L"alpha");
    Select(L"Alpha");
    m_answers = {IDYES};
    // Beta and Gamma are hidden by the filter at this moment. Removing Alpha leaves them at
    // positions 2 and 3, and the renumbering to 1 and 2 is expected once the filter is cleared.
    conf()->OnDeleteItem();
    EXPECT_EQ(Number(CommonDb(), L"select count(*) from common where id=2"), 0);
    conf()->ClearSearch();
    EXPECT_EQ(Level(Item(L"Folder")), (Names{L"Beta", L"Gamma"}));
    // The inner select sorts the rows before group_concat joins them, so the result reads in tree
    // order.
    EXPECT_EQ(Cell(CommonDb(), L"select group_concat(pos) from (select pos from common where "
                               L"pid=1 order by pos)"),
              L"1,2");
}

TEST_F(ConfDlgServiceTest, RefusedSaveOnClearKeepsTheFilter) {
    Open();
    Search(L"single");
    Select(L"Single");
    TypeText(L"pending");
    {
        // While the lock lives, writes to the database fail. The block ends it before the second
        // attempt below.
        DatabaseWriteLock lock(CommonDb());
        // Clearing reloads the tree, so the pending text has to be saved first. When that fails,
        // the filter, the search text and the editor must stay as they were.
        conf()->ClearSearch();
    }
    EXPECT_TRUE(ShownStartingWith(L"Verbantine: Can't update text."));
    // Still filtered: the commands that would act on hidden rows stay off.
    EXPECT_TRUE(conf()->m_bFiltered);
    EXPECT_EQ(conf()->m_editSearch.GetWindowText(), L"single");
    EXPECT_FALSE(conf()->IsGateOpen(ID_ADD_ITEM));
    // Rich does not match "single", so its absence shows that the tree was not reloaded behind the
    // flag.
    EXPECT_EQ(Item(L"Rich"), nullptr);
    // With the lock gone the same call saves the text and then lifts the filter.
    conf()->ClearSearch();
    EXPECT_FALSE(conf()->m_bFiltered);
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), L"pending");
}

TEST_F(ConfDlgServiceTest, ExportWritesTheWholeStringsTree) {
    const CString path = m_root.File(L"export.txt");
    FileDialogRequest asked;
    SetFileDialogHandler([&](FileDialogRequest& request) {
        // The request is copied before the file name is filled in, so the checks below see what
        // the window asked for and not the answer.
        asked = request;
        request.fileName = path;
        return true;
    });
    Open();
    // In a dictionary view too, the strings tree of its database is written.
    conf()->SwitchView(CommonDictionary);
    // SendMessage returns after the command has run, so the file can be read at once.
    conf()->SendMessage(WM_COMMAND, ID_EXPORT_TO_TXT, 0);
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.defaultExt, L"txt");
    // Descriptions and patterns alternate, separated by bars, with a bar after the last pattern.
    EXPECT_EQ(asked.filter, L"txt files|*.txt|All Files|*.*|");
    EXPECT_EQ(asked.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    // The file starts with the UTF-8 byte order mark. The folder's strings follow its heading, and
    // one extra line break closes the folder before the top-level strings. Rich has no text, so
    // its title line is followed by line breaks alone.
    EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBF"
                                   "----------  Folder  -----------\r\n\r\n"
                                   " * Alpha:\r\n\r\nalpha text\r\n\r\n\r\n"
                                   " * Beta:\r\n\r\nbeta text\r\n\r\n\r\n"
                                   "\r\n"
                                   " * Single:\r\n\r\nsingle\r\n\r\n\r\n"
                                   " * Rich:\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(ConfDlgServiceTest, ExportToAFileThatCannotBeCreatedSaysSo) {
    SetFileDialogHandler([this](FileDialogRequest& request) {
        // The parent folder does not exist, and creating a file does not create its folder, so the
        // export fails at its first step.
        request.fileName = m_root.File(L"no such folder\\export.txt");
        return true;
    });
    Open();
    conf()->OnExportToTxt();
    EXPECT_TRUE(ShownStartingWith(L"Verbantine: Can't create the file "));
}

TEST_F(ConfDlgServiceTest, StatisticsReportCountsTheShownTree) {
    WriteSettings(L"[Stat]\r\nRun=7\r\nInsert=10\r\nClipInsert=3\r\n");
    // The counters are global to the test program, so their values are kept and put back at the
    // end.
    const int inserts = g_nInsertCount;
    const int clipInserts = g_nClipInsertCount;
    Open(L"");
    g_nInsertCount = 2;
    g_nClipInsertCount = 1;
    // The stored figures are written again after Open, so that counting done while the program
    // starts cannot shift the expected report.
    WritePrivateProfileStringW(L"Stat", L"Run", L"7", Settings());
    WritePrivateProfileStringW(L"Stat", L"Insert", L"10", Settings());
    WritePrivateProfileStringW(L"Stat", L"ClipInsert", L"3", Settings());
    // Unfiltered, the strings are Alpha, Beta, Single and Rich. The search for "beta" leaves that
    // string and the folder it is in.
    const struct {
        const wchar_t* search;
        const char* counts;
    } cases[] = {
        {L"", "Number of Folders = 1\nNumber of Strings = 4\n "},
        {L"beta", "Number of Folders = 1\nNumber of Strings = 1\n "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.search).ToUtf8());
        Search(c.search);
        // Emptied on each pass, since exactly one request is expected per report.
        m_runs.clear();
        conf()->SendMessage(WM_COMMAND, ID_STATISTICS, 0);
        ASSERT_EQ(m_runs.size(), 1u);
        EXPECT_EQ(m_runs[0].verb, L"open");
        EXPECT_EQ(m_runs[0].file, StatisticsReportPath());
        EXPECT_EQ(m_runs[0].show, SW_SHOW);
        // Insertions are the stored figure plus this session's: 10 + 2 = 12, and 3 + 1 = 4 for the
        // clipboard history. The runs are reported as stored.
        std::string expected = "***********  Verbantine report  ***********\n\n"
                               "Number of Runs = 7\n"
                               "Number of Insertions = 12\n"
                               "Number of Insertions from Clipboard History = 4\n\n";
        expected += c.counts;
        std::string text = ReadFileBytes(StatisticsReportPath());
        // Text mode: every line feed as CR LF.
        std::string lf;
        // Drops the CR of each CR LF pair. A CR standing alone is kept and would make the
        // comparison fail.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            lf += text[i];
        }
        EXPECT_EQ(lf, expected);
        // The loop above accepts a bare LF as well, so this catches it: the blank lines must read
        // CR LF CR LF, which never puts two LF side by side.
        EXPECT_EQ(text.find("\n\n"), std::string::npos);
    }
    g_nInsertCount = inserts;
    g_nClipInsertCount = clipInserts;
}

TEST_F(ConfDlgServiceTest, HelpWebPagesAndTheBackupFolderOpenThroughTheShell) {
    const CString backup = m_root.File(L"Backups here\\");
    WriteSettings(CString(L"[main]\r\nBackupPath=") + backup + L"\r\n");
    StartDialog();
    ASSERT_TRUE(GetConfigHooks().openMainWindow);
    GetConfigHooks().openMainWindow();
    ASSERT_NE(conf(), nullptr);

    conf()->SendMessage(WM_COMMAND, ID_OPEN_BACKUP_FOLDER, 0);
    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0].file, backup);
    // The test does not create this folder itself, yet it must exist by the time it is opened.
    EXPECT_TRUE(PathExists(backup));

    std::vector<CString> help;
    // Help goes through a runner of its own and not through the shell handler, so it is collected
    // in a separate list.
    SetHelpViewerRunner([&help](const CString& parameters) { help.push_back(parameters); });
    conf()->SendMessage(WM_COMMAND, ID_CONF_HELP, 0);
    // Removed at once, because the runner refers to the local list.
    SetHelpViewerRunner({});
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0], g_strProgramFolder + L"Verbantine.chm");

    // The about box from its menu item and from Alt+F1, without owner.
    std::vector<CWnd*> abouts;
    GetConfigHooks().about = [&abouts](CWnd* parent) { abouts.push_back(parent); };
    conf()->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    MSG altF1 = {conf()->m_tree.m_hWnd, WM_SYSKEYDOWN, VK_F1, 0, 0, {0, 0}};
    EXPECT_TRUE(conf()->PreTranslateMessage(&altF1));
    // One entry comes from the menu command and one from the key, both with a null parent.
    EXPECT_EQ(abouts, (std::vector<CWnd*>{nullptr, nullptr}));
    int wizards = 0;
    GetConfigHooks().startWizard = [&wizards] { ++wizards; };
    conf()->SendMessage(WM_COMMAND, ID_RUN_WIZARD, 0);
    EXPECT_EQ(wizards, 1);
    m_runs.resize(1);

    for (UINT id :
         {ID_VIEW_TUTORIAL, ID_HOME_PAGE, ID_FORUM, ID_FEEDBACK, ID_NEWSLETTER, ID_SOCIAL_PAGE}) {
        SCOPED_TRACE(id);
        m_runs.clear();
        conf()->SendMessage(WM_COMMAND, id, 0);
        ASSERT_EQ(m_runs.size(), 1u);
        EXPECT_EQ(m_runs[0].file, WebPageAddress(id));
        // The check above compares with the same lookup the window may use, so an empty address
        // could pass it; the prefix check would not let it through.
        EXPECT_EQ(m_runs[0].file.Left(8), L"https://");
    }
}

TEST_F(ConfDlgServiceTest, BackupNowWritesAnArchiveOfTheDatabaseFiles) {
    TestFolder backups;
    WriteSettings(CString(L"[main]\r\nBackupPath=") + backups.Path() + L"\r\n[Main]\r\n");
    StartDialog();
    GetConfigHooks().openMainWindow();
    ASSERT_NE(conf(), nullptr);
    conf()->SendMessage(WM_COMMAND, ID_BACKUP_NOW, 0);
    WIN32_FIND_DATAW found = {};
    // The archive's name is not fixed here, so any zip in the folder will do. The folder was made
    // for this test, so a match comes from this backup.
    HANDLE search = ::FindFirstFileW(backups.Path() + L"*.zip", &found);
    EXPECT_NE(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE)
        ::FindClose(search);
    // The success message names the archive.
    ASSERT_FALSE(m_shown.empty());
    // Find returns -1 when the text is absent. The last box is checked, as earlier ones may belong
    // to the start.
    EXPECT_NE(m_shown.back().text.Find(backups.Path()), -1);
}

} // namespace

namespace {

TEST_F(ConfDlgServiceTest, TerminateSavesFirstThenAsksTheSelectionDialogToExit) {
    Open();
    const bool confirm = g_bConfirmationAtExit;
    // The question must be switched on, or its absence after the failed save would prove nothing.
    g_bConfirmationAtExit = true;
    Select(L"Single");
    TypeText(L"pending at the end");
    {
        // The text cannot be saved: the program does not end and nothing is asked.
        DatabaseWriteLock lock(CommonDb());
        conf()->SendMessage(WM_COMMAND, ID_TERMINATE, 0);
    }
    // The order matters: a failed save ends the command before the selection dialog is asked to
    // exit.
    EXPECT_TRUE(ShownStartingWith(L"Verbantine: Can't update text."));
    EXPECT_FALSE(ShownStartingWith(L"Do you want to close Verbantine?", MB_ICONWARNING));
    // Saved, then the selection dialog's Exit asks; No keeps the program.
    m_answers = {IDNO};
    conf()->SendMessage(WM_COMMAND, ID_TERMINATE, 0);
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), L"pending at the end");
    EXPECT_TRUE(ShownStartingWith(L"Do you want to close Verbantine?", MB_ICONWARNING));
    // After No, both the selection dialog and this window must still be there.
    EXPECT_TRUE(::IsWindow(m_dlg->m_hWnd));
    ASSERT_NE(conf(), nullptr);
    g_bConfirmationAtExit = confirm;
}

TEST_F(ConfDlgServiceTest, SystemMenuAboutItemOpensTheAboutBoxWithoutOwner) {
    Open();
    std::vector<CWnd*> abouts;
    GetConfigHooks().about = [&abouts](CWnd* parent) { abouts.push_back(parent); };
    conf()->SendMessage(WM_SYSCOMMAND, 16, 0);
    // The low four bits of a system command are the system's own.
    conf()->SendMessage(WM_SYSCOMMAND, 16 | 0x2, 0);
    // The second command is 0x12, which becomes 0x10 once the low four bits are masked off, so
    // both calls count.
    EXPECT_EQ(abouts, (std::vector<CWnd*>{nullptr, nullptr}));

    // Every other system command keeps its default handling.
    conf()->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(::IsIconic(conf()->m_hWnd));
    conf()->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(::IsIconic(conf()->m_hWnd));
    // Still two: neither minimizing nor restoring was taken for the about item.
    EXPECT_EQ(abouts.size(), 2u);
}

} // namespace

// The configuration window's Options commands and what the option pages reach of the window.
#include "conf_dlg_fixture.h"
#include "config/options/options3.h"
#include "settings/globals.h"
#include "settings/settings_table.h"

namespace {

// The options dialog found on the test's thread while it runs modally, answered with Cancel.
struct ShownOptions {
    HWND owner = nullptr;
    CString caption;
    int page = -1;
};
ShownOptions g_shownOptions;
bool g_optionsFound = false;

BOOL CALLBACK FindOptions(HWND window, LPARAM) {
    wchar_t className[32] = {};
    ::GetClassNameW(window, className, 32);
    if (wcscmp(className, L"#32770") != 0 || !::IsWindowVisible(window) ||
        !::GetDlgItem(window, IDCANCEL) || ::GetWindow(window, GW_OWNER) == nullptr)
        return TRUE;
    wchar_t caption[64] = {};
    ::GetWindowTextW(window, caption, 64);
    if (wcscmp(caption, L"Options") != 0)
        return TRUE;
    g_shownOptions.owner = ::GetWindow(window, GW_OWNER);
    g_shownOptions.caption = caption;
    if (HWND list = ::FindWindowExW(window, nullptr, L"ListBox", nullptr))
        g_shownOptions.page = static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
    g_optionsFound = true;
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return FALSE;
}

void CALLBACK AnswerOptions(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_optionsFound)
        ::EnumThreadWindows(::GetCurrentThreadId(), FindOptions, 0);
}

// Stands for the services of another window, to see that they come back.
class OtherServices : public ConfWindowServices {
public:
    bool IsLocalView() const override { return true; }
};

class ConfDlgOptionsTest : public ConfDlgFixture {
protected:
    void SetUp() override {
        ConfDlgFixture::SetUp();
        PutStandardRows();
    }
    void TearDown() override {
        ConfDlgFixture::TearDown();
        SetConfWindowServices(nullptr);
    }

    // Replaces the options dialog by a recorder of its parent, the page it opens with and
    // the text of the row Alpha at that moment.
    void RecordOptions() {
        GetConfigHooks().openOptions = [this](CWnd* parent) {
            m_parents.push_back(parent);
            m_pages.push_back(ReadSettingNumber(SettingId::OptionsIndex));
            m_alphaTexts.push_back(Cell(WorkingCopy(), L"SELECT data FROM common WHERE id = 2;"));
        };
    }
    CString WorkingCopy() const {
        return g_strCommonDbWorkPath.IsEmpty() ? CommonDb() : g_strCommonDbWorkPath;
    }

    std::vector<CWnd*> m_parents;
    std::vector<int> m_pages;
    std::vector<CString> m_alphaTexts;
};

TEST_F(ConfDlgOptionsTest, EachOpenerSavesTheEditAndOpensTheOptionsOverTheWindow) {
    const struct {
        const char* name;
        bool backup;
        void (*open)(CVerbantineDlg* dlg);
    } openers[] = {
        {"menu item", false,
         [](CVerbantineDlg* dlg) { dlg->SendMessage(WM_COMMAND, ID_OPTIONS, 0); }},
        {"toolbar button", false,
         [](CVerbantineDlg* dlg) {
             dlg->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OPTIONS, BN_CLICKED),
                              reinterpret_cast<LPARAM>(dlg->m_toolBar.m_hWnd));
         }},
        {"F4", false,
         [](CVerbantineDlg* dlg) {
             MSG msg = {dlg->m_tree.m_hWnd, WM_KEYDOWN, VK_F4, 0, 0, {0, 0}};
             EXPECT_TRUE(dlg->PreTranslateMessage(&msg));
         }},
        {"Backup option", true,
         [](CVerbantineDlg* dlg) { dlg->SendMessage(WM_COMMAND, ID_BACKUP_OPTIONS, 0); }},
    };
    Open(L"UseCachingDB=0\r\nOptionsIndex=2\r\n");
    RecordOptions();
    int round = 0;
    for (const auto& opener : openers) {
        SCOPED_TRACE(opener.name);
        m_parents.clear();
        m_pages.clear();
        m_alphaTexts.clear();
        WriteSetting(SettingId::OptionsIndex, 2);
        Select(L"Alpha");
        CString typed;
        typed.Format(L"edited %d", ++round);
        TypeText(typed);
        opener.open(conf());
        ASSERT_EQ(m_parents.size(), 1u);
        EXPECT_EQ(m_parents[0], conf());
        EXPECT_EQ(m_pages[0], opener.backup ? 5 : 2);
        // The text typed was in the row before the dialog came up.
        EXPECT_EQ(m_alphaTexts[0], typed);
    }
}

TEST_F(ConfDlgOptionsTest, TheRealDialogComesUpOwnedByTheWindowAndOnTheBackupPage) {
    Open(L"OptionsIndex=1\r\n");
    const struct {
        UINT command;
        int page;
    } cases[] = {{ID_OPTIONS, 1}, {ID_BACKUP_OPTIONS, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        g_shownOptions = {};
        g_optionsFound = false;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, AnswerOptions);
        conf()->SendMessage(WM_COMMAND, c.command, 0);
        ::KillTimer(nullptr, timer);
        ASSERT_TRUE(g_optionsFound);
        EXPECT_EQ(g_shownOptions.owner, conf()->m_hWnd);
        EXPECT_EQ(g_shownOptions.page, c.page);
        // Cancel leaves the window open and in front of the test.
        EXPECT_TRUE(::IsWindow(conf()->m_hWnd));
    }
}

TEST_F(ConfDlgOptionsTest, ThePagesReachTheWindowWhileItIsOpen) {
    OtherServices other;
    SetConfWindowServices(&other);
    Open(L"UseCachingDB=0\r\nViewLocalBD=1\r\n");
    ConfWindowServices& services = GetConfWindowServices();
    ASSERT_NE(&services, &other);

    const struct {
        int view;
        bool common;
        bool local;
    } views[] = {
        {CommonDatabase, true, false},
        {LocalDatabase, false, true},
        {CommonDictionary, true, false},
        {LocalDictionary, false, true},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        conf()->m_nView = v.view;
        EXPECT_EQ(services.IsCommonView(), v.common);
        EXPECT_EQ(services.IsLocalView(), v.local);
    }
    conf()->m_nView = CommonDatabase;
    conf()->OpenView(false);

    // Caching switched off with an unsaved edit: the edit is written first.
    Select(L"Alpha");
    TypeText(L"typed before caching went off");
    ASSERT_TRUE(conf()->HasUnsavedText());
    EXPECT_TRUE(services.SaveIfModified(false));
    EXPECT_FALSE(conf()->HasUnsavedText());
    EXPECT_EQ(Cell(CommonDb(), L"SELECT data FROM common WHERE id = 2;"),
              L"typed before caching went off");

    // Reopening shows what the database holds now.
    {
        CppSQLite3DB db;
        db.Open(CommonDb());
        db.ExecuteCommand(L"UPDATE common SET name = 'Renamed' WHERE id = 4;");
    }
    EXPECT_EQ(Item(L"Renamed"), nullptr);
    services.ReopenDatabase();
    EXPECT_NE(Item(L"Renamed"), nullptr);

    // The Save Database item follows the caching flag.
    const auto hasSave = [this] {
        return ::GetMenuState(::GetMenu(conf()->m_hWnd), ID_SAVE_DATABASE, MF_BYCOMMAND) !=
               static_cast<UINT>(-1);
    };
    g_bUseCachingDB = true;
    services.UpdateSaveMenuItem();
    EXPECT_TRUE(hasSave());
    g_bUseCachingDB = false;
    services.UpdateSaveMenuItem();
    EXPECT_FALSE(hasSave());

    // Reset gives the window the selection dialog's own font.
    services.ApplyFont(true);
    EXPECT_EQ(conf()->m_tree.GetFont(), m_dlg->GetFont());
    EXPECT_EQ(conf()->m_editSearch.GetFont(), m_dlg->GetFont());

    // When the window goes the previous services are back.
    CloseWindow();
    EXPECT_EQ(&GetConfWindowServices(), &other);
    SetConfWindowServices(nullptr);
    EXPECT_FALSE(GetConfWindowServices().IsCommonView());
}

} // namespace

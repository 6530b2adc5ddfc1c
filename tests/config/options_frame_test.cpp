// The options dialog's frame: the page list, the banner, the remembered page, OK and Cancel.
#include "options_fixture.h"

#include "res/options_ids.h"
#include "settings/globals.h"
#include "settings/lang_text.h"

#include <vector>

namespace {
// Reads the page's own style bit. IsWindowVisible would also depend on the parent windows being
// shown.
bool HasVisibleStyle(HWND wnd) {
    return (GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE) != 0;
}
} // namespace

class OptionsFrameTest : public OptionsFixture {};

// A stored index that names none of the nine pages, such as 12 or -1, opens the General page, as
// does a missing one.
TEST_F(OptionsFrameTest, OpensOnTheStoredPage) {
    const struct {
        const wchar_t* lines;
        int shown;
        const wchar_t* banner;
    } cases[] = {
        {L"", General, L"General Options"},
        {L"OptionsIndex=5\r\n", Backup, L"Backup"},
        {L"OptionsIndex=12\r\n", General, L"General Options"},
        {L"OptionsIndex=-1\r\n", General, L"General Options"},
        {L"OptionsIndex=7\r\n", Interface, L"Interface"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.lines).ToUtf8());
        Open(c.lines);
        EXPECT_EQ(9, m_options->m_listPages.GetCount());
        EXPECT_EQ(c.shown, m_options->m_listPages.GetCurSel());
        for (int i = 0; i < kOptionsPageCount; ++i)
            EXPECT_EQ(i == c.shown, HasVisibleStyle(PageWnd(i))) << i;
        EXPECT_EQ(CString(c.banner), m_options->m_banner.m_strText);
        EXPECT_EQ(CString(L"Options"), m_options->GetWindowText());
        // Both dialogs are closed in every case, since the next Open starts a new selection dialog
        // on new settings.
        PressCancel();
        StopDialog();
    }
}

TEST_F(OptionsFrameTest, SelectingAPageShowsOnlyItAndRetitlesTheBanner) {
    Open();
    m_options->m_listPages.SetCurSel(Databases);
    // SetCurSel from code sends no selection notification, so the handler is called by hand.
    m_options->OnSelChangePageList();
    for (int i = 0; i < kOptionsPageCount; ++i)
        EXPECT_EQ(i == Databases, HasVisibleStyle(PageWnd(i))) << i;
    EXPECT_EQ(CString(L"Databases"), m_options->m_banner.m_strText);
}

TEST_F(OptionsFrameTest, PagesLieBesideTheListInsideTheFrame) {
    Open();
    RECT list, page, frame;
    // Window rectangles are in screen coordinates, so those of different windows can be compared
    // directly.
    GetWindowRect(m_options->m_listPages, &list);
    GetWindowRect(PageWnd(General), &page);
    GetWindowRect(m_options->GetDlgItem(IDC_OPT_PAGE_FRAME), &frame);
    EXPECT_EQ(list.top, page.top);
    EXPECT_EQ(list.bottom, page.bottom);
    EXPECT_GT(page.left, list.right);
    EXPECT_EQ(frame.left, page.left);
    EXPECT_EQ(frame.right, page.right);
}

// Changes controls on six pages and then cancels. The page index is still written, as that happens
// when the dialog is destroyed, and the globals keep their loaded values.
TEST_F(OptionsFrameTest, CancelWritesOnlyThePageIndex) {
    Open(L"ShowToolTip=1\r\nSleep=100\r\n");
    SetCheck(General, IDC_GEN_TOOLTIP, false);
    SetText(PasteOptions, IDC_PO_DELAY, L"250");
    SetCheck(Other, IDC_OT_CONFIRM_EXIT, false);
    ClickRadio(HotKeyLabels, IDC_HKL_KEYS_OFF);
    SetCheck(Interface, IDC_IF_CLASSIC_VIEW, false);
    SetText(Backup, IDC_BK_DAYS, L"9");
    m_options->m_listPages.SetCurSel(Interface);
    m_options->OnSelChangePageList();
    PressCancel();
    EXPECT_EQ((SettingsMap{{L"OptionsIndex", L"7"}}), ChangedKeys());
    EXPECT_TRUE(g_bShowToolTip);
    EXPECT_EQ(100, g_nSleep);
}

// The stored index 2 is the page already shown, so writing it again changes nothing. Comparing
// bytes also catches a rewritten order or layout, which a comparison of keys would miss.
TEST_F(OptionsFrameTest, CancelLeavesTheFileByteForByte) {
    Open(L"OptionsIndex=2\r\nNeedClipHistory=1\r\nExceptApp=;notepad.exe;\r\n");
    SetCheck(ClipboardHistory, IDC_CH_ENABLE, false);
    SetCheck(ClipboardHistory, IDC_CH_EXCEPT_EXCEL, true);
    SetCheck(HotKeys, IDC_HK_TRAY_ICON, false);
    PressCancel();
    EXPECT_EQ(m_bytesBefore, ReadFileBytes(Settings()));
    EXPECT_TRUE(g_bNeedClipHistory);
}

// The file starts with an empty [Main], so each key that OK writes shows up as added, even one
// with an empty value.
TEST_F(OptionsFrameTest, OkWithoutChangesWritesOnlyTheKeysEveryOkWrites) {
    Open();
    PressOk();
    const SettingsMap expected = {
        {L"OptionsIndex", L"0"},
        {L"BackupPath", std::wstring(m_root.File(L"Roaming\\Backup\\"))},
        {L"AutomaticBackupXDays", L"3"},
        {L"MakeAutomaticBackup", L"1"},
        {L"FontName", L""},
        {L"FontSize", L"11"},
        {L"FontColor", L""},
        {L"FontBGColor", L""},
        {L"CustomFontInMainWnd", L"0"},
    };
    EXPECT_EQ(expected, ChangedKeys());
}

// The empty delay cannot be read as a number. It costs one message and leaves Sleep at 100, while
// the check box on the same page and the one on another page are still stored.
TEST_F(OptionsFrameTest, OneBadNumberDropsNoOtherChoice) {
    Open(L"Sleep=100\r\nUseShiftInsert=0\r\nConfirmationAtExit=1\r\n");
    SetText(PasteOptions, IDC_PO_DELAY, L"");
    SetCheck(PasteOptions, IDC_PO_SHIFT_INSERT, true);
    SetCheck(Other, IDC_OT_CONFIRM_EXIT, false);
    PressOk();
    ASSERT_EQ(1u, m_boxes.size()); // the framework's number message
    const SettingsMap changed = ChangedKeys();
    EXPECT_EQ(0u, changed.count(L"Sleep"));
    EXPECT_EQ(L"1", changed.at(L"UseShiftInsert"));
    EXPECT_EQ(L"0", changed.at(L"ConfirmationAtExit"));
    EXPECT_EQ(100, g_nSleep);
    EXPECT_TRUE(m_dlg->m_bUseShiftInsert);
}

// The index -1 and pages without a help page of their own get Settings.html.
TEST_F(OptionsFrameTest, HelpPagesByIndex) {
    EXPECT_STREQ(L"Settings.html", COptions3::HelpPage(-1));
    EXPECT_STREQ(L"Settings.html", COptions3::HelpPage(Other));
    EXPECT_STREQ(L"Settings.html", COptions3::HelpPage(Interface));
    EXPECT_STREQ(L"HotKey.html", COptions3::HelpPage(HotKeys));
    EXPECT_STREQ(L"backup.html", COptions3::HelpPage(Backup));
    EXPECT_STREQ(L"WorkBD.html", COptions3::HelpPage(Databases));
}

TEST_F(OptionsFrameTest, HelpOpensThePageOfTheSelectedList) {
    std::vector<CString> runs;
    // Puts the previous runner back on leaving the test, also when an ASSERT returns early. It is
    // declared after runs, so the lambda that refers to runs is uninstalled before the vector is
    // destroyed.
    struct RunnerGuard {
        HelpViewerRunner previous;
        ~RunnerGuard() { SetHelpViewerRunner(previous); }
    } guard{
        SetHelpViewerRunner([&runs](const CString& parameters) { runs.push_back(parameters); })};
    Open();
    const struct {
        int selected;
        const wchar_t* page;
    } cases[] = {{Databases, L"WorkBD.html"},
                 {HotKeyLabels, L"hot-key-label.html"},
                 {Other, L"Settings.html"}};
    for (const auto& c : cases) {
        m_options->m_listPages.SetCurSel(c.selected);
        m_options->OnSelChangePageList();
        m_options->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPT_HELP, BN_CLICKED),
                               reinterpret_cast<LPARAM>(m_options->GetDlgItem(IDC_OPT_HELP)));
        // This has to be an ASSERT: back() on an empty vector is undefined.
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(g_strProgramFolder + L"Verbantine.chm::/Html/" + c.page, runs.back());
    }
    EXPECT_EQ(3u, runs.size());
    EXPECT_TRUE(IsWindow(m_options->m_hWnd)); // the dialog stays open
}

// The template viewer opened with F8 in the selection dialog: the string as it would be
// pasted, its keys and its placement.
#include "config/config_hooks_install.h"
#include "dialog_driver.h"
#include "engine/list_dialog.h"
#include "shell/config_hooks.h"
#include "shell/seldlg_fixture.h"
#include "stored_setting.h"

namespace {

class TemplateViewerTest : public SelDlgFixture {
protected:
    void SetUp() override {
        SelDlgFixture::SetUp();
        InstallConfigHooks();
    }
    void TearDown() override {
        StopDialog();
        GetConfigHooks().openTemplateViewer = nullptr;
        SetListDialogRunner(nullptr);
        SelDlgFixture::TearDown();
    }

    // The dialog on a database with one string, shown and in front with the string selected.
    void StartWithString(const wchar_t* data) {
        CreateDirectoryW(m_root.File(L"Roaming"), nullptr);
        PutCommonRows(CommonDb(), {L"1,0,1,0,'Folder',''",
                                   (CString(L"2,1,1,2,'Viewed','") + data + L"'").GetString()});
        StartDialog();
        m_dlg->m_bMayShow = true;
        m_dlg->ShowSelDlg();
        HTREEITEM item = Find(L"Viewed");
        ASSERT_NE(item, nullptr);
        tree().SelectItem(item);
    }

    // F8 in the dialog, then the steps in the viewer; the viewer's text as shown.
    CString ViewWithF8(const std::function<void(HWND viewer)>& steps) {
        CString shown;
        bool viewerCame = false;
        DialogDriver driver(
            kSelDlgTitle,
            [&](HWND) {
                Press(VK_F8);
                HWND viewer = nullptr;
                viewerCame = WaitFor([&] {
                    viewer = FindWindowW(L"#32770", L"Template Viewer: Viewed");
                    return viewer && IsWindowVisible(viewer) && GetForegroundWindow() == viewer;
                });
                if (!viewerCame)
                    return;
                shown = ChildText(viewer, L"RichEdit20W");
                HWND edit =
                    FindWindowExW(GetDlgItem(viewer, 100), nullptr, L"RichEdit20W", nullptr);
                SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&m_selStart),
                             reinterpret_cast<LPARAM>(&m_selEnd));
                steps(viewer);
                // The F8 handling, the viewer's run and the hide after it end before the test's
                // pump looks at the driver again.
                WaitFor([&] { return !IsWindow(viewer); });
            },
            false);
        driver.PumpUntilFinished();
        driver.Join();
        EXPECT_TRUE(viewerCame) << "no viewer in front after F8";
        return shown;
    }

    DWORD m_selStart = 99, m_selEnd = 99; // the viewer's selection when it came up
};

TEST_F(TemplateViewerTest, F8ShowsTheStringExpandedAndEscHidesTheDialog) {
    StartWithString(L"Year %ExTime(#Y)%, %RandomFromList(only)%, typed: %Print(words)%.");
    const CString shown = ViewWithF8([](HWND) { Press(VK_ESCAPE); });
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    CString expected;
    expected.Format(L"Year %d, only, typed: words.", now.wYear);
    EXPECT_EQ(shown.ToUtf8(), expected.ToUtf8());
    EXPECT_EQ(m_selStart, 0u) << "the caret at the start, nothing selected";
    EXPECT_EQ(m_selEnd, 0u);
    EXPECT_FALSE(m_dlg->IsWindowVisible()) << "Esc in the viewer hides the selection dialog";
    EXPECT_FALSE(m_dlg->m_bModalChildOpen);
    // Its first placement: 600 x 400 at (250, 250), written back when it closed.
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerX), 250);
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerY), 250);
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerWidth), 600);
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerHeight), 400);
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerMaximized), 0);
}

TEST_F(TemplateViewerTest, F11MaximizesAndCtrlEnterKeepsTheDialogOpen) {
    StartWithString(L"plain");
    const auto topmost = [this] {
        return (GetWindowLongW(m_dlg->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    };
    ASSERT_TRUE(topmost()) << "the start-up makes the selection dialog topmost";
    bool maximized = false;
    bool topmostWhileOpen = true;
    const CString shown = ViewWithF8([&](HWND viewer) {
        topmostWhileOpen = topmost();
        Press(VK_F11);
        maximized = WaitFor([viewer] { return IsZoomed(viewer) != FALSE; });
        Chord(VK_CONTROL, VK_RETURN);
    });
    EXPECT_EQ(shown, L"plain");
    EXPECT_TRUE(maximized);
    EXPECT_TRUE(m_dlg->IsWindowVisible()) << "Ctrl+Enter keeps the selection dialog";
    EXPECT_FALSE(topmostWhileOpen) << "the viewer is not kept behind the selection dialog";
    EXPECT_TRUE(topmost()) << "topmost again once the viewer has closed";
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerMaximized), 1);
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerWidth), 600) << "the normal size";
}

TEST_F(TemplateViewerTest, ACancelledListPickClosesTheViewerAndKeepsItsPlacement) {
    StartWithString(L"Dear %List(Sir\r\nMadam)%,");
    bool pickCame = false;
    DialogDriver driver(kSelDlgTitle, [&](HWND) {
        Press(VK_F8);
        pickCame = WaitFor([] {
            HWND pick = FindWindowW(L"#32770", L"Verbantine: %List(...)% ");
            return pick && GetForegroundWindow() == pick;
        });
        Press(VK_ESCAPE);
    });
    driver.PumpUntilFinished();
    driver.Join();
    EXPECT_TRUE(pickCame);
    EXPECT_FALSE(FindWindowW(L"#32770", L"Template Viewer: Viewed"));
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerX), -1) << "no placement written";
}

} // namespace

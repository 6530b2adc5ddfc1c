// The template viewer opened with F8 in the selection dialog: the string as it would be
// pasted, its keys and its placement.
#include "config/config_hooks_install.h"
#include "config/template_viewer/template_viewer.h"
#include "dialog_driver.h"
#include "engine/list_dialog.h"
#include "shell/config_hooks.h"
#include "shell/seldlg_fixture.h"
#include "settings/globals.h"
#include "stored_setting.h"

namespace {

// Runs the selection dialog on the test's thread, which pumps messages, while a driver thread
// presses keys and looks at the windows. Tests usually call StartWithString first and then
// ViewWithF8, which returns the text once the viewer is gone.
class TemplateViewerTest : public SelDlgFixture {
protected:
    void SetUp() override {
        SelDlgFixture::SetUp();
        InstallConfigHooks();
    }
    // The dialog stops first, while the hooks set in SetUp are still in place, and the base
    // fixture is torn down last.
    void TearDown() override {
        StopDialog();
        GetConfigHooks().openTemplateViewer = nullptr;
        SetListDialogRunner(nullptr);
        SelDlgFixture::TearDown();
    }

    // The dialog on a database with one string, shown and in front with the string selected.
    // type: 2 a plain-text string, 1 an RTF string.
    void StartWithString(const wchar_t* data, int type = 2) {
        // Some tests call this again with the folder already there, so the result is ignored.
        CreateDirectoryW(m_root.File(L"Roaming"), nullptr);
        CString row;
        // The string becomes row 2 inside folder row 1, the ids the database error test hands to
        // RunTemplateViewer.
        row.Format(L"2,1,1,%d,'Viewed','%s'", type, data);
        PutCommonRows(CommonDb(), {L"1,0,1,0,'Folder',''", row.GetString()});
        StartDialog();
        m_dlg->m_bMayShow = true;
        m_dlg->ShowSelDlg();
        HTREEITEM item = Find(L"Viewed");
        ASSERT_NE(item, nullptr);
        tree().SelectItem(item);
    }

    // F8 in the dialog, then the steps in the viewer; the viewer's text as shown.
    // open: what opens the viewer, from the driver's thread (F8 by default).
    CString ViewWithF8(const std::function<void(HWND viewer)>& steps,
                       const std::function<void(HWND dialog)>& open = nullptr) {
        CString shown, missed;
        bool viewerCame = false;
        // The driver's callback writes these locals from its own thread through references, so
        // they are read here only after Join.
        DialogDriver driver(
            kSelDlgTitle,
            [&](HWND dialog) {
                if (open)
                    open(dialog);
                else
                    Press(VK_F8);
                HWND viewer = nullptr;
                // Press takes no window handle, so the viewer must be visible and in front before
                // the steps send keys; otherwise they could land in the dialog.
                viewerCame = WaitFor([&] {
                    viewer = FindWindowW(L"#32770", L"Template Viewer: Viewed");
                    return viewer && IsWindowVisible(viewer) && GetForegroundWindow() == viewer;
                });
                if (!viewerCame) {
                    wchar_t title[256] = {};
                    GetWindowTextW(GetForegroundWindow(), title, 256);
                    missed.Format(L"viewer %s, in front: \"%s\"",
                                  !viewer                   ? L"missing"
                                  : IsWindowVisible(viewer) ? L"shown"
                                                            : L"hidden",
                                  title);
                    // A viewer that exists but never came to the front is cancelled by a message,
                    // which needs no focus. The steps are skipped and the returned text stays
                    // empty.
                    if (viewer)
                        PostMessageW(viewer, WM_COMMAND, IDCANCEL, 0);
                    return;
                }
                shown = ChildText(viewer, L"RichEdit20W");
                // The edit is a child of control 100, not of the viewer itself, and FindWindowExW
                // looks at direct children only.
                HWND edit =
                    FindWindowExW(GetDlgItem(viewer, 100), nullptr, L"RichEdit20W", nullptr);
                // Read before the steps run, because they may move the selection themselves, as
                // the formatting test does.
                SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&m_selStart),
                             reinterpret_cast<LPARAM>(&m_selEnd));
                steps(viewer);
                // The F8 handling, the viewer's run and the hide after it end before the test's
                // pump looks at the driver again.
                WaitFor([&] { return !IsWindow(viewer); });
            },
            false);
        // The windows live on this thread, so its messages have to be pumped until the driver is
        // done; going straight to Join would block the thread that must answer the driver.
        driver.PumpUntilFinished();
        driver.Join();
        EXPECT_TRUE(viewerCame) << "no viewer in front after F8: " << missed.ToUtf8();
        return shown;
    }

    // The 99 cannot pass for the expected 0, so a selection that was never read fails the check.
    DWORD m_selStart = 99, m_selEnd = 99; // the viewer's selection when it came up
};

TEST_F(TemplateViewerTest, F8ShowsTheStringExpandedAndEscHidesTheDialog) {
    // The macros are chosen for results the test can predict: the current year, the single entry
    // of a random list and the printed words. In 2030 the viewer shows "Year 2030, only, typed:
    // words."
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
    // Reads the window style afresh at each call, so the same check serves before, during and
    // after the viewer.
    const auto topmost = [this] {
        return (GetWindowLongW(m_dlg->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    };
    ASSERT_TRUE(topmost()) << "the start-up makes the selection dialog topmost";
    bool maximized = false;
    // Starts at the failing value, so the test cannot pass if the steps never ran.
    bool topmostWhileOpen = true;
    const CString shown = ViewWithF8([&](HWND viewer) {
        topmostWhileOpen = topmost();
        Press(VK_F11);
        // Waits for the maximized state before the closing keys go out, so that the viewer closes
        // maximized and stores 1 below.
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

// The %List% macro puts up a pick window of its own, so the driver is used directly here;
// ViewWithF8 would wait for a viewer in front and report its absence as a failure.
TEST_F(TemplateViewerTest, ACancelledListPickClosesTheViewerAndKeepsItsPlacement) {
    StartWithString(L"Dear %List(Sir\r\nMadam)%,");
    bool pickCame = false;
    DialogDriver driver(kSelDlgTitle, [&](HWND) {
        Press(VK_F8);
        pickCame = WaitFor([] {
            // FindWindowW compares the whole title, so the blank after the last percent sign is
            // part of the match.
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
    // StoredNumber returns -1 for a key the file lacks, which differs from the 250 a first
    // placement would leave.
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerX), -1) << "no placement written";
}

TEST_F(TemplateViewerTest, TheSavedPlacementIsUsedOnScreenAndCentredOffIt) {
    // This first dialog serves to find the monitor and its work area; the loop replaces it before
    // a viewer is opened.
    StartWithString(L"plain");
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(m_dlg->GetSafeHwnd(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    // If either coordinate is off the screen, both are replaced by the centred ones. On a work
    // area of 1920 x 1040 at (0, 0) a 500 x 300 viewer goes to x = (1920 - 500) / 2 = 710 and y =
    // (1040 - 300) / 2 = 370, so the usable 30 or 40 is dropped too.
    struct Case {
        int x, y;
        int expectedX, expectedY;
    } cases[] = {
        {40, 30, 40, 30},
        {-5000, 30, work.left + (work.right - work.left - 500) / 2,
         work.top + (work.bottom - work.top - 300) / 2},
        {40, 100000, work.left + (work.right - work.left - 500) / 2,
         work.top + (work.bottom - work.top - 300) / 2},
    };
    for (const Case& c : cases) {
        WriteSetting(SettingId::TemplateViewerX, c.x);
        WriteSetting(SettingId::TemplateViewerY, c.y);
        WriteSetting(SettingId::TemplateViewerWidth, 500);
        WriteSetting(SettingId::TemplateViewerHeight, 300);
        // Each case on a dialog started afresh, as after the program's start.
        StopDialog();
        // StartWithString puts in the same two rows again, so the last round's database is removed
        // once its dialog has stopped.
        DeleteFileW(CommonDb());
        StartWithString(L"plain");
        RECT shown = {};
        ViewWithF8([&shown](HWND viewer) {
            // Measured before Esc, as the window is gone when ViewWithF8 returns.
            GetWindowRect(viewer, &shown);
            Press(VK_ESCAPE);
        });
        EXPECT_EQ(shown.left, c.expectedX) << "saved at " << c.x << ", " << c.y;
        EXPECT_EQ(shown.top, c.expectedY) << "saved at " << c.x << ", " << c.y;
        EXPECT_EQ(shown.right - shown.left, 500);
        EXPECT_EQ(shown.bottom - shown.top, 300);
    }
}

TEST_F(TemplateViewerTest, AMaximizedViewerOpensMaximizedAndF11RestoresItsNormalSize) {
    StartWithString(L"plain");
    // Written while the dialog is already running, so the viewer has to pick these values up when
    // it opens.
    WriteSetting(SettingId::TemplateViewerWidth, 520);
    WriteSetting(SettingId::TemplateViewerHeight, 310);
    WriteSetting(SettingId::TemplateViewerMaximized, true);
    bool zoomedAtOpening = false, restored = false, zoomedAgain = false, restoredAgain = false;
    RECT normal = {};
    ViewWithF8([&](HWND viewer) {
        zoomedAtOpening = IsZoomed(viewer) != FALSE;
        Press(VK_F11);
        // Each F11 toggles the state, so the test waits for one change before the next press. The
        // viewer goes from maximized to 520 x 310, to maximized and back, and closes at its normal
        // size, which stores 0.
        restored = WaitFor([viewer] { return !IsZoomed(viewer); });
        GetWindowRect(viewer, &normal);
        Press(VK_F11);
        zoomedAgain = WaitFor([viewer] { return IsZoomed(viewer) != FALSE; });
        Press(VK_F11);
        restoredAgain = WaitFor([viewer] { return !IsZoomed(viewer); });
        Press(VK_ESCAPE);
    });
    EXPECT_TRUE(zoomedAtOpening);
    EXPECT_TRUE(restored);
    EXPECT_EQ(normal.right - normal.left, 520);
    EXPECT_EQ(normal.bottom - normal.top, 310);
    EXPECT_TRUE(zoomedAgain);
    EXPECT_TRUE(restoredAgain) << "F11 twice gives the normal size back";
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerMaximized), 0);
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerWidth), 520);
}

// The backslash before # is escaped once for C++ and, in the RTF case, once more for RTF, so both
// strings give the macro the same \# and show a plain #. Position 3 of "a bold #" is the o of
// "bold", inside the bold run of the RTF string.
TEST_F(TemplateViewerTest, RtfKeepsItsFormattingAndPlainTextIsShownIn12Point) {
    // Each: the string, its type, and the character whose format is read.
    struct Case {
        const wchar_t* data;
        int type;
        const wchar_t* shown;
        long at;
        bool bold;
        // A point is 20 twips. RTF counts sizes in half points, so \fs20 is 10 points or 200
        // twips, and the 12 points of plain text are 240.
        LONG twips;
    } cases[] = {
        {L"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a \\b bold\\b0  "
         L"%ExTime(\\\\#)%}",
         1, L"a bold #", 3, true, 200},
        {L"a bold %ExTime(\\#)%", 2, L"a bold #", 3, false, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        StopDialog();
        DeleteFileW(CommonDb());
        StartWithString(c.data, c.type);
        CHARFORMAT2W format = {};
        // The size tells the control which version of the structure it gets, so it is set before
        // the message is sent.
        format.cbSize = sizeof(format);
        const CString shown = ViewWithF8([&](HWND viewer) {
            HWND edit = FindWindowExW(GetDlgItem(viewer, 100), nullptr, L"RichEdit20W", nullptr);
            // SCF_SELECTION reads the format of the selection, so the one character from at to at
            // + 1 is selected first.
            SendMessageW(edit, EM_SETSEL, c.at, c.at + 1);
            SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
            Press(VK_ESCAPE);
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ((format.dwEffects & CFE_BOLD) != 0, c.bold);
        EXPECT_EQ(format.yHeight, c.twips);
    }
}

TEST_F(TemplateViewerTest, ADatabaseErrorIsReportedAndAMissingRowClosesQuietly) {
    StartWithString(L"plain");
    struct Box {
        CString text;
        UINT type;
    };
    std::vector<Box> boxes;
    // Records each box and answers OK at once, so no real message box waits for a person.
    SetMessageBoxHandler([&boxes](HWND, const CString& text, const CString&, UINT type) {
        boxes.push_back({text, type});
        return IDOK;
    });
    // A database without the table of strings.
    CppSQLite3DB empty;
    empty.Open(m_root.File(L"empty.db"));
    // Called directly on the test's thread with no driver to close a window, so these calls have
    // to return by themselves.
    EXPECT_EQ(RunTemplateViewer(*m_dlg, 2, &empty), IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    // The text after the prefix comes from the database library, so the checks compare the prefix
    // and ask that something follows it.
    const CString start =
        L"Verbantine Template Viewer: Can't read data from database.\n Error #141 - ";
    EXPECT_EQ(boxes[0].text.Left(start.GetLength()), start);
    EXPECT_GT(boxes[0].text.GetLength(), start.GetLength()) << "the database's own message";
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    empty.Close();

    // Emptied so that the final check covers just the two calls below.
    boxes.clear();
    EXPECT_EQ(RunTemplateViewer(*m_dlg, 99, &g_dbCommon), IDCANCEL) << "no such row";
    EXPECT_EQ(RunTemplateViewer(*m_dlg, 1, &g_dbCommon), IDCANCEL) << "a folder";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(StoredNumber(SettingId::TemplateViewerX), -1) << "no placement written";
}

TEST_F(TemplateViewerTest, WithHideOnFocusLostTheDialogStaysWhileTheViewerHasTheFocus) {
    StartWithString(L"plain");
    // The flag is global and outlives the test, so its value is put back after the viewer closes.
    const bool saved = g_bHideOnFocusLost;
    g_bHideOnFocusLost = true;
    // Each starts at the value its check rejects, so steps that never ran cannot pass.
    bool visibleWhileOpen = false, minimizedWhileOpen = true, viewerStillUp = false;
    ViewWithF8([&](HWND viewer) {
        // The viewer has had the focus for a while: the dialog under it is still shown.
        Sleep(300);
        visibleWhileOpen = m_dlg->IsWindowVisible() != FALSE;
        minimizedWhileOpen = IsIconic(m_dlg->GetSafeHwnd()) != FALSE;
        viewerStillUp = IsWindowVisible(viewer) != FALSE;
        Press(VK_ESCAPE);
    });
    g_bHideOnFocusLost = saved;
    EXPECT_TRUE(viewerStillUp);
    EXPECT_TRUE(visibleWhileOpen);
    EXPECT_FALSE(minimizedWhileOpen);
    EXPECT_FALSE(m_dlg->m_bModalChildOpen);
}

TEST_F(TemplateViewerTest, TheContextMenuCommandOpensTheViewerToo) {
    StartWithString(L"Year %ExTime(#Y)%");
    const CString shown =
        ViewWithF8([](HWND) { Press(VK_ESCAPE); },
                   [](HWND dialog) {
                       // Posted, not sent: SendMessageW would hold the driver's thread until the
                       // command returned, and that thread is the one that must press Esc to close
                       // the viewer.
                       PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(ID_OPEN_TEMPLATE_VIEWER, 0), 0);
                   });
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    CString expected;
    expected.Format(L"Year %d", now.wYear);
    EXPECT_EQ(shown, expected);
}

} // namespace

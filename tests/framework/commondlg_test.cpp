// The system's modal dialogs through their replaceable calls: what the caller asks reaches the
// handler, and the handler's answer (OK with a value, or Cancel) reaches the caller.
#include "framework/commondlg.h"
#include "framework/dialog.h"
#include "framework/framework_test_ids.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
// Installs a handler while it lives, recording the request and answering as told.
template <typename Request, typename Handler, Handler (*Set)(Handler)> class Answer {
public:
    // No value: Cancel.
    explicit Answer(std::function<void(Request&)> fill) {
        // Set returns the handler that was in place, which the destructor needs. The lambda holds
        // this, so the object must stay at its address while it is installed; the deleted copy
        // operations help to keep it there.
        m_previous = Set([this, fill](Request& request) {
            // Copied before fill changes the request, so Asked() shows what the caller sent and
            // not the answer.
            m_asked = request;
            // An Answer built from nullptr holds an empty function, which stands for Cancel.
            if (!fill)
                return false;
            fill(request);
            return true;
        });
    }
    // Puts back what was there before. Nested answers must therefore end in reverse order, as they
    // do when each lives in its own scope.
    ~Answer() { Set(std::move(m_previous)); }
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
    // Empty until a dialog has been requested, so tests check it before they read the fields.
    const std::optional<Request>& Asked() const { return m_asked; }

private:
    Handler m_previous;
    std::optional<Request> m_asked;
};
using FileAnswer = Answer<FileDialogRequest, FileDialogHandler, SetFileDialogHandler>;
using ColorAnswer = Answer<ColorDialogRequest, ColorDialogHandler, SetColorDialogHandler>;
using FolderAnswer = Answer<FolderDialogRequest, FolderDialogHandler, SetFolderDialogHandler>;

class CommonDialogTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its owner
    // window.
    void SetUp() override { ASSERT_TRUE(m_owner.Create(IDD_TEST_FORM)); }
    CDialog m_owner{IDD_TEST_FORM};
};

TEST_F(CommonDialogTest, FileDialogsPassTheirRequestAndReturnTheChosenPath) {
    struct Case {
        BOOL open;
        DWORD flags;
    };
    // Both kinds carry OFN_OVERWRITEPROMPT, and the flags must arrive as given, with nothing added
    // or removed for the kind.
    for (const Case c : {Case{TRUE, OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT},
                         Case{FALSE, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT}}) {
        SCOPED_TRACE(c.open ? "open" : "save");
        FileAnswer answer([](FileDialogRequest& r) { r.fileName = L"D:\\Team\\new.base.db"; });
        CFileDialog dlg(c.open, L"db", L"C:\\old.db", c.flags,
                        L"Verbantine databases|*.db|All Files|*.*|", &m_owner);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        ASSERT_TRUE(answer.Asked());
        const FileDialogRequest& asked = *answer.Asked();
        EXPECT_EQ(asked.owner, m_owner.m_hWnd);
        EXPECT_EQ(asked.open, c.open != FALSE);
        EXPECT_EQ(asked.defaultExt, L"db");
        EXPECT_EQ(asked.fileName, L"C:\\old.db");
        EXPECT_EQ(asked.filter, L"Verbantine databases|*.db|All Files|*.*|");
        EXPECT_EQ(asked.flags, c.flags);
        EXPECT_EQ(dlg.GetPathName(), L"D:\\Team\\new.base.db");
        EXPECT_EQ(dlg.GetFileName(), L"new.base.db");
        // The chosen name has two dots; only the part after the last one is the extension.
        EXPECT_EQ(dlg.GetFileExt(), L"db");
    }
}

TEST_F(CommonDialogTest, CancelledDialogsLeaveTheirValues) {
    {
        FileAnswer answer(nullptr);
        CFileDialog dlg(FALSE, L"txt", nullptr, OFN_OVERWRITEPROMPT, L"txt files|*.txt|", &m_owner);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(answer.Asked());
        EXPECT_EQ(dlg.GetPathName(), L"");
        // The default extension "txt" must not show up as the extension of a file that was never
        // chosen.
        EXPECT_EQ(dlg.GetFileExt(), L"");
    }
    {
        ColorAnswer answer(nullptr);
        CColorDialog dlg(RGB(1, 2, 3), 0, &m_owner);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.GetColor(), RGB(1, 2, 3));
    }
    {
        FolderAnswer answer(nullptr);
        // The path is both input and output, so a cancelled dialog has to leave the old value in
        // it.
        CString path = L"C:\\kept\\";
        EXPECT_FALSE(BrowseForFolder(&m_owner, L"Select Backup Folder", path));
        EXPECT_EQ(path, L"C:\\kept\\");
    }
}

TEST_F(CommonDialogTest, TheColourDialogStartsFromTheGivenColourAndReturnsTheChosenOne) {
    ColorAnswer answer([](ColorDialogRequest& r) { r.color = RGB(0, 0, 255); });
    CColorDialog dlg(RGB(10, 20, 30), CC_FULLOPEN, &m_owner);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(answer.Asked());
    EXPECT_EQ(answer.Asked()->color, RGB(10, 20, 30));
    EXPECT_EQ(answer.Asked()->flags, static_cast<DWORD>(CC_FULLOPEN));
    EXPECT_EQ(answer.Asked()->owner, m_owner.m_hWnd);
    // 255 in the blue byte is 255 * 65536 = 16711680.
    EXPECT_EQ(dlg.GetColor(), 16711680u); // pure blue as COLORREF 0x00BBGGRR
}

TEST_F(CommonDialogTest, TheFolderBrowserAsksWithItsTitleAndGivesThePath) {
    FolderAnswer answer([](FolderDialogRequest& r) { r.path = L"C:\\Backups"; });
    CString path;
    EXPECT_TRUE(BrowseForFolder(&m_owner, L"Select Backup Folder", path));
    ASSERT_TRUE(answer.Asked());
    EXPECT_EQ(answer.Asked()->title, L"Select Backup Folder");
    // The caller passes no flags; BrowseForFolder sets these itself.
    EXPECT_EQ(answer.Asked()->flags, static_cast<UINT>(BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE));
    EXPECT_EQ(answer.Asked()->owner, m_owner.m_hWnd);
    EXPECT_EQ(path, L"C:\\Backups");
}

// A timer callback has no parameter for user data, so the owner reaches it through this variable.
HWND s_colorOwner = nullptr;
void CALLBACK PressOkOfTheOwnersPopup(HWND, UINT, UINT_PTR, DWORD) {
    // GetLastActivePopup returns the owner itself while it has no popup, so ticks that come before
    // the dialog is up do nothing.
    HWND box = GetLastActivePopup(s_colorOwner);
    // Posted rather than sent, so the callback returns before the dialog handles its OK button.
    if (box && box != s_colorOwner)
        PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// The default road reaches the system's dialog: a real colour dialog, answered with its OK
// button as soon as it shows.
TEST_F(CommonDialogTest, WithoutAHandlerTheSystemsColourDialogOpens) {
    m_owner.ShowWindow(SW_SHOW);
    s_colorOwner = m_owner.m_hWnd;
    // Without a window the timer gets a new id, and only the returned value can stop it. The
    // dialog's own message loop dispatches the ticks while DoModal blocks.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, PressOkOfTheOwnersPopup);
    CColorDialog dlg(RGB(0, 128, 0), 0, &m_owner);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    KillTimer(nullptr, timer);
    // OK was pressed without touching the colours, so the starting colour must come back.
    EXPECT_EQ(dlg.GetColor(), RGB(0, 128, 0));
}
} // namespace

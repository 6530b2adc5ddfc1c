// The message box every part of the program goes through: its owner and its caption.
#include "framework/msgbox.h"
#include "framework/wnd.h"

#include <gtest/gtest.h>

namespace {

class MessageBoxOwnerTest : public testing::Test {
protected:
    MessageBoxOwnerTest() {
        m_previous =
            SetMessageBoxHandler([this](HWND owner, const CString&, const CString& caption, UINT) {
                m_owner = owner;
                m_caption = caption;
                return IDOK;
            });
    }
    ~MessageBoxOwnerTest() override {
        SetMessageBoxHandler(std::move(m_previous));
        m_window.DestroyWindow();
    }
    HWND Create(DWORD visible) {
        m_window.CreateEx(0, nullptr, L"owner", WS_POPUP | visible, 0, 0, 100, 100, nullptr,
                          nullptr);
        return m_window.GetSafeHwnd();
    }

    CWnd m_window;
    HWND m_owner = reinterpret_cast<HWND>(1);
    CString m_caption;
    MessageBoxHandler m_previous;
};

TEST_F(MessageBoxOwnerTest, VisibleOwnerOwnsTheBox) {
    HWND owner = Create(WS_VISIBLE);
    ASSERT_TRUE(owner);
    VbMessageBox(owner, L"text", L"Caption", MB_OK);
    EXPECT_EQ(m_owner, owner);
    EXPECT_EQ(m_caption, L"Caption");
}

// Closing a box activates its owner: a hidden one would then hold the keyboard unseen.
TEST_F(MessageBoxOwnerTest, HiddenOwnerGivesABoxWithoutOwner) {
    HWND owner = Create(0);
    ASSERT_TRUE(owner);
    VbMessageBox(owner, L"text", nullptr, MB_OK);
    EXPECT_EQ(m_owner, nullptr);
    EXPECT_FALSE(m_caption.IsEmpty()) << "the program's name is the default caption";
}

} // namespace

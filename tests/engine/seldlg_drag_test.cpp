// A drag out of the selection tree: the tree's start of a drag runs a real OLE drag that offers
// the item's content as a copy to the window under the pointer.
#include "framework/framework_test_util.h"
#include "paste_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using pastetest::UnicodeBytes;

// A drop target of the test: records the entries, the effects offered and the text dropped.
class RecordingTarget final : public CopyDropTarget {
public:
    int entered = 0;
    int dropped = 0;
    DWORD allowed = 0;
    std::string text;

private:
    void OnEnter(DWORD offered) override {
        ++entered;
        allowed = offered;
    }
    void OnDrop(IDataObject* data) override {
        FORMATETC format = {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        if (data->GetData(&format, &medium) == S_OK) {
            const char* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
            text.assign(bytes, GlobalSize(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
            ReleaseStgMedium(&medium);
        }
        ++dropped;
    }
};

class SelDlgDragTest : public pastetest::PasteDialogTest {
protected:
    void SetUp() override {
        PasteDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_window.CreateEx(WS_EX_TOPMOST, nullptr, L"drop target", WS_POPUP | WS_VISIBLE,
                                      100, 100, 200, 200, nullptr, nullptr));
        ASSERT_EQ(RegisterDragDrop(m_window, &m_target), S_OK);
        SetForegroundWindow(m_window);
        SetCursorPos(200, 200);
        ASSERT_TRUE(PumpUntil([&] {
            POINT pt;
            GetCursorPos(&pt);
            return WindowFromPoint(pt) == m_window.m_hWnd;
        }));
        // Clipboard changes of the set-up are captured before the test counts the items.
        PumpUntil([] { return false; }, 200);
    }
    void TearDown() override {
        if (m_window.m_hWnd) {
            RevokeDragDrop(m_window);
            m_window.DestroyWindow();
        }
        PasteDialogTest::TearDown();
    }

    // The tree's notification that a drag of the item begins; with the button already up the
    // drag drops at once on the window under the pointer.
    void BeginDrag(HTREEITEM item) {
        NMTREEVIEWW info = {};
        info.hdr.hwndFrom = tree().m_hWnd;
        info.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(tree().m_hWnd));
        info.hdr.code = TVN_BEGINDRAGW;
        info.itemNew.hItem = item;
        ::SendMessageW(Dlg().m_hWnd, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    }

    CWnd m_window;
    RecordingTarget m_target;
};

TEST_F(SelDlgDragTest, AStringIsOfferedAsACopyOfItsExpandedText) {
    ASSERT_TRUE(tree().m_bDragAllowed);
    HTREEITEM item = AddString(ItemType::TextString, L"drag%Control(TAB)%me");
    const UINT count = tree().GetCount();
    BeginDrag(item);
    EXPECT_EQ(m_target.entered, 1);
    EXPECT_EQ(m_target.allowed, static_cast<DWORD>(DROPEFFECT_COPY)) << "a copy only";
    EXPECT_EQ(m_target.dropped, 1);
    EXPECT_EQ(m_target.text, UnicodeBytes(L"drag\tme"));
    // The tree is not changed by a drag out of it.
    EXPECT_EQ(tree().GetCount(), count);
    EXPECT_EQ(tree().GetItemText(item), L"string");
}

TEST_F(SelDlgDragTest, NothingIsDraggedOfAFolderOrWhileDraggingIsOff) {
    BeginDrag(AddFolder());
    BeginDrag(nullptr);
    tree().m_bDragAllowed = false;
    BeginDrag(AddString(ItemType::TextString, L"not dragged"));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_target.entered, 0);
    EXPECT_EQ(m_target.dropped, 0);
}

} // namespace

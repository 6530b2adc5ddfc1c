// Resource guards: the clipboard closed and its memory freed or handed over on each path,
// locks counted in bytes and elements, GDI selections restored, handles and keys released.
#include "framework/raii.h"
#include "framework/wnd.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Each test gets its own hidden popup window to open the clipboard with. A real window is needed:
// EmptyClipboard makes the opening window the owner, and after opening with a null window
// SetClipboardData would fail.
class ClipboardGuardTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    }
    CWnd m_owner;
};

TEST_F(ClipboardGuardTest, OpenGuardClosesOnceWhenItsLastOwnerEnds) {
    {
        CClipboardOpen clip(m_owner);
        ASSERT_TRUE(clip.IsOpen());
        EXPECT_EQ(GetOpenClipboardWindow(), m_owner.m_hWnd);
        CClipboardOpen moved(std::move(clip));
        EXPECT_FALSE(clip.IsOpen());
        EXPECT_TRUE(moved.IsOpen());
        EXPECT_EQ(GetOpenClipboardWindow(), m_owner.m_hWnd); // the move did not close it
    }
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
}

TEST_F(ClipboardGuardTest, MemoryIsFreedWhenTheClipboardRefusesIt) {
    HGLOBAL block;
    {
        CGlobalMem mem(GMEM_MOVEABLE, 64);
        block = mem.Get();
        ASSERT_NE(block, nullptr);
        // The clipboard is not open: SetClipboardData fails and the block stays ours.
        EXPECT_FALSE(mem.SetClipboardData(CF_UNICODETEXT));
        EXPECT_EQ(mem.Get(), block);
        // GlobalFlags answers GMEM_INVALID_HANDLE for a dead handle, which tells a live block from
        // a freed one without locking it.
        EXPECT_NE(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE));
    }
    EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

TEST_F(ClipboardGuardTest, MemoryTakenByTheClipboardIsKept) {
    static const wchar_t text[] = L"guarded text";
    {
        CClipboardOpen clip(m_owner);
        ASSERT_TRUE(clip.IsOpen());
        ASSERT_TRUE(EmptyClipboard());
        // The size counts the closing zero: 12 characters + 1, at 2 bytes each, is 26 bytes.
        // Clipboard memory has to be movable.
        CGlobalMem mem(GMEM_MOVEABLE, sizeof(text));
        {
            // The lock has its own scope because the block must be unlocked before the clipboard
            // takes it.
            CGlobalLock<wchar_t> lock(mem.Get());
            ASSERT_TRUE(lock);
            memcpy(lock.Get(), text, sizeof(text));
        }
        EXPECT_TRUE(mem.SetClipboardData(CF_UNICODETEXT));
        // Null means the guard gave up ownership; freeing the block at the end of the scope would
        // destroy the clipboard's data.
        EXPECT_EQ(mem.Get(), nullptr);
    }
    // Both guards are gone; the clipboard's copy is whole.
    CClipboardOpen clip(m_owner);
    ASSERT_TRUE(clip.IsOpen());
    // This handle belongs to the clipboard, so it is locked but not put in a CGlobalMem. Being
    // declared after `clip`, the lock ends before the clipboard closes.
    CGlobalLock<wchar_t> lock(GetClipboardData(CF_UNICODETEXT));
    ASSERT_TRUE(lock);
    EXPECT_STREQ(lock.Get(), text);
}

TEST(GlobalLockTest, CountsBytesAndElementsApartAndUnlocks) {
    CGlobalMem mem(GMEM_MOVEABLE, 10);
    ASSERT_TRUE(mem);
    {
        CGlobalLock<wchar_t> chars(mem.Get());
        ASSERT_TRUE(chars);
        // 10 bytes hold 10 / 2 = 5 wide characters, or 10 / 4 = 2 DWORDs with 2 bytes over.
        EXPECT_EQ(chars.ByteSize(), 10u);
        EXPECT_EQ(chars.Count(), 5u);
        CGlobalLock<DWORD> dwords(mem.Get());
        EXPECT_EQ(dwords.Count(), 2u); // a partial element does not count
        // Both locks are on the same block and still alive, so its count is 2; at the brace both
        // end and it falls to 0.
        EXPECT_EQ(GlobalFlags(mem.Get()) & GMEM_LOCKCOUNT, 2u);
    }
    EXPECT_EQ(GlobalFlags(mem.Get()) & GMEM_LOCKCOUNT, 0u);
    CGlobalLock<char> none(nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.ByteSize(), 0u);
    EXPECT_EQ(none.Count(), 0u);
}

TEST(GdiGuardTest, SelectionIsRestoredAndTheObjectDeleted) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    const HGDIOBJ original = GetCurrentObject(dc, OBJ_BRUSH);
    HBRUSH raw;
    {
        CBrush brush;
        ASSERT_TRUE(brush.CreateSolidBrush(RGB(10, 20, 30)));
        raw = brush;
        {
            // The inner scope puts the old brush back before `brush` ends; a GDI object should not
            // be deleted while selected into a DC.
            CSelectObject select(dc, brush);
            EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), raw);
            EXPECT_EQ(select.Old(), original);
        }
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), original);
        EXPECT_EQ(GetObjectType(raw), static_cast<DWORD>(OBJ_BRUSH));
    }
    EXPECT_EQ(GetObjectType(raw), 0u);
    DeleteDC(dc);
}

TEST(HandleGuardTest, KernelHandleIsClosedAndInvalidValuesAreLeftAlone) {
    HANDLE raw;
    {
        CHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(event.IsValid());
        raw = event;
        CHandle moved(std::move(event));
        EXPECT_FALSE(event.IsValid());
        DWORD flags = 0;
        // This call succeeds only on an open handle: here it shows the move closed nothing, and
        // after the brace its failure shows the new owner did.
        EXPECT_TRUE(GetHandleInformation(raw, &flags));
    }
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(raw, &flags));
    // INVALID_HANDLE_VALUE is not null, so validity takes more than a null test.
    CHandle invalid(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(invalid.IsValid());
}

TEST(RegKeyTest, ValuesRoundTripAndUnterminatedStringsAreRead) {
    const wchar_t* path = L"Software\\VerbantineFrameworkTest";
    {
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, path), ERROR_SUCCESS);
        EXPECT_EQ(key.SetDWORDValue(L"runs", 41), ERROR_SUCCESS);
        DWORD runs = 0;
        EXPECT_EQ(key.QueryDWORDValue(L"runs", runs), ERROR_SUCCESS);
        EXPECT_EQ(runs, 41u);
        EXPECT_EQ(key.SetStringValue(L"text", L"C:\\a b\\c.exe"), ERROR_SUCCESS);
        CString text;
        EXPECT_EQ(key.QueryStringValue(L"text", text), ERROR_SUCCESS);
        EXPECT_EQ(text, L"C:\\a b\\c.exe");
        // A value written without its terminating zero.
        ASSERT_EQ(RegSetValueExW(key, L"raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"abc"),
                                 3 * sizeof(wchar_t)),
                  ERROR_SUCCESS);
        // Only 6 bytes, the three letters, were stored, so the reader cannot count on a zero in
        // the data.
        EXPECT_EQ(key.QueryStringValue(L"raw", text), ERROR_SUCCESS);
        EXPECT_EQ(text, L"abc");
        EXPECT_NE(key.QueryDWORDValue(L"text", runs), ERROR_SUCCESS); // wrong type
        EXPECT_EQ(key.DeleteValue(L"runs"), ERROR_SUCCESS);
        EXPECT_EQ(key.QueryDWORDValue(L"runs", runs), ERROR_FILE_NOT_FOUND);
    }
    // Runs after `key` has closed, and leaves the user's registry without the test's key.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, path), ERROR_SUCCESS);
}
} // namespace

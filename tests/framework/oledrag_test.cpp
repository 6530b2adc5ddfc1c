// The OLE data source: its formats handed out as copies, and a real OLE drag onto a drop
// target of our own, which receives every format.
#include "framework/oledrag.h"
#include "framework/framework_test_util.h"
#include "framework/wnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {
using Received = std::map<CLIPFORMAT, std::string>;

// Reads every format the data object offers.
Received ReadAll(IDataObject* data) {
    Received received;
    IEnumFORMATETC* formats = nullptr;
    if (FAILED(data->EnumFormatEtc(DATADIR_GET, &formats)) || !formats)
        return received;
    FORMATETC format;
    while (formats->Next(1, &format, nullptr) == S_OK) {
        STGMEDIUM medium = {};
        if (data->GetData(&format, &medium) == S_OK) {
            const char* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
            received[format.cfFormat].assign(bytes, GlobalSize(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
            ReleaseStgMedium(&medium);
        }
    }
    formats->Release();
    return received;
}

HGLOBAL GlobalText(const char* text) {
    const size_t size = strlen(text) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(memory), text, size);
    GlobalUnlock(memory);
    return memory;
}

class DataSourceTest : public testing::Test {
protected:
    void SetUp() override {
        m_html = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"HTML Format"));
        m_source.CacheGlobalData(CF_TEXT, GlobalText("plain"));
        const wchar_t unicode[] = L"wide \u00e9";
        m_source.CacheData(CF_UNICODETEXT, unicode, sizeof(unicode));
        m_source.CacheData(m_html, "<b>html</b>", 11);
    }
    Received Expected() const {
        return {{CF_TEXT, std::string("plain", 6)},
                {CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(L"wide \u00e9"),
                                             sizeof(L"wide \u00e9"))},
                {m_html, "<b>html</b>"}};
    }
    CLIPFORMAT m_html = 0;
    COleDataSource m_source;
};

TEST_F(DataSourceTest, EveryFormatIsHandedOutAsACopyAndOthersAreRefused) {
    IDataObject* data = m_source.GetDataObject();
    EXPECT_EQ(ReadAll(data), Expected());
    // Read twice: each receiver gets its own copy.
    EXPECT_EQ(ReadAll(data), Expected());
    FORMATETC bitmap = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&bitmap), DV_E_FORMATETC);
    FORMATETC stream = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    EXPECT_EQ(data->QueryGetData(&stream), DV_E_TYMED);
    // The data object keeps what it was made with when the source changes or goes.
    m_source.CacheData(CF_TEXT, "changed", 7);
    m_source.Empty();
    EXPECT_TRUE(m_source.IsEmpty());
    EXPECT_EQ(ReadAll(data), Expected());
    data->Release();
}

// A drop target of our own: records whether it was entered and what it was given.
class RecordingTarget final : public CopyDropTarget {
public:
    bool m_entered = false;
    bool m_dropped = false;
    Received m_received;

private:
    void OnEnter(DWORD) override { m_entered = true; }
    void OnDrop(IDataObject* data) override {
        m_received = ReadAll(data);
        m_dropped = true;
    }
};

// Drops as soon as the drag has run a few rounds over the target (the test moves no mouse
// button), or cancels when it takes too long.
class TestDropSource final : public IDropSource {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
            *ppv = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryContinueDrag(BOOL, DWORD) override {
        ++m_rounds;
        if (m_rounds > 200)
            return DRAGDROP_S_CANCEL;
        return m_rounds >= 3 ? DRAGDROP_S_DROP : S_OK;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
    int m_rounds = 0;
};

TEST_F(DataSourceTest, ADropTargetOfOurOwnReceivesEveryFormat) {
    CWnd window;
    ASSERT_TRUE(window.CreateEx(WS_EX_TOPMOST, nullptr, L"drop target", WS_POPUP | WS_VISIBLE, 100,
                                100, 200, 200, nullptr, nullptr));
    RecordingTarget target;
    ASSERT_EQ(RegisterDragDrop(window, &target), S_OK);
    SetForegroundWindow(window);
    SetCursorPos(200, 200);
    PumpUntil([&] {
        POINT pt;
        GetCursorPos(&pt);
        return WindowFromPoint(pt) == window.m_hWnd;
    });
    TestDropSource source;
    EXPECT_EQ(m_source.DoDragDrop(DROPEFFECT_COPY, &source), static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_TRUE(target.m_entered);
    EXPECT_TRUE(target.m_dropped);
    EXPECT_EQ(target.m_received, Expected());
    RevokeDragDrop(window);
    window.DestroyWindow();
}
} // namespace

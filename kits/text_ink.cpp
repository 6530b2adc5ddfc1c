#include "kits/text_ink.h"

#include "framework/raii.h"

#include <algorithm>

namespace {

// A memory device context, deleted with the object.
class MemoryDc {
public:
    MemoryDc() : m_dc(::CreateCompatibleDC(nullptr)) {}
    ~MemoryDc() {
        if (m_dc)
            ::DeleteDC(m_dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
};

constexpr DWORD kBlank = 0x00FFFFFF;

} // namespace

std::vector<TextInkLine> MeasureTextInk(HFONT font, const wchar_t* text, int length,
                                        const RECT& rect, UINT format) {
    std::vector<TextInkLine> lines;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    MemoryDc dc;
    if (!dc || width <= 0 || height <= 0 || !text || length == 0)
        return lines;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    CBitmap bitmap(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return lines;
    DWORD* pixels = static_cast<DWORD*>(bits);
    std::fill(pixels, pixels + static_cast<size_t>(width) * height, kBlank);

    CSelectObject selectBitmap(dc, bitmap);
    CSelectObject selectFont(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    RECT local = {0, 0, width, height};
    ::DrawTextW(dc, text, length, &local, format & ~DT_CALCRECT);
    ::GdiFlush();

    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    const int lineHeight = std::max<int>(1, metrics.tmHeight);
    for (int top = 0; top < height; top += lineHeight) {
        int left = width, right = -1;
        for (int y = top; y < std::min(height, top + lineHeight); ++y) {
            const DWORD* row = pixels + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                if ((row[x] & 0x00FFFFFF) == kBlank)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (right >= left)
            lines.push_back({rect.top + top, rect.left + left, rect.left + right + 1});
    }
    return lines;
}

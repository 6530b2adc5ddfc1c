// CImageList's icons: added through their bitmaps, they make the same images as
// ImageList_AddIcon.
#include "framework/imagelist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A top-down 32-bit DIB section of size x size and its pixels.
HBITMAP MakeDib(int size, uint32_t** pixels) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    *pixels = static_cast<uint32_t*>(bits);
    return dib;
}

// A 32-bit icon of size x size: opaque, half-transparent and clear pixels in bands.
HICON MakeAlphaIcon(int size) {
    uint32_t* pixels = nullptr;
    HBITMAP color = MakeDib(size, &pixels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t alpha = y < size / 3 ? 0xff : y < 2 * size / 3 ? 0x80 : 0;
            const uint32_t c = alpha * (x * 255 / size) / 255; // premultiplied red
            pixels[y * size + x] = (alpha << 24) | (c << 16) | (alpha / 2);
        }
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO icon = {TRUE, 0, 0, mask, color};
    HICON result = CreateIconIndirect(&icon);
    DeleteObject(color);
    DeleteObject(mask);
    return result;
}

// The list's first image drawn with the style over a grey background.
std::vector<uint32_t> Drawn(HIMAGELIST list, UINT style) {
    uint32_t* pixels = nullptr;
    HBITMAP target = MakeDib(16, &pixels);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    std::fill(pixels, pixels + 256, 0x00808080u);
    ImageList_Draw(list, 0, dc, 0, 0, style);
    GdiFlush();
    std::vector<uint32_t> result(pixels, pixels + 256);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
    return result;
}

TEST(ImageListTest, AnIconAddedMakesTheSameImageAsImageListAddIcon) {
    for (int size : {16, 32}) { // 32: not the list's size, scaled as ImageList_AddIcon does
        HICON icon = MakeAlphaIcon(size);
        ASSERT_NE(icon, nullptr);
        for (UINT flags : {ILC_COLOR32 | ILC_MASK, ILC_COLOR32, ILC_COLOR24 | ILC_MASK}) {
            CImageList ours;
            ASSERT_TRUE(ours.Create(16, 16, flags, 4, 4));
            HIMAGELIST theirs = ImageList_Create(16, 16, flags, 4, 4);
            ASSERT_EQ(ours.Add(icon), 0);
            ASSERT_EQ(ImageList_AddIcon(theirs, icon), 0);
            EXPECT_EQ(ours.GetImageCount(), 1);
            for (UINT style : {ILD_NORMAL, ILD_TRANSPARENT})
                EXPECT_EQ(Drawn(ours, style), Drawn(theirs, style))
                    << "size " << size << " flags " << flags << " style " << style;
            ImageList_Destroy(theirs);
        }
        DestroyIcon(icon);
    }
}

} // namespace

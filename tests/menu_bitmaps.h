// The bitmaps that menu entries show, and their pixels, for the tests of the menus.
#pragma once

#include "framework/base.h"

#include <vector>

// The bitmap of a menu entry, or null.
inline HBITMAP MenuItemBitmap(HMENU menu, UINT item, BOOL byPosition) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    GetMenuItemInfoW(menu, item, byPosition, &info);
    return info.hbmpItem;
}

// The pixels of a bitmap as 32-bit values, row by row from the top.
inline std::vector<DWORD> BitmapPixels(HBITMAP bitmap) {
    BITMAP bm = {};
    GetObjectW(bitmap, sizeof(bm), &bm);
    std::vector<DWORD> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return pixels;
}

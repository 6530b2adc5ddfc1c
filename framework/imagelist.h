// CImageList: an owned image list, destroyed with the object.
#pragma once

#include "framework/base.h"

#include <commctrl.h>
#include <utility>

class CImageList {
public:
    CImageList() = default;
    // Takes an image list made elsewhere over.
    explicit CImageList(HIMAGELIST list) : m_h(list) {}
    ~CImageList() { DeleteImageList(); }
    CImageList(CImageList&& other) noexcept : m_color32(other.m_color32), m_h(other.Detach()) {}
    CImageList& operator=(CImageList&& other) noexcept {
        if (this != &other) {
            DeleteImageList();
            m_color32 = other.m_color32;
            m_h = other.Detach();
        }
        return *this;
    }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // flags: ILC_ colour depth and ILC_MASK; a list made before is destroyed first.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow) {
        DeleteImageList();
        m_h = ImageList_Create(cx, cy, flags, initial, grow);
        m_color32 = m_h && (flags & 0xFE) == ILC_COLOR32;
        return m_h != nullptr;
    }
    // The index of the new image, or -1. An icon of 32-bit colour and of the size of a 32-bit
    // list made here is added through its own bitmaps, which gives the same image:
    // ImageList_AddIcon first loads the icon again from its resource (about 3 ms under Wine).
    int Add(HICON icon);
    int Add(HBITMAP bitmap, HBITMAP mask) { return ImageList_Add(m_h, bitmap, mask); }
    int Add(HBITMAP bitmap, COLORREF maskColor) {
        return ImageList_AddMasked(m_h, bitmap, maskColor);
    }
    BOOL Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_h, index, icon) != -1; }
    BOOL Replace(int index, HBITMAP bitmap, HBITMAP mask) {
        return ImageList_Replace(m_h, index, bitmap, mask);
    }
    int GetImageCount() const { return m_h ? ImageList_GetImageCount(m_h) : 0; }

    HIMAGELIST GetSafeHandle() const { return m_h; }
    operator HIMAGELIST() const { return m_h; }
    HIMAGELIST Detach() {
        m_color32 = false;
        return std::exchange(m_h, nullptr);
    }
    BOOL DeleteImageList() {
        if (!m_h)
            return FALSE;
        ImageList_Destroy(m_h);
        m_h = nullptr;
        m_color32 = false;
        return TRUE;
    }

private:
    bool m_color32 = false; // made here with 32-bit colour
    HIMAGELIST m_h = nullptr;
};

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
    CImageList(CImageList&& other) noexcept : m_h(other.Detach()) {}
    CImageList& operator=(CImageList&& other) noexcept {
        if (this != &other) {
            DeleteImageList();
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
        return m_h != nullptr;
    }
    // The index of the new image, or -1.
    int Add(HICON icon) { return ImageList_AddIcon(m_h, icon); }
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
    HIMAGELIST Detach() { return std::exchange(m_h, nullptr); }
    BOOL DeleteImageList() {
        if (!m_h)
            return FALSE;
        ImageList_Destroy(m_h);
        m_h = nullptr;
        return TRUE;
    }

private:
    HIMAGELIST m_h = nullptr;
};

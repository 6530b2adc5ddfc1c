#include "framework/imagelist.h"

namespace {

// The icon's bitmaps from GetIconInfo, deleted with the object.
class IconBitmaps {
public:
    explicit IconBitmaps(HICON icon) {
        if (icon)
            m_ok = ::GetIconInfo(icon, &m_info) != FALSE;
    }
    ~IconBitmaps() {
        if (m_info.hbmColor)
            ::DeleteObject(m_info.hbmColor);
        if (m_info.hbmMask)
            ::DeleteObject(m_info.hbmMask);
    }
    IconBitmaps(const IconBitmaps&) = delete;
    IconBitmaps& operator=(const IconBitmaps&) = delete;

    // Whether the icon is a colour icon of 32 bits per pixel and of the given size.
    bool Fits(int cx, int cy) const {
        BITMAP color = {};
        if (!m_ok || !m_info.hbmColor || !m_info.hbmMask ||
            !::GetObjectW(m_info.hbmColor, sizeof(color), &color))
            return false;
        return color.bmBitsPixel == 32 && color.bmWidth == cx && color.bmHeight == cy;
    }
    HBITMAP Color() const { return m_info.hbmColor; }
    HBITMAP Mask() const { return m_info.hbmMask; }

private:
    ICONINFO m_info = {};
    bool m_ok = false;
};

} // namespace

int CImageList::Add(HICON icon) {
    int cx = 0;
    int cy = 0;
    if (m_color32 && icon && ImageList_GetIconSize(m_h, &cx, &cy)) {
        const IconBitmaps bitmaps(icon);
        if (bitmaps.Fits(cx, cy))
            return ImageList_Add(m_h, bitmaps.Color(), bitmaps.Mask());
    }
    return ImageList_AddIcon(m_h, icon);
}

/*
 * Wraps Win32 menus whose items carry icons, lets a dialog update its menu items as a popup opens,
 * and fills a toolbar from a resource. Icons pass through SetItemIcon, which has MakeIconBitmap
 * build a bitmap and records it in m_bitmaps for freeing later. CNewDialog attaches the window's
 * menus in OnInitDialog, releases them in OnDestroy, and on WM_INITMENUPOPUP looks up command
 * items in its message map and hands the handler a CCmdUI. A toolbar needs Create before
 * LoadToolBar. The draw mode and the select-disabled setting are shared by the whole process.
 */
#include "kits/newmenu.h"

#include <cstring>

namespace {
int g_nMenuDrawMode = 0;
bool g_bSelectDisabled = true;

const wchar_t* const kToolBarType = MAKEINTRESOURCEW(241);
} // namespace

// ---- CCmdUI ----

void CCmdUI::Enable(BOOL bOn) {
    ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
}

void CCmdUI::SetCheck(int nCheck) {
    ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(const wchar_t* text) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    // Setting the item only reads the text, which is why its const can be cast away for the
    // struct's writable pointer.
    info.dwTypeData = const_cast<wchar_t*>(text ? text : L"");
    ::SetMenuItemInfoW(m_hMenu, m_nIndex, TRUE, &info);
}

// ---- CNewMenu ----

CNewMenu::~CNewMenu() {
    // The handle may already be dead, for example destroyed along with a window that used it, so
    // it is tested first.
    if (m_bOwned && m_hMenu && ::IsMenu(m_hMenu))
        ::DestroyMenu(m_hMenu);
    // Destroying a menu does not delete its items' bitmaps. They go after an owned menu, so none
    // of its items is left pointing at a deleted one.
    FreeBitmaps();
}

void CNewMenu::FreeBitmaps() {
    for (HBITMAP bitmap : m_bitmaps)
        ::DeleteObject(bitmap);
    m_bitmaps.clear();
}

BOOL CNewMenu::LoadMenu(UINT resourceId) {
    // A second load is refused, because overwriting the handle would lose the menu already held.
    if (m_hMenu)
        return FALSE;
    m_hMenu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    m_bOwned = m_hMenu != nullptr;
    return m_hMenu != nullptr;
}

BOOL CNewMenu::CreatePopupMenu() {
    if (m_hMenu)
        return FALSE;
    m_hMenu = ::CreatePopupMenu();
    m_bOwned = m_hMenu != nullptr;
    return m_hMenu != nullptr;
}

BOOL CNewMenu::Attach(HMENU menu) {
    if (m_hMenu || !menu)
        return FALSE;
    m_hMenu = menu;
    // The menu belongs to someone else, so the destructor will leave it alone.
    m_bOwned = false;
    return TRUE;
}

HMENU CNewMenu::Detach() {
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    m_bOwned = false;
    // The popup wrappers go too, so pointers that GetSubMenu returned earlier are dead after this.
    m_subMenus.clear();
    return menu;
}

BOOL CNewMenu::DestroyMenu() {
    if (!m_hMenu)
        return FALSE;
    // Destroying a menu takes its popups with it. If the handle was already dead the result is
    // FALSE, but the object is emptied all the same and can be used again.
    const BOOL destroyed = ::IsMenu(m_hMenu) && ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    m_bOwned = false;
    m_subMenus.clear();
    FreeBitmaps();
    return destroyed;
}

// Gives one wrapper per popup handle: the first call makes it and later calls find it again. The
// wrapper does not own the popup, and this object owns the wrapper, so callers must not delete it
// or keep it past Detach, DestroyMenu, RemovePopup or the end of this object.
CNewMenu* CNewMenu::GetSubMenu(int position) {
    HMENU popup = ::GetSubMenu(m_hMenu, position);
    if (!popup)
        return nullptr;
    for (const auto& sub : m_subMenus) {
        if (sub->m_hMenu == popup)
            return sub.get();
    }
    auto sub = std::make_unique<CNewMenu>();
    sub->Attach(popup);
    m_subMenus.push_back(std::move(sub));
    return m_subMenus.back().get();
}

// Turns one image of the list into a 32-bit bitmap with premultiplied alpha, the form in which
// menus blend item bitmaps. It returns null for an index out of range or when a step fails;
// otherwise the caller owns the bitmap.
HBITMAP CNewMenu::MakeIconBitmap(HIMAGELIST imageList, int imageIndex) {
    if (!imageList || imageIndex < 0 || imageIndex >= ImageList_GetImageCount(imageList))
        return nullptr;
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(imageList, &cx, &cy) || cx <= 0 || cy <= 0)
        return nullptr;
    HICON icon = ImageList_GetIcon(imageList, imageIndex, ILD_NORMAL);
    if (!icon)
        return nullptr;
    ICONINFO iconInfo = {};
    // The call hands out copies of the icon's bitmaps. The icon can therefore be destroyed at
    // once, but both copies must be deleted further down.
    const BOOL gotInfo = ::GetIconInfo(icon, &iconInfo);
    ::DestroyIcon(icon);
    if (!gotInfo)
        return nullptr;

    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy; // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    const size_t pixels = static_cast<size_t>(cx) * static_cast<size_t>(cy);
    std::vector<DWORD> color(pixels, 0), mask(pixels, 0);
    HDC screen = ::GetDC(nullptr);
    // A black-and-white icon has no colour bitmap and ends here with a null result. The mask is
    // read in the same 32-bit layout, so its pixels come out as black or white.
    bool ok = iconInfo.hbmColor &&
              ::GetDIBits(screen, iconInfo.hbmColor, 0, cy, color.data(), &bi, DIB_RGB_COLORS) &&
              ::GetDIBits(screen, iconInfo.hbmMask, 0, cy, mask.data(), &bi, DIB_RGB_COLORS);
    void* bits = nullptr;
    HBITMAP bitmap =
        ok ? ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    ::ReleaseDC(nullptr, screen);
    if (iconInfo.hbmColor)
        ::DeleteObject(iconInfo.hbmColor);
    if (iconInfo.hbmMask)
        ::DeleteObject(iconInfo.hbmMask);
    if (!bitmap)
        return nullptr;

    // An icon with an alpha channel keeps it; otherwise the mask gives full or no cover.
    bool hasAlpha = false;
    // One pixel with a non-zero top byte is enough for the whole image to count as having alpha.
    for (DWORD px : color)
        hasAlpha = hasAlpha || (px >> 24) != 0;
    DWORD* out = static_cast<DWORD*>(bits);
    for (size_t i = 0; i < pixels; ++i) {
        // Without alpha, a white mask pixel is transparent (0) and a black one is opaque (255).
        const DWORD alpha = hasAlpha ? (color[i] >> 24) : ((mask[i] & 0xFFFFFF) ? 0 : 255);
        // Each colour is scaled by the cover: red 200 at alpha 128 becomes 200 * 128 / 255 = 100.
        // Alpha 255 leaves it unchanged and alpha 0 makes it 0.
        const DWORD r = ((color[i] >> 16) & 0xFF) * alpha / 255;
        const DWORD g = ((color[i] >> 8) & 0xFF) * alpha / 255;
        const DWORD b = (color[i] & 0xFF) * alpha / 255;
        out[i] = (alpha << 24) | (r << 16) | (g << 8) | b;
    }
    ::GdiFlush();
    return bitmap;
}

// Swaps the item's bitmap in an order that never leaves the item pointing at a deleted one: build
// the new, read the old, set the new, then free the old. A negative index, or an image that cannot
// be made, clears the icon and still counts as success. When the item cannot be read or set, the
// new bitmap is deleted and FALSE returned.
BOOL CNewMenu::SetItemIcon(UINT item, BOOL byPosition, HIMAGELIST imageList, int imageIndex) {
    // Remembered even when the rest fails, for the AppendMenu overload that takes no list.
    if (imageList)
        m_hLastImageList = imageList;
    HBITMAP bitmap = imageIndex >= 0 ? MakeIconBitmap(imageList, imageIndex) : nullptr;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    if (!::GetMenuItemInfoW(m_hMenu, item, byPosition, &info)) {
        if (bitmap)
            ::DeleteObject(bitmap);
        return FALSE;
    }
    HBITMAP old = info.hbmpItem;
    info.hbmpItem = bitmap;
    if (!::SetMenuItemInfoW(m_hMenu, item, byPosition, &info)) {
        if (bitmap)
            ::DeleteObject(bitmap);
        return FALSE;
    }
    // A bitmap this menu made before is freed with its item's new icon.
    for (auto it = m_bitmaps.begin(); it != m_bitmaps.end(); ++it) {
        // When nothing matches, the old bitmap was null or not made by this menu, and it is not
        // deleted.
        if (*it == old) {
            ::DeleteObject(old);
            m_bitmaps.erase(it);
            break;
        }
    }
    if (bitmap)
        m_bitmaps.push_back(bitmap);
    return TRUE;
}

BOOL CNewMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, const wchar_t* text, HIMAGELIST imageList,
                          int imageIndex) {
    if (!m_hMenu || !::AppendMenuW(m_hMenu, flags, idOrPopup, text))
        return FALSE;
    if (flags & MF_SEPARATOR) {
        // A separator gets no icon, but its list still becomes the one for later items.
        if (imageList)
            m_hLastImageList = imageList;
        return TRUE;
    }
    // The new item is the last one: with 4 items after the append it is at position 3. Going by
    // position also works for popups and for ids that occur twice.
    const UINT position = static_cast<UINT>(::GetMenuItemCount(m_hMenu) - 1);
    return SetItemIcon(position, TRUE, imageList, imageIndex);
}

BOOL CNewMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, const wchar_t* text, int imageIndex) {
    return AppendMenu(flags, idOrPopup, text, m_hLastImageList, imageIndex);
}

// After the insertion the new item must be found again to receive its icon. The flags decide how:
// by its position, for a popup inserted by command by its handle, and otherwise by its command id.
BOOL CNewMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const wchar_t* text,
                          HIMAGELIST imageList, int imageIndex) {
    if (!m_hMenu)
        return FALSE;
    const bool byPosition = (flags & MF_BYPOSITION) != 0;
    // Where the new item will be: by position it is the given place (or the end).
    UINT newPosition = position;
    if (byPosition) {
        // Counted before the insertion: with 3 items, position 0xFFFFFFFF appends, and the new
        // item is then at index 3.
        const int count = ::GetMenuItemCount(m_hMenu);
        if (position > static_cast<UINT>(count))
            newPosition = static_cast<UINT>(count);
    }
    if (!::InsertMenuW(m_hMenu, position, flags, idOrPopup, text))
        return FALSE;
    if (flags & MF_SEPARATOR)
        return TRUE;
    if (byPosition)
        return SetItemIcon(newPosition, TRUE, imageList, imageIndex);
    if (flags & MF_POPUP) {
        // A popup inserted by command: find its entry by its handle.
        for (int i = 0, n = ::GetMenuItemCount(m_hMenu); i < n; ++i) {
            if (::GetSubMenu(m_hMenu, i) == reinterpret_cast<HMENU>(idOrPopup))
                return SetItemIcon(static_cast<UINT>(i), TRUE, imageList, imageIndex);
        }
        // The popup is in the menu even if its entry was not found for an icon, so the call still
        // succeeds.
        return TRUE;
    }
    return SetItemIcon(static_cast<UINT>(idOrPopup), FALSE, imageList, imageIndex);
}

BOOL CNewMenu::SetMenuText(UINT id, const wchar_t* text, HIMAGELIST imageList, int imageIndex) {
    // The text is set first and is not put back, so FALSE can also mean that only the icon failed.
    return SetMenuText(id, text) && SetItemIcon(id, FALSE, imageList, imageIndex);
}

BOOL CNewMenu::SetMenuText(UINT id, const wchar_t* text) {
    if (!m_hMenu)
        return FALSE;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(text ? text : L"");
    return ::SetMenuItemInfoW(m_hMenu, id, FALSE, &info);
}

BOOL CNewMenu::DeleteMenu(UINT id) {
    return m_hMenu && ::DeleteMenu(m_hMenu, id, MF_BYCOMMAND);
}

// Takes a popup out of this menu without destroying it, and drops the wrapper GetSubMenu made for
// it. Only direct children of this menu are found.
BOOL CNewMenu::RemovePopup(HMENU popup) {
    if (!m_hMenu || !popup)
        return FALSE;
    for (int i = 0, n = ::GetMenuItemCount(m_hMenu); i < n; ++i) {
        if (::GetSubMenu(m_hMenu, i) == popup) {
            for (auto it = m_subMenus.begin(); it != m_subMenus.end(); ++it) {
                if ((*it)->m_hMenu == popup) {
                    m_subMenus.erase(it);
                    break;
                }
            }
            // RemoveMenu leaves the popup's handle alive, where DeleteMenu would destroy it.
            return ::RemoveMenu(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        }
    }
    return FALSE;
}

// Searches this menu's own level only, whereas Win32 calls by command also descend into popups. It
// returns the position, or -1 when the id is not here.
int CNewMenu::FindOwnCommand(UINT id) const {
    if (!m_hMenu)
        return -1;
    for (int i = 0, n = ::GetMenuItemCount(m_hMenu); i < n; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!::GetMenuItemInfoW(m_hMenu, static_cast<UINT>(i), TRUE, &info))
            continue;
        // Popup entries and separators are passed over, as their id could equal the command's by
        // chance.
        if (!info.hSubMenu && !(info.fType & MFT_SEPARATOR) && info.wID == id)
            return i;
    }
    return -1;
}

BOOL CNewMenu::SetItemData(UINT id, DWORD_PTR data) {
    const int position = FindOwnCommand(id);
    if (position < 0)
        return FALSE;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA;
    info.dwItemData = static_cast<ULONG_PTR>(data);
    return ::SetMenuItemInfoW(m_hMenu, static_cast<UINT>(position), TRUE, &info);
}

DWORD_PTR CNewMenu::GetItemData(UINT id) const {
    const int position = FindOwnCommand(id);
    // -1 stands for failure, so a stored value of -1 cannot be told apart from a missing item.
    if (position < 0)
        return static_cast<DWORD_PTR>(-1);
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA;
    if (!::GetMenuItemInfoW(m_hMenu, static_cast<UINT>(position), TRUE, &info))
        return static_cast<DWORD_PTR>(-1);
    return static_cast<DWORD_PTR>(info.dwItemData);
}

void CNewMenu::SetMenuDrawMode(int mode) {
    g_nMenuDrawMode = mode;
}

int CNewMenu::GetMenuDrawMode() {
    return g_nMenuDrawMode;
}

bool CNewMenu::IsHighContrastEnvironment() {
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof(contrast);
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

void CNewMenu::SetSelectDisabled(bool on) {
    g_bSelectDisabled = on;
}

bool CNewMenu::GetSelectDisabled() {
    return g_bSelectDisabled;
}

// ---- CNewDialog ----

BEGIN_MESSAGE_MAP(CNewDialog, CDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMessage)
END_MESSAGE_MAP()

CNewDialog::CNewDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

BOOL CNewDialog::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    if (HMENU bar = ::GetMenu(m_hWnd))
        m_menuBar.Attach(bar);
    // FALSE asks for the window's own copy of the system menu; TRUE would reset that menu to the
    // default.
    if (HMENU system = ::GetSystemMenu(m_hWnd, FALSE))
        m_systemMenu.Attach(system);
    return result;
}

void CNewDialog::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CDialog::OnActivate(nState, pWndOther, bMinimized);
}

void CNewDialog::OnDestroy() {
    // The window destroys its menus; the kit objects let them go.
    m_menuBar.Detach();
    m_systemMenu.Detach();
    CDialog::OnDestroy();
}

LRESULT CNewDialog::OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam) {
    // The default processing comes first, so the states set by the handlers are the last word
    // before the popup shows.
    const LRESULT result = Default();
    OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
    return result;
}

// Gives command items of an opening popup their current state. An item whose id has an update
// entry in the message map has that entry called with a CCmdUI that names the item by position; an
// item without one keeps its state. The system menu is left out.
void CNewDialog::OnInitMenuPopup(HMENU popup, UINT, BOOL bSysMenu) {
    if (bSysMenu || !popup)
        return;
    const MsgMap* map = GetMessageMap();
    for (int i = 0, n = ::GetMenuItemCount(popup); i < n; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        // An entry that opens a popup needs no update here: that popup gets its own
        // WM_INITMENUPOPUP when it opens.
        if (!::GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &info) || info.hSubMenu ||
            (info.fType & MFT_SEPARATOR) || info.wID == 0)
            continue;
        // The id is in the low word and the update code in the high word, where WM_COMMAND carries
        // a notification code, so the ordinary map lookup finds update entries.
        const WPARAM wParam = MAKEWPARAM(info.wID, kUpdateCommandUICode);
        const MsgEntry* entry = FindMsgEntry(map, WM_COMMAND, wParam, 0);
        if (!entry)
            continue;
        // It lives on the stack for this one call, so a handler must not keep the pointer it gets
        // in lParam.
        CCmdUI state(popup, static_cast<UINT>(i), info.wID);
        entry->call(this, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(&state));
    }
}

// ---- CNewToolBar ----

BOOL CNewToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    if (m_hWnd || !parent)
        return FALSE;
    const RECT empty = {0, 0, 0, 0};
    if (!CreateEx(0, TOOLBARCLASSNAMEW, L"", style, empty, parent, id))
        return FALSE;
    m_bOwnsWindow = false; // the parent destroys its controls
    // The control must know the size of TBBUTTON before buttons are added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

// Reads a resource of 16-bit words: a first word that must be 1, the image width, the image height
// and the entry count, then one command id per entry, with 0 for a separator. The window must
// exist already.
BOOL CNewToolBar::LoadToolBar(UINT resourceId) {
    if (!m_hWnd)
        return FALSE;
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(resourceId), kToolBarType);
    HGLOBAL loaded = found ? ::LoadResource(instance, found) : nullptr;
    const WORD* data = loaded ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
    const DWORD size = found ? ::SizeofResource(instance, found) : 0;
    // The four header words must be there before any of them is read.
    if (!data || size < 4 * sizeof(WORD) || data[0] != 1)
        return FALSE;
    const int width = data[1];
    const int height = data[2];
    const int count = data[3];
    // The count comes from the data, so it is checked against the real size: 5 entries need (4 +
    // 5) * 2 = 18 bytes.
    if (size < (4 + static_cast<DWORD>(count)) * sizeof(WORD))
        return FALSE;

    // The images: the bitmap of the same id, light grey being transparent.
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(instance, MAKEINTRESOURCEW(resourceId),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap) {
        m_images.Create(width, height, ILC_COLOR24 | ILC_MASK, 16, 4);
        m_images.Add(bitmap, RGB(192, 192, 192));
        ::DeleteObject(bitmap);
    }
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(width, height));
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));

    std::vector<TBBUTTON> buttons(static_cast<size_t>(count));
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& button = buttons[static_cast<size_t>(i)];
        button = {};
        const WORD id = data[4 + i];
        if (id == 0) {
            button.fsStyle = BTNS_SEP;
        } else {
            // Separators use up no image: ids 10, 0, 11 give the two buttons images 0 and 1.
            button.iBitmap = image++;
            button.idCommand = id;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_BUTTON;
        }
    }
    if (count > 0 && !SendMessage(TB_ADDBUTTONSW, static_cast<WPARAM>(count),
                                  reinterpret_cast<LPARAM>(buttons.data())))
        return FALSE;
    SendMessage(TB_AUTOSIZE);
    return TRUE;
}

bool CNewToolBar::IsButtonEnabled(UINT id) const {
    // An unknown id has index -1 and counts as not enabled.
    if (!m_hWnd || SendMessage(TB_COMMANDTOINDEX, id) < 0)
        return false;
    return SendMessage(TB_ISBUTTONENABLED, id) != 0;
}

BOOL CNewToolBar::EnableButton(UINT id, bool enable) {
    if (!m_hWnd)
        return FALSE;
    // A button already in that state is left alone: the toolbar would repaint it.
    const LRESULT state = SendMessage(TB_GETSTATE, id);
    // -1 means there is no such button. It must be ruled out first, because all its bits are set
    // and it would pass for an enabled one.
    if (state != -1 && ((state & TBSTATE_ENABLED) != 0) == enable)
        return TRUE;
    return SendMessage(TB_ENABLEBUTTON, id, MAKELPARAM(enable ? TRUE : FALSE, 0)) != 0;
}

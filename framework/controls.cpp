/*
 * Wraps window messages of the combo box, list box, tree and rich edit controls in typed calls,
 * and adds helpers for font lists and tree context menus. Most tree methods fill a TVITEMW whose
 * mask names the fields that count, then pass it to GetItem or SetItem. Text is read into a buffer
 * sized beforehand or grown until it fits. The font combo box is filled from InstalledFontFaces,
 * which returns a sorted list without duplicates.
 */
#include "framework/controls.h"

#include <algorithm>
#include <cstring>
#include <windowsx.h>

// Asks for the length first, since CB_GETLBTEXT takes no buffer size. An invalid index leaves text
// empty.
void CComboBox::GetLBText(int index, CString& text) const {
    const LRESULT length = SendMessage(CB_GETLBTEXTLEN, index);
    if (length == CB_ERR) {
        text.Empty();
        return;
    }
    // The reported length does not count the terminating NUL, hence one more.
    wchar_t* buffer = text.GetBuffer(static_cast<int>(length) + 1);
    const LRESULT copied = SendMessage(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer(copied == CB_ERR ? 0 : static_cast<int>(copied));
}

// Works like CComboBox::GetLBText with the list box messages.
void CListBox::GetText(int index, CString& text) const {
    const LRESULT length = SendMessage(LB_GETTEXTLEN, index);
    if (length == LB_ERR) {
        text.Empty();
        return;
    }
    wchar_t* buffer = text.GetBuffer(static_cast<int>(length) + 1);
    const LRESULT copied = SendMessage(LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer));
    // LB_GETTEXTLEN may report more than the real length, so the string is cut to the count
    // actually copied.
    text.ReleaseBuffer(copied == LB_ERR ? 0 : static_cast<int>(copied));
}

HTREEITEM CTreeCtrl::InsertItem(const wchar_t* text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after) {
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // The structure also serves for reading, so its text pointer is not const; inserting only
    // reads from it.
    insert.item.pszText = const_cast<wchar_t*>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    return InsertItem(&insert);
}

// Returns 0 for a failed query as well as for a stored 0; callers cannot tell the two apart.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEMW tv = {};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    return GetItem(&tv) ? static_cast<DWORD_PTR>(tv.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    TVITEMW tv = {};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    tv.lParam = static_cast<LPARAM>(data);
    return SetItem(&tv);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    // The control copies at most the buffer's size: grow it until the text fits.
    for (int size = 256;; size *= 4) {
        CString text;
        TVITEMW tv = {};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = text.GetBuffer(size);
        tv.cchTextMax = size;
        // Gives ReleaseBuffer a terminated, empty string to measure if GetItem writes nothing.
        tv.pszText[0] = L'\0';
        const BOOL ok = GetItem(&tv);
        text.ReleaseBuffer();
        if (!ok)
            return CString();
        // A text that fills the buffer may have been cut. With size 256, up to 254 characters are
        // accepted, while 255 lead to another try with 1024. Growth ends at 1048576, where the
        // text is returned even if cut.
        if (text.GetLength() < size - 1 || size >= (1 << 20))
            return text;
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const wchar_t* text) {
    TVITEMW tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = const_cast<wchar_t*>(text);
    return SetItem(&tv);
}

// The answer is masked again, so that only the requested bits reach the caller.
UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT stateMask) const {
    return static_cast<UINT>(QueryMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item),
                                          static_cast<LPARAM>(stateMask))) &
           stateMask;
}

// Changes only the bits in stateMask: a bit set there but not in state is cleared. State 0 with
// mask TVIS_BOLD turns bold off.
BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT stateMask) {
    TVITEMW tv = {};
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    tv.state = state;
    tv.stateMask = stateMask;
    return SetItem(&tv);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    TVITEMW tv = {};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = item;
    // On failure both output values stay untouched.
    if (!GetItem(&tv))
        return FALSE;
    image = tv.iImage;
    selectedImage = tv.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    TVITEMW tv = {};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = item;
    tv.iImage = image;
    tv.iSelectedImage = selectedImage;
    return SetItem(&tv);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    TVITEMW tv = {};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = item;
    return GetItem(&tv) && tv.cChildren != 0;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL bTextOnly) const {
    // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
    memcpy(rect, &item, sizeof(item));
    // Zero when the item is not visible, for instance under a collapsed parent; rect then holds no
    // usable rectangle.
    return SendMessage(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(rect)) != 0;
}

// pt is in client coordinates. Returns null when no item is there, but the flags are still filled
// in and tell where the point lies.
HTREEITEM CTreeCtrl::HitTest(POINT pt, UINT* pFlags) const {
    TVHITTESTINFO info = {};
    info.pt = pt;
    HTREEITEM item =
        reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // Loading the library registers the rich edit window class, which CreateEx needs. It is loaded
    // once and never freed; a failed load is remembered too, so later calls also return FALSE.
    static const HMODULE library = ::LoadLibraryW(L"riched20.dll");
    if (!library)
        return FALSE;
    if (!CreateEx(0, RICHEDIT_CLASSW, L"", style, rect, parent, id))
        return FALSE;
    m_bOwnsWindow = false; // the parent destroys its controls
    return TRUE;
}

namespace {
int CALLBACK AddFontFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
    auto* faces = reinterpret_cast<std::vector<CString>*>(data);
    // Names with a leading '@' are the variants for vertical text, which would only repeat the
    // normal faces.
    if (font->lfFaceName[0] != L'@')
        faces->emplace_back(font->lfFaceName);
    // Nonzero continues the enumeration.
    return 1;
}
} // namespace

std::vector<CString> InstalledFontFaces() {
    std::vector<CString> faces;
    HDC dc = ::GetDC(nullptr);
    if (!dc)
        return faces;
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET; // every family once per character set
    ::EnumFontFamiliesExW(dc, &wanted, AddFontFace, reinterpret_cast<LPARAM>(&faces), 0);
    ::ReleaseDC(nullptr, dc);
    // std::unique removes only neighbours, so equal names must be sorted together first, with the
    // same case-insensitive comparison. A face reported for three character sets ends up in the
    // list once.
    std::sort(faces.begin(), faces.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    faces.erase(
        std::unique(faces.begin(), faces.end(),
                    [](const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }),
        faces.end());
    return faces;
}

int CFontComboBox::FillWithInstalledFonts() {
    int added = 0;
    for (const CString& face : InstalledFontFaces()) {
        // Skips names the box already holds, so a second call adds no duplicates. An AddString
        // that fails is not counted.
        if (FindStringExact(-1, face) == CB_ERR && AddString(face) >= 0)
            ++added;
    }
    return added;
}

bool ResolveTreeContextMenuPoint(CTreeCtrl& tree, CPoint& point) {
    // WM_CONTEXTMENU passes (-1, -1) when the menu was opened by keyboard. The menu then goes to
    // the cursor position of the last message, and the selection stays as it is.
    if (point.x == -1 && point.y == -1) {
        const DWORD position = ::GetMessagePos();
        point = CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position));
        return true;
    }
    TVHITTESTINFO hit = {};
    // The point arrives in screen coordinates, but TVM_HITTEST expects client coordinates.
    hit.pt = point;
    ::ScreenToClient(tree, &hit.pt);
    HTREEITEM item = reinterpret_cast<HTREEITEM>(
        tree.SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // A click beside the items gives false and changes neither the point nor the selection.
    if (!item)
        return false;
    // A right click does not itself move the selection, so the item under the cursor is selected
    // here.
    tree.SelectItem(item);
    ::ClientToScreen(tree, &hit.pt);
    point = CPoint(hit.pt);
    return true;
}

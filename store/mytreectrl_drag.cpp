// Dragging out of and inside the tree: an OLE copy of an item's content out of the selection
// tree; a move or copy of a subtree to another place of the configuration tree.
#include "store/mytreectrl.h"

#include "framework/msgbox.h"
#include "framework/oledrag.h"
#include "store/cppsqlite3.h"
#include "store/selection_host.h"
#include "store/tree_owner.h"

#include <algorithm>

namespace {

const wchar_t kDropError[] = L"Verbantine: Can't drag&drop item. Database error.\n Error # 34  - ";

// The drag image's hot spot: the image hangs below and right of the pointer.
constexpr int kDragHotSpot = -15;

// Blank pixels around the drawn drag image's icon and label.
constexpr int kDragImageMargin = 2;

// A memory device context with a bitmap selected, put back and freed on destruction.
class BitmapCanvas {
public:
    BitmapCanvas(HDC screen, int width, int height)
        : m_dc(::CreateCompatibleDC(screen)),
          m_bitmap(::CreateCompatibleBitmap(screen, width, height)) {
        if (m_dc && m_bitmap)
            m_old = ::SelectObject(m_dc, m_bitmap);
    }
    ~BitmapCanvas() {
        if (m_old)
            ::SelectObject(m_dc, m_old);
        if (m_bitmap)
            ::DeleteObject(m_bitmap);
        if (m_dc)
            ::DeleteDC(m_dc);
    }
    BitmapCanvas(const BitmapCanvas&) = delete;
    BitmapCanvas& operator=(const BitmapCanvas&) = delete;

    bool IsReady() const { return m_old != nullptr; }
    HDC Dc() const { return m_dc; }
    // Deselects the bitmap so that an image list can copy it.
    HBITMAP Release() {
        ::SelectObject(m_dc, m_old);
        m_old = nullptr;
        return m_bitmap;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old = nullptr;
};

} // namespace

// ---- The drop rule ----

bool MyCTreeCtr::GetDropPlace(HTREEITEM dragged, HTREEITEM target, HTREEITEM& parent,
                              HTREEITEM& insertAfter) const {
    if (!dragged || target == dragged)
        return false;
    for (HTREEITEM ancestor = target; ancestor; ancestor = GetParentItem(ancestor)) {
        if (ancestor == dragged)
            return false;
    }
    if (IsContainer(target)) {
        parent = target;
        insertAfter = TVI_LAST;
    } else {
        parent = GetParentItem(target);
        insertAfter = target;
    }
    return true;
}

HTREEITEM MyCTreeCtr::DropItem(HTREEITEM dragged, HTREEITEM target, bool copy) {
    HTREEITEM parent = nullptr;
    HTREEITEM insertAfter = TVI_LAST;
    if (!GetDropPlace(dragged, target, parent, insertAfter))
        return nullptr;
    if (target)
        Expand(target, TVE_EXPAND);
    HTREEITEM newItem = nullptr;
    try {
        newItem = MoveOrCopy(dragged, parent, insertAfter, !copy);
    } catch (const ReportedDbFailure&) {
        return nullptr; // the owner has shown it
    } catch (const CppSQLite3Exception& e) {
        AfxMessageBox(CString(kDropError) + e.GetErrorMessage(), MB_ICONERROR);
        return nullptr;
    }
    // The rows changed: a working copy must be copied back like after any other edit.
    if (TreeOwner* owner = GetOwner())
        owner->SetModified();
    SelectItem(newItem);
    return newItem;
}

// ---- Starting ----

void MyCTreeCtr::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    if (!m_bDragAllowed || m_bDragging)
        return;
    const auto* info = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
    if (!info->itemNew.hItem)
        return;
    if (m_bConfigTree)
        BeginInternalDrag(info->itemNew.hItem, info->ptDrag);
    else
        BeginOleDrag(info->itemNew.hItem);
}

void MyCTreeCtr::BeginOleDrag(HTREEITEM item) {
    SelectionHost* host = GetSelectionHost();
    ClipboardEntryList data;
    if (!host || !host->FillDragData(item, data))
        return;
    COleDataSource source;
    for (const auto& entry : data) {
        if (!entry || !source.CacheData(static_cast<CLIPFORMAT>(entry->format), entry->data.get(),
                                        entry->size))
            return;
    }
    source.DoDragDrop(DROPEFFECT_COPY);
}

void MyCTreeCtr::BeginInternalDrag(HTREEITEM item, POINT point) {
    // Nothing moves while the edited text could not be written.
    TreeOwner* owner = GetOwner();
    if (owner && !owner->SaveCurrentItemText())
        return;
    m_hDragItem = item;
    m_hDropTarget = nullptr;
    delete m_pDragImage;
    m_pDragImage = nullptr;
    HIMAGELIST image = MakeDragImage(item);
    if (!image)
        return;
    m_pDragImage = new CImageList(image);

    ModifyStyle(0, TVS_NOTOOLTIPS);
    m_bDragging = true;
    ImageList_BeginDrag(image, 0, kDragHotSpot, kDragHotSpot);
    ClearDropTarget();
    const POINT at = DragImagePoint(point);
    ImageList_DragEnter(m_hWnd, at.x, at.y);
    ::SetCapture(m_hWnd);
    m_hCursorBeforeDrag = ::GetCursor();
    m_shownDragCursor = DragCursor::Move;
    ::SetCursor(m_hMoveCursor);
}

HIMAGELIST MyCTreeCtr::MakeDragImage(HTREEITEM item) {
    if (HIMAGELIST made = reinterpret_cast<HIMAGELIST>(
            SendMessage(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(item))))
        return made;
    // The control makes none (Wine's): the item's icon and label as the tree draws them.
    RECT label = {};
    if (!GetItemRect(item, &label, TRUE))
        return nullptr;
    HIMAGELIST icons = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL));
    int iconWidth = 0;
    int iconHeight = 0;
    if (icons)
        ImageList_GetIconSize(icons, &iconWidth, &iconHeight);
    const CString text = GetItemText(item);
    const int labelHeight = label.bottom - label.top;
    const int width = kDragImageMargin * 3 + iconWidth + (label.right - label.left);
    const int height = kDragImageMargin * 2 + std::max(iconHeight, labelHeight);

    HDC screen = ::GetDC(m_hWnd);
    if (!screen)
        return nullptr;
    BitmapCanvas canvas(screen, width, height);
    ::ReleaseDC(m_hWnd, screen);
    if (!canvas.IsReady())
        return nullptr;
    HDC dc = canvas.Dc();
    RECT all = {0, 0, width, height};
    ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_WINDOW));
    if (icons) {
        int image = 0;
        int selectedImage = 0;
        GetItemImage(item, image, selectedImage);
        ImageList_Draw(icons, image, dc, kDragImageMargin, (height - iconHeight) / 2,
                       ILD_TRANSPARENT);
    }
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    RECT textRect = {kDragImageMargin * 2 + iconWidth, (height - labelHeight) / 2, width,
                     (height + labelHeight) / 2};
    ::DrawTextW(dc, text, text.GetLength(), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);

    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0);
    if (!list)
        return nullptr;
    HBITMAP bitmap = canvas.Release();
    if (ImageList_AddMasked(list, bitmap, CLR_NONE) < 0) {
        ImageList_Destroy(list);
        return nullptr;
    }
    return list;
}

// ---- Following and dropping ----

POINT MyCTreeCtr::DragImagePoint(POINT client) const {
    // The image is drawn in the tree's window: Wine shows nothing drawn on the desktop window,
    // which its programs' windows cover.
    POINT screen = client;
    ClientToScreen(&screen);
    RECT window = {};
    ::GetWindowRect(m_hWnd, &window);
    return {screen.x - window.left, screen.y - window.top};
}

void MyCTreeCtr::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bDragging) {
        const POINT at = DragImagePoint(point);
        ImageList_DragMove(at.x, at.y);
        if (HTREEITEM target = HitTest(point)) {
            ImageList_DragShowNolock(FALSE);
            SelectDropTarget(target);
            m_hDropTarget = target;
            ImageList_DragShowNolock(TRUE);
        } else {
            m_hDropTarget = nullptr;
        }
        RECT client = {};
        GetClientRect(&client);
        if (!::PtInRect(&client, point))
            m_shownDragCursor = DragCursor::NoDrop;
        else if (::GetKeyState(VK_CONTROL) & 0x8000)
            m_shownDragCursor = DragCursor::Copy;
        else
            m_shownDragCursor = DragCursor::Move;
        ::SetCursor(m_shownDragCursor == DragCursor::NoDrop ? m_hNoDropCursor
                    : m_shownDragCursor == DragCursor::Copy ? m_hCopyCursor
                                                            : m_hMoveCursor);
    }
    CTreeCtrl::OnMouseMove(nFlags, point);
}

void MyCTreeCtr::OnLButtonUp(UINT nFlags, CPoint point) {
    CTreeCtrl::OnLButtonUp(nFlags, point);
    if (!m_bDragging)
        return;
    const DragCursor shown = EndInternalDrag();
    if (shown == DragCursor::NoDrop)
        return;
    DropItem(m_hDragItem, m_hDropTarget, shown == DragCursor::Copy);
}

void MyCTreeCtr::CancelInternalDrag() {
    if (m_bDragging)
        EndInternalDrag();
}

MyCTreeCtr::DragCursor MyCTreeCtr::EndInternalDrag() {
    m_bDragging = false;
    ImageList_DragLeave(m_hWnd);
    ImageList_EndDrag();
    // Cleared first, so that the capture's loss is no cancelled drag.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    delete m_pDragImage;
    m_pDragImage = nullptr;
    ClearDropTarget();
    ModifyStyle(TVS_NOTOOLTIPS, 0);
    ::SetCursor(m_hCursorBeforeDrag);
    return m_shownDragCursor;
}

void MyCTreeCtr::ClearDropTarget() {
    HTREEITEM highlighted = GetDropHilightItem();
    SelectDropTarget(nullptr);
    // Wine's tree view ignores the null target while no item is selected: the item's own
    // state is cleared then.
    if (highlighted && GetDropHilightItem() == highlighted)
        SetItemState(highlighted, 0, TVIS_DROPHILITED);
}

// The keyboard map of the String Selection dialog box, its hot-key labels and the picks that
// lead to a paste.
#include "shell/seldlg.h"

#include "res/resource.h"
#include "settings/globals.h"
#include "settings/settings_table.h"
#include "shell/small_icon.h"

namespace {

// Position in this string is the label's zero-based place on its level, so it has to stay in step
// with LabelNumberOfKey: 'r' is at index 13, and the R key gives 14, the fourteenth item.
const wchar_t kLabels[] = L"1234567890qwertyuiop";
constexpr int kLabelCount = 20;
// First image index of each label set. The sets lie back to back, kLabelCount images each (11 to
// 30, 31 to 50, 51 to 70), and SetLevelImages adds the item's place to the start. The order in
// which CreateImageLists adds images must match these numbers.
constexpr int kFirstFolderLabel = 11;
constexpr int kFirstTextLabel = 31;
constexpr int kFirstRtfLabel = 51;

// GetKeyState reports the key as of the last message this thread took from its queue; the high bit
// means held down.
bool IsDown(int vk) {
    return (::GetKeyState(vk) & 0x8000) != 0;
}

// Adds a copy of the icon to the list and destroys the icon.
void AddIcon(CImageList& list, HICON icon) {
    list.Add(icon);
    if (icon)
        ::DestroyIcon(icon);
}

// The label number of a key: 1 to 9 and 0 (10) on both rows of digits, Q to P 11 to 20;
// 0 for any other key.
int LabelNumberOfKey(WORD vk) {
    if (vk >= '0' && vk <= '9')
        return vk - '0';
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return vk - VK_NUMPAD0;
    // Virtual-key codes of letters equal their capital ASCII codes, so the characters compare
    // directly: R is at index 3 and gives 11 + 3 = 14.
    static const char row[] = "QWERTYUIOP";
    for (int i = 0; i < 10; ++i)
        if (vk == static_cast<WORD>(row[i]))
            return 11 + i;
    // A miss must differ from 0, which the digit 0 yields and SelectNthChild reads as 10.
    return -1;
}

} // namespace

// The level that labels and label keys act on: the children of the selected container when it is
// expanded, otherwise the selected item and its siblings. Null without a selection, or when an
// expanded container has no children.
HTREEITEM CSelDlg::FirstItemOfCurrentLevel() const {
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected)
        return nullptr;
    if (m_tree.IsContainer(selected) && m_tree.IsExpanded(selected))
        return m_tree.GetChildItem(selected);
    HTREEITEM parent = m_tree.GetParentItem(selected);
    return parent ? m_tree.GetChildItem(parent) : m_tree.GetRootItem();
}

// Walks at most kLabelCount siblings from first and does nothing for null. With labels false it
// puts the plain type icons back, which is how labels are taken off.
void CSelDlg::SetLevelImages(HTREEITEM first, bool labels) {
    int k = 0;
    for (HTREEITEM item = first; item && k < kLabelCount;
         item = m_tree.GetNextSiblingItem(item), ++k) {
        const ItemType type = m_tree.GetItemType(item);
        int image = ImageForItemType(type);
        // The history folder keeps its own icon, yet k still advances, so its place stays reserved
        // and its key still selects it.
        if (labels && type != ItemType::HistoryFolder) {
            if (type == ItemType::Folder)
                image = kFirstFolderLabel + k;
            else if (type == ItemType::RtfString)
                image = kFirstRtfLabel + k;
            else
                image = kFirstTextLabel + k;
        }
        m_tree.SetItemImage(item, image, image);
    }
}

// Images are addressed by position, so the order of the Add calls is a contract with
// SetLevelImages. The label images exist only while both the label mode and the hot-key mode are
// on.
void CSelDlg::CreateImageLists() {
    m_imageList.Create(16, 16, ILC_COLOR32 | ILC_MASK, 50, 10);
    AddIcon(m_imageList, LoadSmallIcon(IDI_CLOSE));
    // Added directly rather than through AddIcon, which would destroy the icon this member still
    // needs.
    m_imageList.Add(m_hSmallIcon);
    AddIcon(m_imageList, LoadSmallIcon(IDI_PASTE));
    AddIcon(m_imageList, LoadSmallIcon(IDI_FOLDER));
    AddIcon(m_imageList, LoadSmallIcon(IDI_TEXT_STRING));
    AddIcon(m_imageList, LoadSmallIcon(IDI_RTF_STRING));
    if (g_nLabelMode > 0 && g_nHotKeyMode > 0) {
        // Fillers: the six icons above take indexes 0 to 5, these take 6 to 10, and the labels
        // then start at kFirstFolderLabel, 11.
        for (int i = 0; i < 5; ++i)
            m_imageList.Add(m_hSmallIcon);
        const int backgrounds[3] = {
            g_nLabelMode == 1 ? IDB_LABEL_FOLDER : IDB_LABEL_BLANK,
            g_nLabelMode == 1 ? IDB_LABEL_TEXT : IDB_LABEL_BLANK,
            g_nLabelMode == 1 ? IDB_LABEL_RTF : IDB_LABEL_BLANK,
        };
        HDC screen = ::GetDC(m_hWnd);
        HDC memory = ::CreateCompatibleDC(screen);
        HFONT font = ::CreateFontW(12, 0, 0, 0, 1000, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                                   0, L"MS Shell Dlg");
        const COLORREF color = g_clrLabel == 0 ? RGB(1, 0, 0) : g_clrLabel;
        for (int background : backgrounds) {
            for (int k = 0; k < kLabelCount; ++k) {
                // Loaded afresh for each label, because the character is drawn into the bitmap
                // itself.
                HBITMAP bitmap = static_cast<HBITMAP>(
                    LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(background),
                               IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
                HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
                HGDIOBJ oldFont = ::SelectObject(memory, font);
                ::SetBkMode(memory, TRANSPARENT);
                ::SetTextColor(memory, color);
                ::TextOutW(memory, 5, 2, &kLabels[k], 1);
                ::SelectObject(memory, oldFont);
                ::SelectObject(memory, oldBitmap);
                // White becomes transparent. The bitmap must be out of the memory DC by now, and
                // the list takes a copy, so it can be deleted afterwards.
                m_imageList.Add(bitmap, RGB(255, 255, 255));
                ::DeleteObject(bitmap);
            }
        }
        ::DeleteObject(font);
        ::DeleteDC(memory);
        ::ReleaseDC(m_hWnd, screen);
    }
    m_tree.SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL,
                       reinterpret_cast<LPARAM>(m_imageList.GetSafeHandle()));
}

// Moves the labels to the current level when that level has changed.
void CSelDlg::RefreshLabels() {
    if (g_nLabelMode == 0 || g_nHotKeyMode == 0 || !m_tree.GetSelectedItem())
        return;
    HTREEITEM first = FirstItemOfCurrentLevel();
    // Only the first item is compared. Code that alters the items of a labelled level has to call
    // ClearLabelImages first, as AddToHistoryFolder does, or the labels are not renewed.
    if (first == m_hLabelFirst)
        return;
    SetLevelImages(m_hLabelFirst, false);
    m_hLabelFirst = first;
    SetLevelImages(m_hLabelFirst, true);
}

// Has to run while m_hLabelFirst is still a valid item, hence before that item is deleted.
void CSelDlg::ClearLabelImages() {
    SetLevelImages(m_hLabelFirst, false);
    m_hLabelFirst = nullptr;
}

void CSelDlg::OnSwitchLabelMode() {
    if (g_nHotKeyMode == 0)
        return;
    // Cycles 0, 1, 2 and back to 0. On the way to 0 the labels come off first, since the list
    // built next has no label images.
    if (++g_nLabelMode >= 3) {
        g_nLabelMode = 0;
        ClearLabelImages();
    }
    CreateImageLists();
    // New images for the same level: put them on again.
    HTREEITEM first = m_hLabelFirst;
    // Forgetting the level makes RefreshLabels see a change; otherwise it would return early.
    m_hLabelFirst = nullptr;
    if (g_nLabelMode > 0 && first)
        SetLevelImages(first, false);
    RefreshLabels();
    WriteSetting(SettingId::LabelMode, g_nLabelMode);
}

// Takes a label number, with 0 standing for 10. If the level has fewer items, the selection stays
// as it is.
void CSelDlg::SelectNthChild(int n, BOOL paste) {
    if (!m_tree.GetSelectedItem())
        return;
    if (n == 0)
        n = 10;
    int count = 1;
    for (HTREEITEM item = FirstItemOfCurrentLevel(); item && count <= 21;
         item = m_tree.GetNextSiblingItem(item), ++count) {
        if (count == n) {
            m_tree.SelectItem(item);
            if (paste)
                OnOK();
            return;
        }
    }
}

void CSelDlg::OnKeyDownTree(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    if (g_nHotKeyMode == 0 || IsDown(VK_MENU) || IsDown(VK_SHIFT))
        return;
    const auto* key = reinterpret_cast<NMTVKEYDOWN*>(pNMHDR);
    const int n = LabelNumberOfKey(key->wVKey);
    if (n < 0)
        return;
    const bool ctrl = IsDown(VK_CONTROL);
    // In hot-key mode 1 the bare key selects and Ctrl with the key pastes; in mode 2 it is the
    // other way round.
    const BOOL paste = ctrl ? g_nHotKeyMode == 1 : g_nHotKeyMode == 2;
    // The result set to 1 afterwards keeps the character out of the tree's own type-ahead search.
    SelectNthChild(n, paste);
    *pResult = 1;
}

// Expanding or collapsing the selected folder changes which level is current.
void CSelDlg::OnItemExpandedTree(NMHDR*, LRESULT* pResult) {
    RefreshLabels();
    *pResult = 0;
}

// The command is posted, so it runs after the tree has finished with the double click.
void CSelDlg::OnDblClkTree(NMHDR*, LRESULT* pResult) {
    ::PostMessageW(m_hWnd, WM_COMMAND, g_bCopyItemByDoubleClick ? ID_SELDLG_COPY : ID_SELDLG_PASTE,
                   0);
    *pResult = 1;
}

void CSelDlg::ReleaseHeldCtrl() {
    // The Ctrl key that is really down is released; a wrong one would stay logically held
    // and turn the paste keys into Ctrl+Shift+Insert or add Ctrl to %Control()% keys.
    for (int vk : {VK_LCONTROL, VK_RCONTROL}) {
        if (!IsDown(vk))
            continue;
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(vk);
        // Both Ctrl keys share scan code 0x1D; the extended flag marks the right one.
        input.ki.wScan = 0x1D;
        input.ki.dwFlags = KEYEVENTF_KEYUP | (vk == VK_RCONTROL ? KEYEVENTF_EXTENDEDKEY : 0);
        ::SendInput(1, &input, sizeof(INPUT));
    }
}

// A container is toggled instead of pasted, so Enter and the label keys also open and close
// folders. Nothing happens while the window is hidden.
void CSelDlg::PasteSelected(BOOL asPlain) {
    if (!IsWindowVisible())
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    if (m_tree.IsContainer(item)) {
        m_tree.Expand(item, TVE_TOGGLE);
        RefreshLabels();
        return;
    }
    if (IsDown(VK_CONTROL))
        ReleaseHeldCtrl();
    // Brings the dialog's controls into their members before the paste runs.
    UpdateData(TRUE);
    PasteItem(item, asPlain != FALSE);
}

void CSelDlg::OnOK() {
    PasteSelected(FALSE);
}

// Hides the window without calling the base class, so the dialog lives on.
void CSelDlg::OnCancel() {
    HideSelDlg();
}

// Returning TRUE ends the handling of a message here. Ctrl combinations come first; those that do
// not return fall through to the plain key switch.
BOOL CSelDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        const WPARAM key = pMsg->wParam;
        const bool inSearch = pMsg->hwnd == m_editSearch.GetSafeHwnd();
        bool passOn = false;
        if (IsDown(VK_CONTROL)) {
            // Must precede the general Ctrl+Enter test below, which would otherwise take the key
            // from the search box.
            if (key == VK_RETURN && inSearch) {
                OnOK();
                return TRUE;
            }
            if (key == VK_RETURN || key == VK_DOWN) {
                m_tree.CollapseOrExpandAll(false, nullptr);
                if (HTREEITEM selected = m_tree.GetSelectedItem())
                    m_tree.EnsureVisible(selected);
                return TRUE;
            }
            if (key == VK_UP) {
                m_tree.CollapseOrExpandAll(true, nullptr);
                if (HTREEITEM selected = m_tree.GetSelectedItem())
                    m_tree.EnsureVisible(selected);
                if (g_bShowToolTip)
                    ShowItemToolTip();
                return TRUE;
            }
            if (key == VK_LEFT) {
                m_tree.CollapseOrExpandAll(true, nullptr);
                m_tree.SelectItem(m_tree.GetRootItem());
                passOn = true;
            } else if (key == VK_INSERT || key == 'C') {
                // Not in the middle of a paste (a key reaching here from a dialog it opened).
                if (!m_bBusy)
                    OnCopy();
                return TRUE;
            } else if (key == 'F') {
                m_editSearch.SetFocus();
                return TRUE;
            }
        }
        switch (key) {
        case VK_F2:
            // Read first, so that the toggle starts from what the controls show and
            // UpdateData(FALSE) does not overwrite pending edits.
            UpdateData(TRUE);
            m_bHideWindowAfter = !m_bHideWindowAfter;
            UpdateData(FALSE);
            return TRUE;
        case VK_F3:
            OnSwitchLabelMode();
            return TRUE;
        case VK_F4:
            OnOpenMainWindow();
            return TRUE;
        case VK_F8:
            OnOpenTemplateViewer();
            return TRUE;
        case VK_F9:
            ClearSearch();
            return TRUE;
        case VK_F11: {
            WINDOWPLACEMENT placement = {};
            // GetWindowPlacement needs the length set. Reading the placement first keeps the
            // restored position, as only showCmd changes.
            placement.length = sizeof(placement);
            GetWindowPlacement(&placement);
            placement.showCmd = g_bSelDlgMaximized ? SW_RESTORE : SW_MAXIMIZE;
            SetWindowPlacement(&placement);
            return TRUE;
        }
        case VK_F12:
            WriteSetting(SettingId::ShowCaption, ReadSettingFlag(SettingId::ShowCaption) ? 0 : 1);
            ApplyCaptionStyle();
            return TRUE;
        case VK_RETURN:
            if (inSearch) {
                OnOK();
                return TRUE;
            }
            break;
        case VK_UP:
        case VK_DOWN:
            if (inSearch) {
                // Redirecting the message as well as the focus lets this same key press act on the
                // tree.
                pMsg->hwnd = m_tree.GetSafeHwnd();
                m_tree.SetFocus();
            }
            break;
        case VK_RIGHT:
            if (!inSearch && !passOn) {
                // The tree still gets the key and handles Right as usual.
                OnOK();
                CNewDialog::PreTranslateMessage(pMsg);
                return FALSE;
            }
            break;
        default:
            break;
        }
        // The base class gets the key, but its result is not used: a key-down reaching this point
        // counts as handled.
        CNewDialog::PreTranslateMessage(pMsg);
        return TRUE;
    }
    // With Alt held, C arrives as a system key. It jumps to the first history entry, or to the
    // folder itself when that is empty.
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == 'C' && m_hHistoryFolder) {
        HTREEITEM first = m_tree.GetChildItem(m_hHistoryFolder);
        m_tree.SelectItem(first ? first : m_hHistoryFolder);
        return TRUE;
    }
    return CNewDialog::PreTranslateMessage(pMsg);
}

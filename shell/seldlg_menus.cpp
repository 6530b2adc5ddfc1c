// The menus of the String Selection dialog box: the tree's context menu, the tray menu with the
// whole tree and the clipboard history, and the routing of the dialog's commands.
#include "shell/seldlg.h"

#include "shell/config_hooks.h"
#include "res/resource.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "shell/small_icon.h"
#include "store/databases.h"

namespace {

// A tree item's name as the text of a menu entry: a single "&" would mark the next letter as
// the entry's mnemonic and not be shown.
CString MenuItemText(const CString& name) {
    CString text(name);
    text.Replace(L"&", L"&&");
    return text;
}

// Marks a modal window of the dialog's own as open for its lifetime, however it ends: while it
// is set the dialog neither hides on focus loss nor answers hot keys.
class ModalChildScope {
public:
    explicit ModalChildScope(bool& open) : m_open(open) { m_open = true; }
    ModalChildScope(const ModalChildScope&) = delete;
    ModalChildScope& operator=(const ModalChildScope&) = delete;
    ~ModalChildScope() { m_open = false; }

private:
    bool& m_open;
};

// Images of m_menuImageList.
constexpr int kMenuImageCopy = 0;
constexpr int kMenuImagePaste = 1;
// Images of m_imageList that the menus use besides the item images.
constexpr int kImageExit = 0;
constexpr int kImageProgram = 1;

constexpr int kNoTrayCmd = ID_TRAY_FIRST_STRING - 1;

// The icon of a tree item in the tray menu; unlike the tree, unknown kinds show a folder.
int TrayImageForItemType(ItemType type) {
    switch (type) {
    case ItemType::RtfString:
        return kImageRtfString;
    case ItemType::TextString:
        return kImageTextString;
    case ItemType::HistoryFolder:
        return kImageHistoryFolder;
    default:
        return kImageFolder;
    }
}

CString MenuText(HMENU menu, UINT id) {
    const int length = ::GetMenuStringW(menu, id, nullptr, 0, MF_BYCOMMAND);
    if (length <= 0)
        return CString();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetMenuStringW(menu, id, text.data(), length + 1, MF_BYCOMMAND);
    text.resize(static_cast<size_t>(length));
    return CString(text.c_str());
}

// Icons and check marks share one column, as in the system's own menus.
void UseOneIconColumn(HMENU menu) {
    MENUINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
    info.dwStyle = MNS_CHECKORBMP;
    ::SetMenuInfo(menu, &info);
}

} // namespace

// ---- Context menu ----

void CSelDlg::BuildContextMenu() {
    if (!m_contextMenu.LoadMenu(IDR_SELDLG_CONTEXT_MENU))
        return;
    m_menuImageList.Create(16, 16, ILC_COLOR32 | ILC_MASK, 50, 10);
    for (int icon : {IDI_COPY, IDI_PASTE}) {
        HICON handle = LoadSmallIcon(icon);
        m_menuImageList.Add(handle);
        if (handle)
            DestroyIcon(handle);
    }

    m_contextMenu.SetMenuText(ID_CONTEXT_PASTE,
                              GetLangText(L"Menu", L"55", L"&Paste", 256) + L"\tEnter",
                              m_menuImageList, kMenuImagePaste);
    m_contextMenu.SetMenuText(ID_CONTEXT_COPY,
                              GetLangText(L"Menu", L"56", L"&Copy", 256) + L"\tCtrl+C",
                              m_menuImageList, kMenuImageCopy);
    m_contextMenu.SetMenuText(ID_PASTE_AS_PLAIN_TEXT,
                              GetLangText(L"Menu", L"57", L"Paste &as plain text", 256));
    m_contextMenu.SetMenuText(ID_COPY_AS_PLAIN_TEXT,
                              GetLangText(L"Menu", L"58", L"Copy a&s plain text", 256));
    m_contextMenu.SetMenuText(ID_OPEN_TEMPLATE_VIEWER,
                              GetLangText(L"Menu", L"59", L"Open in &template viewer", 256) +
                                  L"\tF8");
    m_contextMenu.SetMenuText(ID_SWITCH_LABEL_MODE,
                              GetLangText(L"Menu", L"60", L"Switch &hot key label mode", 256) +
                                  L"\tF3");
    m_contextMenu.SetMenuText(ID_OPEN_MAIN_WINDOW,
                              GetLangText(L"Main", L"55", L"Open Main Window", 256) + L"\tF4",
                              m_imageList, kImageProgram);
    HMENU popup = ::GetSubMenu(m_contextMenu, 0);
    ::SetMenuDefaultItem(popup, ID_CONTEXT_PASTE, FALSE);
    UseOneIconColumn(popup);
}

void CSelDlg::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (!pWnd || pWnd->GetSafeHwnd() != m_tree.GetSafeHwnd())
        return;
    if (!ResolveTreeContextMenuPoint(m_tree, point))
        return;
    HMENU popup = ::GetSubMenu(m_contextMenu, 0);
    if (!popup)
        return;
    ::SetForegroundWindow(m_hWnd);
    ::TrackPopupMenu(popup, 0, point.x, point.y, 0, m_hWnd, nullptr);
}

void CSelDlg::OnUpdatePaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_tree.IsContainer(m_tree.GetSelectedItem()));
}

void CSelDlg::OnUpdateCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_tree.IsContainer(m_tree.GetSelectedItem()));
}

void CSelDlg::OnUpdatePasteAsPlainText(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_tree.GetItemType(m_tree.GetSelectedItem()) == ItemType::HistoryEntry);
}

void CSelDlg::OnUpdateCopyAsPlainText(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_tree.GetItemType(m_tree.GetSelectedItem()) == ItemType::HistoryEntry);
}

void CSelDlg::OnUpdateOpenTemplateViewer(CCmdUI* pCmdUI) {
    const ItemType type = m_tree.GetItemType(m_tree.GetSelectedItem());
    pCmdUI->Enable(type == ItemType::RtfString || type == ItemType::TextString);
}

void CSelDlg::OnPasteAsPlainText() {
    PasteSelected(TRUE);
}

void CSelDlg::OnCopyAsPlainText() {
    CopySelected(true);
}

void CSelDlg::OnOpenTemplateViewer() {
    HTREEITEM selected = m_tree.GetSelectedItem();
    const ItemType type = m_tree.GetItemType(selected);
    if (!selected || (type != ItemType::RtfString && type != ItemType::TextString))
        return;
    const auto& openViewer = GetConfigHooks().openTemplateViewer;
    if (!openViewer)
        return;
    CppSQLite3DB* db = m_tree.IsItemLocal(selected) ? &g_dbLocal : &g_dbCommon;
    if (m_hToolTip)
        ::SendMessageW(m_hToolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_toolInfo));
    INT_PTR result = IDCANCEL;
    {
        ModalChildScope modal(m_bModalChildOpen);
        result = openViewer(*this, m_tree.GetItemId(selected), db);
    }
    if (result != IDOK)
        HideSelDlg();
}

// ---- Tray menu ----

void CSelDlg::FreeTrayMenus() {
    // The submenus go first; the top-level popup then has nothing left to destroy twice.
    m_trayFolderMenus.clear();
    m_pTrayHistoryMenu.reset();
    m_trayMenu.DestroyMenu();
    m_bTrayMenuStale = true;
}

void CSelDlg::FreeMenus() {
    FreeTrayMenus();
    m_contextMenu.DestroyMenu();
    m_menuImageList.DeleteImageList();
}

void CSelDlg::BuildTrayMenu(HTREEITEM first, CNewMenu* menu) {
    const bool whole = first == nullptr;
    if (whole) {
        FreeTrayMenus();
        m_trayMenu.CreatePopupMenu();
        m_trayMenu.SetMenuRect(RECT{500, 500, 500, 500});
        m_nLastTrayCmd = kNoTrayCmd;
        first = m_tree.GetRootItem();
        menu = &m_trayMenu;
    }
    m_bTrayMenuStale = false;
    if (!menu)
        return;

    for (HTREEITEM item = first; item; item = m_tree.GetNextSiblingItem(item)) {
        if (item == m_hHistoryFolder)
            continue;
        const CString text = MenuItemText(m_tree.GetItemText(item));
        const int image = TrayImageForItemType(m_tree.GetItemType(item));
        if (HTREEITEM child = m_tree.GetChildItem(item)) {
            auto sub = std::make_unique<CNewMenu>();
            sub->CreatePopupMenu();
            CNewMenu* subMenu = sub.get();
            m_trayFolderMenus.push_back(std::move(sub));
            menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(subMenu->GetSafeHmenu()), text,
                             m_imageList, image);
            BuildTrayMenu(child, subMenu);
        } else {
            // Entries past the routed range are shown without a command of their own, so that
            // choosing one cannot run another command that happens to have the same id.
            const UINT id =
                ++m_nLastTrayCmd <= ID_TRAY_LAST_STRING ? static_cast<UINT>(m_nLastTrayCmd) : 0;
            menu->AppendMenu(MF_STRING, id, text, m_imageList, image);
            if (id != 0)
                menu->SetItemData(id, reinterpret_cast<DWORD_PTR>(item));
        }
    }

    if (!whole)
        return;
    m_nTrayTopCount = ::GetMenuItemCount(m_trayMenu);
    HIMAGELIST images = m_imageList;
    m_trayMenu.AppendMenu(MF_SEPARATOR, 0, nullptr, images, -1);
    m_trayMenu.AppendMenu(MF_STRING, ID_OPEN_MAIN_WINDOW,
                          GetLangText(L"Main", L"55", L"Open Main Window", 128), images,
                          kImageProgram);
    m_trayMenu.AppendMenu(MF_STRING, ID_SHOW_SELDLG,
                          GetLangText(L"Main", L"56", L"Open String Selection Dialog Box", 128),
                          images, -1);
    m_trayMenu.AppendMenu(MF_STRING, ID_TOGGLE_CLIP_HISTORY,
                          GetLangText(L"Options", L"19", L"&Enable Clipboard History", 256), images,
                          -1);
    if (!g_bUseVistaClipboardAPI)
        m_trayMenu.AppendMenu(MF_STRING, ID_RECONNECT_CLIPBOARD,
                              GetLangText(L"Main", L"57", L"Reconnect to Clipboard", 128), images,
                              -1);
    m_trayMenu.AppendMenu(MF_STRING, ID_TRAY_EXIT, GetLangText(L"Menu", L"06", L"Exit", 256),
                          images, kImageExit);
    ::SetMenuDefaultItem(m_trayMenu, ID_OPEN_MAIN_WINDOW, FALSE);
}

void CSelDlg::BuildClipHistoryMenu() {
    if (!m_hHistoryFolder || !m_trayMenu.GetSafeHmenu())
        return;
    HTREEITEM firstEntry = m_tree.GetChildItem(m_hHistoryFolder);
    if (!firstEntry)
        return;
    if (m_pTrayHistoryMenu) {
        // Its entries had the last ids given out; the new entries take them again.
        m_nLastTrayCmd -= ::GetMenuItemCount(*m_pTrayHistoryMenu);
        m_trayMenu.RemovePopup(*m_pTrayHistoryMenu);
        m_pTrayHistoryMenu->DestroyMenu();
    } else {
        m_pTrayHistoryMenu = std::make_unique<CNewMenu>();
    }
    m_pTrayHistoryMenu->CreatePopupMenu();
    m_trayMenu.InsertMenu(
        g_bClipHistoryOnTop ? 0 : static_cast<UINT>(m_nTrayTopCount), MF_BYPOSITION | MF_POPUP,
        reinterpret_cast<UINT_PTR>(m_pTrayHistoryMenu->GetSafeHmenu()),
        MenuItemText(m_tree.GetItemText(m_hHistoryFolder)), m_imageList, kImageHistoryFolder);
    for (HTREEITEM entry = firstEntry; entry; entry = m_tree.GetNextSiblingItem(entry)) {
        const UINT id =
            ++m_nLastTrayCmd <= ID_TRAY_LAST_STRING ? static_cast<UINT>(m_nLastTrayCmd) : 0;
        m_pTrayHistoryMenu->AppendMenu(MF_STRING, id, MenuItemText(m_tree.GetItemText(entry)),
                                       m_imageList, kImageTextString);
        if (id != 0)
            m_pTrayHistoryMenu->SetItemData(id, reinterpret_cast<DWORD_PTR>(entry));
    }
}

void CSelDlg::ShowTrayMenu() {
    if (m_bTreeStale)
        BuildTree();
    if (m_bTrayMenuStale)
        BuildTrayMenu(nullptr, nullptr);
    // After a rebuild, so that a new menu shows the mark as well.
    ::CheckMenuItem(m_trayMenu, ID_TOGGLE_CLIP_HISTORY,
                    MF_BYCOMMAND | (g_bNeedClipHistory ? MF_CHECKED : MF_UNCHECKED));
    BuildClipHistoryMenu();
    UseOneIconColumn(m_trayMenu);

    POINT point = {};
    ::GetCursorPos(&point);
    ::SetForegroundWindow(m_hWnd);
    ::TrackPopupMenu(m_trayMenu, 0, point.x, point.y, 0, m_hWnd, nullptr);
    // The menu of a window in the background closes properly only after a message to it.
    PostMessage(WM_NULL);
}

bool CSelDlg::IsInTree(HTREEITEM item, HTREEITEM first) const {
    for (HTREEITEM walk = first; walk; walk = m_tree.GetNextSiblingItem(walk)) {
        if (walk == item)
            return true;
        HTREEITEM child = m_tree.GetChildItem(walk);
        if (child && IsInTree(item, child))
            return true;
    }
    return false;
}

void CSelDlg::OnTrayMenuString(UINT nID) {
    CNewMenu* holder = nullptr;
    DWORD_PTR data = 0;
    auto lookUp = [&](CNewMenu* menu) {
        if (!menu || holder)
            return;
        const DWORD_PTR value = menu->GetItemData(nID);
        if (value != 0 && value != static_cast<DWORD_PTR>(-1)) {
            holder = menu;
            data = value;
        }
    };
    lookUp(&m_trayMenu);
    lookUp(m_pTrayHistoryMenu.get());
    for (const auto& folderMenu : m_trayFolderMenus)
        lookUp(folderMenu.get());
    if (!holder)
        return;

    // The entry's item may have been deleted while the menu was open (the oldest history
    // entry gives way to a new one), and its handle then given to another item.
    HTREEITEM item = reinterpret_cast<HTREEITEM>(data);
    if (!IsInTree(item, m_tree.GetRootItem()) || m_tree.GetItemText(item) != MenuText(*holder, nID))
        return;
    if (m_tree.GetItemType(item) == ItemType::Folder)
        return;

    // Marked as pasting before the hand-back: hiding the dialog must not end a search, which
    // would rebuild the tree and free the item.
    const bool wasInPaste = m_bInPaste;
    m_bInPaste = true;
    ReturnFocusToTarget();
    PasteItem(item, false);
    if (!wasInPaste)
        m_bInPaste = false;
}

// ---- Command routing ----

BOOL CSelDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case ID_SELDLG_CLOSE:
        OnCancel();
        break;
    case ID_SELDLG_COPY:
        OnCopy();
        break;
    case ID_SELDLG_PASTE:
        OnOK();
        break;
    case ID_SELDLG_RUN_SEARCH:
        RunSearch();
        break;
    case ID_SELDLG_CLEAR_SEARCH:
        ClearSearch();
        break;
    default:
        break;
    }
    return CNewDialog::OnCommand(wParam, lParam);
}

#include "bench/bare_confwnd.h"

#include "bench/bench_clock.h"
#include "framework/step_marks.h"
#include "res/config_window_ids.h"
#include "res/resource.h"
#include "store/cppsqlite3.h"

#include <commctrl.h>
#include <richedit.h>

#include <cwchar>
#include <vector>

namespace {

// The commands of the menus that carry an icon, with their icons.
const struct {
    UINT id;
    int icon;
} kIconItems[] = {
    {ID_REOPEN_DATABASE, IDI_CONF_REOPEN},
    {ID_OPTIONS, IDI_CONF_OPTIONS},
    {ID_CONF_EXIT, IDI_CLOSE},
    {ID_ADD_ITEM, IDI_CONF_NEW_ITEM},
    {ID_RENAME_ITEM, IDI_CONF_RENAME},
    {ID_DELETE_ITEM, IDI_CONF_DELETE},
    {ID_CONVERT_TO_RTF, IDI_CONF_TO_RTF},
    {ID_CONVERT_TO_TEXT, IDI_CONF_TO_TEXT},
    {ID_SORT_ITEMS, IDI_CONF_SORT},
    {ID_CONF_HELP, IDI_CONF_HELP},
    {ID_HOME_PAGE, IDI_CONF_HOME},
    {ID_FORUM, IDI_CONF_FORUM},
    {ID_FEEDBACK, IDI_CONF_FEEDBACK},
    {ID_NEWSLETTER, IDI_CONF_NEWSLETTER},
    {ID_SOCIAL_PAGE, IDI_CONF_SOCIAL},
    {ID_APP_ABOUT, IDI_CONF_ABOUT},
    {ID_MOVE_UP, IDI_CONF_MOVE_UP},
    {ID_MOVE_DOWN, IDI_CONF_MOVE_DOWN},
};

HICON SmallIcon(int id) {
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                           IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
}

void AddIcon(HIMAGELIST list, int id) {
    HICON icon = SmallIcon(id);
    ImageList_AddIcon(list, icon);
    if (icon)
        ::DestroyIcon(icon);
}

// A 32-bit bitmap of an image-list icon, for a menu item.
HBITMAP IconBitmap(HIMAGELIST list, int index, HDC memory) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 16;
    bi.bmiHeader.biHeight = -16;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ImageList_Draw(list, index, memory, 0, 0, ILD_NORMAL);
    ::SelectObject(memory, old);
    return bitmap;
}

// Every item of menu and its popups gets its text set again, and an icon when it has one.
void SetMenuTexts(HMENU menu, HIMAGELIST icons, HDC memory, std::vector<HBITMAP>& bitmaps) {
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        info.dwTypeData = text;
        info.cch = 255;
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) ||
            (info.fType & MFT_SEPARATOR))
            continue;
        if (info.hSubMenu)
            SetMenuTexts(info.hSubMenu, icons, memory, bitmaps);
        MENUITEMINFOW set = {};
        set.cbSize = sizeof(set);
        set.fMask = MIIM_STRING;
        set.dwTypeData = text;
        for (size_t icon = 0; icon < std::size(kIconItems); ++icon) {
            if (!info.hSubMenu && kIconItems[icon].id == info.wID) {
                set.fMask |= MIIM_BITMAP;
                set.hbmpItem = IconBitmap(icons, static_cast<int>(icon), memory);
                bitmaps.push_back(set.hbmpItem);
            }
        }
        ::SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &set);
    }
}

HWND MakeToolbar(HWND parent, DWORD style, HIMAGELIST images, int buttons, int size) {
    HWND toolbar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | style, 0, 0,
                                     0, 0, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageW(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(size, size));
    ::SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    std::vector<TBBUTTON> list(static_cast<size_t>(buttons));
    for (int i = 0; i < buttons; ++i) {
        TBBUTTON& button = list[static_cast<size_t>(i)];
        button = {};
        button.iBitmap = i;
        button.idCommand = 100 + i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
    }
    ::SendMessageW(toolbar, TB_ADDBUTTONSW, static_cast<WPARAM>(buttons),
                   reinterpret_cast<LPARAM>(list.data()));
    ::SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    return toolbar;
}

} // namespace

BareConfWindow::~BareConfWindow() {
    Close();
}

void BareConfWindow::Close() {
    if (m_window)
        ::DestroyWindow(m_window);
    m_window = m_tree = m_toolbar = nullptr;
    for (HIMAGELIST* list : {&m_treeImages, &m_toolbarImages, &m_stripImages}) {
        if (*list)
            ImageList_Destroy(*list);
        *list = nullptr;
    }
    if (m_contextMenu)
        ::DestroyMenu(m_contextMenu);
    m_contextMenu = nullptr;
    for (HMENU& menu : m_macroMenus)
        menu = nullptr; // destroyed with the menu bar
}

double BareConfWindow::Open(const CString& path, int count, void (*settle)()) {
    Close();
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    m_path = path;
    m_count = count;
    const double start = Now();
    // The template is visible: the dialog manager shows the window after WM_INITDIALOG.
    ::CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_CONFDLG), nullptr, Proc,
                         reinterpret_cast<LPARAM>(this));
    if (!m_window)
        return 0;
    ::UpdateWindow(m_window);
    settle();
    return Now() - start;
}

INT_PTR CALLBACK BareConfWindow::Proc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG)
        return FALSE;
    reinterpret_cast<BareConfWindow*>(lParam)->Init(window);
    return TRUE;
}

void BareConfWindow::Init(HWND window) {
    MarkStep("b init");
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    m_window = window;
    HICON big = static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 32, 32, 0));
    ::SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    ::SendMessageW(m_window, WM_SETICON, ICON_SMALL,
                   reinterpret_cast<LPARAM>(SmallIcon(IDR_MAINFRAME)));

    MarkStep("b icons");
    // Toolbar, the insert-macro popups, the menus' texts and icons.
    m_toolbarImages = ImageList_Create(24, 24, ILC_COLOR24 | ILC_MASK, 16, 4);
    HBITMAP strip = static_cast<HBITMAP>(::LoadImageW(
        instance, MAKEINTRESOURCEW(IDR_CONFDLG_TOOLBAR), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ImageList_AddMasked(m_toolbarImages, strip, RGB(192, 192, 192));
    ::DeleteObject(strip);
    HWND toolbar =
        MakeToolbar(m_window, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP, m_toolbarImages, 6, 24);
    m_toolbar = toolbar;
    MarkStep("b toolbar");
    for (HMENU& menu : m_macroMenus)
        menu = ::CreatePopupMenu();
    for (int i = 0; i < 9; ++i)
        ::AppendMenuW(m_macroMenus[1], MF_STRING, 8000 + i, L"04.01.2027 12:00:00");
    for (int i = 0; i < 12; ++i)
        ::AppendMenuW(m_macroMenus[2], MF_STRING, 8030 + i, L"%ClipAsPlainText(1)%");
    ::InsertMenuW(m_macroMenus[0], 0, MF_BYPOSITION | MF_POPUP,
                  reinterpret_cast<UINT_PTR>(m_macroMenus[1]), L"&Date and Time");
    ::InsertMenuW(m_macroMenus[0], 1, MF_BYPOSITION | MF_POPUP,
                  reinterpret_cast<UINT_PTR>(m_macroMenus[2]), L"&Clipboard data:");
    for (int i = 0; i < 8; ++i)
        ::InsertMenuW(m_macroMenus[0], static_cast<UINT>(2 + i), MF_BYPOSITION | MF_STRING,
                      32840 + i, L"&Send Control Keys: %Control(\u2026)%");
    HMENU bar = ::GetMenu(m_window);
    HMENU strings = ::GetSubMenu(bar, 1);
    ::AppendMenuW(strings, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(strings, MF_POPUP, reinterpret_cast<UINT_PTR>(m_macroMenus[0]),
                  L"&Insert Macros");
    HIMAGELIST icons = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 50, 10);
    for (const auto& item : kIconItems)
        AddIcon(icons, item.icon);
    m_contextMenu = ::LoadMenuW(instance, MAKEINTRESOURCEW(IDR_CONFDLG_CONTEXT_MENU));
    std::vector<HBITMAP> bitmaps; // a real window keeps them with its menus
    HDC memory = ::CreateCompatibleDC(nullptr);
    SetMenuTexts(::GetSubMenu(m_contextMenu, 0), icons, memory, bitmaps);
    SetMenuTexts(bar, icons, memory, bitmaps);
    ::DeleteDC(memory);
    ImageList_Destroy(icons);
    ::DrawMenuBar(m_window);
    MarkStep("b menus");

    // The tree's images and item height, the RTF editor, the splitter, the search strip.
    m_tree = ::GetDlgItem(m_window, IDC_CONF_TREE);
    m_treeImages = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 50, 10);
    for (int id :
         {IDI_CLOSE, IDR_MAINFRAME, IDI_PASTE, IDI_FOLDER, IDI_TEXT_STRING, IDI_RTF_STRING})
        AddIcon(m_treeImages, id);
    ::SendMessageW(m_tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_treeImages));
    const LRESULT height = ::SendMessageW(m_tree, TVM_GETITEMHEIGHT, 0, 0);
    ::SendMessageW(m_tree, TVM_SETITEMHEIGHT, static_cast<WPARAM>(height * 13 / 10), 0);
    HWND richHost =
        ::CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 1,
                          1, m_window, nullptr, instance, nullptr);
    ::CreateWindowExW(0, RICHEDIT_CLASSW, L"",
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                          ES_WANTRETURN,
                      0, 0, 0, 0, richHost, nullptr, instance, nullptr);
    MakeToolbar(richHost, TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NODIVIDER | CCS_NORESIZE, nullptr, 3,
                16);
    HWND splitter = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5,
                                      m_window, nullptr, instance, nullptr);
    m_stripImages = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
    AddIcon(m_stripImages, IDI_CLEAR_SEARCH);
    AddIcon(m_stripImages, IDI_CLEAR_SEARCH_DISABLED);

    MarkStep("b controls");
    // Placed at the default place and size, the controls laid out as the window does.
    ::SetWindowPos(m_window, nullptr, 100, 100, 850, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rc;
    ::GetClientRect(m_window, &rc);
    RECT bar24;
    ::GetWindowRect(toolbar, &bar24);
    const int h = bar24.bottom - bar24.top;
    const int p = 120;
    ::MoveWindow(splitter, p, rc.top + h, 5, rc.bottom - 6 - (rc.top + h), TRUE);
    ::MoveWindow(m_tree, rc.left + 5, rc.top + h, p - (rc.left + 5), rc.bottom - 6 - (rc.top + h),
                 TRUE);
    ::MoveWindow(richHost, p + 5, rc.top + h, rc.right - 5 - (p + 5), rc.bottom - 34 - rc.top - h,
                 FALSE);
    ::MoveWindow(::GetDlgItem(m_window, IDC_CONF_EDIT), p + 5, rc.top + h, rc.right - 5 - (p + 5),
                 rc.bottom - 34 - rc.top - h, FALSE);
    ::MoveWindow(::GetDlgItem(m_window, IDC_CONF_SEARCH_STRIP), p + 11, rc.bottom - 29, 22, 23,
                 FALSE);
    ::MoveWindow(::GetDlgItem(m_window, IDC_CONF_EDIT_SEARCH), p + 38, rc.bottom - 29,
                 rc.right - 5 - (p + 38), 23, FALSE);
    ::SetWindowTextW(m_window, L"Verbantine - Common database");
    MarkStep("b placed");

    Fill(m_path, m_count, nullptr);
    MarkStep("b filled");
}

void BareConfWindow::Fill(const CString& path, int count, const wchar_t* search) {
    CppSQLite3DB db;
    db.Open(path);
    // One scan; the folders first, then each folder's strings, as the rows lie.
    struct Row {
        int id, pid, type;
        bool bold;
        CString name;
    };
    std::vector<Row> folders, rows;
    folders.reserve(static_cast<size_t>(count / 100 + 1));
    rows.reserve(static_cast<size_t>(count));
    const bool filtered = search && *search;
    for (CppSQLite3Query q =
             db.ExecuteQuery(filtered ? L"SELECT id, pid, type, int1, name, data FROM common"
                                      : L"SELECT id, pid, type, int1, name FROM common");
         !q.IsEof(); q.MoveNext()) {
        Row row{q.GetInt(0), q.GetInt(1), q.GetInt(2), q.GetInt(3) != 0, q.GetText(4)};
        if (row.type == 0) {
            folders.push_back(std::move(row));
        } else if (!filtered || std::wcsstr(q.GetText(5), search)) {
            rows.push_back(std::move(row));
        }
    }
    MarkStep("b scanned");
    ::SendMessageW(m_tree, WM_SETREDRAW, FALSE, 0);
    TVINSERTSTRUCTW insert = {};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    insert.item.stateMask = TVIS_BOLD;
    auto add = [&](HTREEITEM parent, const Row& row) {
        insert.hParent = parent;
        insert.item.pszText = const_cast<wchar_t*>(row.name.GetString());
        insert.item.iImage = insert.item.iSelectedImage = row.type == 0 ? 3 : 4;
        insert.item.lParam = row.id;
        insert.item.state = row.bold ? TVIS_BOLD : 0;
        return reinterpret_cast<HTREEITEM>(
            ::SendMessageW(m_tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    };
    // Folder ids are 1 to the number of folders.
    std::vector<HTREEITEM> items(folders.size() + 1, nullptr);
    std::vector<char> used(folders.size() + 1, filtered ? 0 : 1);
    for (const Row& row : rows)
        if (row.pid > 0 && static_cast<size_t>(row.pid) < used.size())
            used[static_cast<size_t>(row.pid)] = 1;
    for (const Row& folder : folders)
        if (used[static_cast<size_t>(folder.id)])
            items[static_cast<size_t>(folder.id)] = add(TVI_ROOT, folder);
    for (const Row& row : rows)
        if (row.pid > 0 && static_cast<size_t>(row.pid) < items.size())
            add(items[static_cast<size_t>(row.pid)], row);
    MarkStep("b inserted");
    ::SendMessageW(m_tree, WM_SETREDRAW, TRUE, 0);
    MarkStep("b drawing on");
    if (HTREEITEM first =
            reinterpret_cast<HTREEITEM>(::SendMessageW(m_tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)))
        ::SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
}

void BareConfWindow::SetButtons(Buttons buttons) {
    for (const auto& [position, enabled] : buttons)
        ::SendMessageW(m_toolbar, TB_ENABLEBUTTON, static_cast<WPARAM>(100 + position),
                       MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

double BareConfWindow::Empty(void (*settle)(), const wchar_t* title, Buttons buttons) {
    const double start = Now();
    ::SetWindowTextW(m_window, title);
    SetButtons(buttons);
    ::SendMessageW(m_tree, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    ::SendMessageW(m_tree, WM_SETREDRAW, TRUE, 0);
    ::UpdateWindow(m_window);
    settle();
    return Now() - start;
}

double BareConfWindow::Reload(const CString& path, int count, const wchar_t* search,
                              void (*settle)(), const wchar_t* boxText, const wchar_t* title,
                              Buttons buttons) {
    const double start = Now();
    SetButtons(buttons);
    if (boxText)
        ::SetDlgItemTextW(m_window, IDC_CONF_EDIT_SEARCH, boxText);
    if (title)
        ::SetWindowTextW(m_window, title);
    ::SendMessageW(m_tree, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    Fill(path, count, search);
    ::UpdateWindow(m_window);
    settle();
    return Now() - start;
}

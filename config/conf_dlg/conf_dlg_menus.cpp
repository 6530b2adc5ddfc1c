// The menu bar, the tree's context menu, the toolbar with its tooltips and the insert-macro
// popup: their texts (language section Menu and a few others) and icons.
#include "config/conf_dlg/conf_dlg.h"

#include "engine/macro_evaluators.h"
#include "framework/msgbox.h"
#include "res/config_window_ids.h"
#include "res/resource.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "shell/seldlg.h"
#include "shell/small_icon.h"

namespace {

constexpr wchar_t kEllipsis[] = L"\u2026";

// Sets the text of the item at a position (a popup's title).
void SetTextByPosition(HMENU menu, UINT position, const CString& text) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    // The field is not const because the same structure also serves for reading a text; setting
    // only reads from it.
    info.dwTypeData = const_cast<wchar_t*>(text.GetString());
    ::SetMenuItemInfoW(menu, position, TRUE, &info);
}

// Icons and check marks share one column, as in the system's own menus.
void UseOneIconColumn(HMENU menu) {
    MENUINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
    info.dwStyle = MNS_CHECKORBMP;
    ::SetMenuInfo(menu, &info);
}

CString MenuText(const wchar_t* key, const wchar_t* englishDefault) {
    return GetLangText(L"Menu", key, englishDefault, 255);
}

// An item of the menus: its language key, default text, suffix and icon (0: none).
struct MenuItemText {
    UINT id;
    // Null for a text that is not translated; BuildMenus then uses the text as it stands.
    const wchar_t* key;
    const wchar_t* text;
    // Added after the translation, so translators handle neither the ellipsis nor the shortcut.
    // What follows the tab is drawn in the shortcut column.
    const wchar_t* suffix;
    int icon;
};

// The icons of the menus, in the order of the image list.
constexpr int kMenuIcons[] = {
    IDI_CONF_REOPEN, IDI_CONF_OPTIONS, IDI_CLOSE,          IDI_CONF_NEW_ITEM,   IDI_CONF_RENAME,
    IDI_CONF_DELETE, IDI_CONF_TO_RTF,  IDI_CONF_TO_TEXT,   IDI_CONF_SORT,       IDI_CONF_HELP,
    IDI_CONF_HOME,   IDI_CONF_FORUM,   IDI_CONF_FEEDBACK,  IDI_CONF_NEWSLETTER, IDI_CONF_SOCIAL,
    IDI_CONF_ABOUT,  IDI_CONF_MOVE_UP, IDI_CONF_MOVE_DOWN,
};

// Turns an icon's resource ID into its image index. This works because BuildMenus adds the icons
// in the order of kMenuIcons, so IDI_CLOSE, the third entry, gives 2; an icon missing from the
// table gives -1, which shows no image.
int IconIndex(int icon) {
    for (size_t i = 0; i < std::size(kMenuIcons); ++i) {
        if (kMenuIcons[i] == icon)
            return static_cast<int>(i);
    }
    return -1;
}

const MenuItemText kFileItems[] = {
    {ID_REOPEN_DATABASE, L"02", L"&Reopen database", L"", IDI_CONF_REOPEN},
    {ID_SAVE_DATABASE, L"03", L"&Save database", L"", 0},
    {ID_BACKUP_NOW, L"34", L"&Backup now", L"", 0},
    {ID_BACKUP_OPTIONS, L"35", L"Backup &option", L"", 0},
    {ID_OPEN_BACKUP_FOLDER, L"36", L"Open backup &folder", L"", 0},
    {ID_EXPORT_TO_TXT, L"09", L"&Export to TXT File", L"", 0},
    {ID_VIEW_COMMON_DB, L"07", L"&Common database", L"", 0},
    {ID_VIEW_LOCAL_DB, L"08", L"&Local database", L"", 0},
    {ID_VIEW_COMMON_DICT, L"70", L"Common Dictionary", L"", 0},
    {ID_VIEW_LOCAL_DICT, L"71", L"Local Dictionary", L"", 0},
    {ID_OPTIONS, L"04", L"&Options", L"\tF4", IDI_CONF_OPTIONS},
    {ID_TERMINATE, L"32", L"Terminate Verbantine", L"", 0},
    {ID_CONF_EXIT, L"06", L"&Exit", L"\tAlt+F4", IDI_CLOSE},
};

// The String menu's items; the context menu holds them too.
const MenuItemText kStringItems[] = {
    {ID_ADD_ITEM, L"16", L"&New Item", L"\u2026\tF3", IDI_CONF_NEW_ITEM},
    {ID_RENAME_ITEM, L"14", L"&Rename", L"\u2026\tF2", IDI_CONF_RENAME},
    {ID_DELETE_ITEM, L"15", L"&Delete", L"\tDel", IDI_CONF_DELETE},
    {ID_MARK_BOLD, L"37", L"&Mark Bold", L"", 0},
    {ID_CONVERT_TO_RTF, L"17", L"Convert to &RTF", L"", IDI_CONF_TO_RTF},
    {ID_CONVERT_TO_TEXT, L"18", L"Convert to &Text", L"", IDI_CONF_TO_TEXT},
    {ID_SORT_ITEMS, L"19", L"&Sort items", L"", IDI_CONF_SORT},
};

// These go to the context menu alone; BuildMenus does not apply them to the menu bar.
const MenuItemText kMoveItems[] = {
    {ID_MOVE_UP, L"50", L"Move &up", L"\tCtrl+Up", IDI_CONF_MOVE_UP},
    {ID_MOVE_DOWN, L"51", L"Move &down", L"\tCtrl+Down", IDI_CONF_MOVE_DOWN},
};

const MenuItemText kHelpItems[] = {
    {ID_CONF_HELP, L"21", L"&Help", L"\tF1", IDI_CONF_HELP},
    {ID_RUN_WIZARD, L"221", L"Run &Wizard", L"\u2026", 0},
    {ID_VIEW_TUTORIAL, L"22", L"View &Tutorial (on-line)", L"", 0},
    {ID_HOME_PAGE, L"23", L"Home &Page", L"", IDI_CONF_HOME},
    {ID_FORUM, L"24", L"&Forum", L"", IDI_CONF_FORUM},
    {ID_FEEDBACK, L"25", L"Feed&back", L"", IDI_CONF_FEEDBACK},
    {ID_NEWSLETTER, L"26", L"&Subscribe to Newsletter", L"", IDI_CONF_NEWSLETTER},
    {ID_SOCIAL_PAGE, nullptr, L"Faceboo&k", L"", IDI_CONF_SOCIAL},
    {ID_STATISTICS, L"31", L"Statistics", L"", 0},
    {ID_APP_ABOUT, L"30", L"&About", L"\tAlt+F1", IDI_CONF_ABOUT},
};

// Position of a popup in the menu bar.
constexpr UINT kFilePopup = 0;
// UpdateInsertMacrosMenu reaches this popup with a literal 1, so a new order of the bar has to be
// carried over there too.
constexpr UINT kStringPopup = 1;
constexpr UINT kHelpPopup = 2;
// Position of the Backup popup in the File popup.
constexpr UINT kBackupPopup = 2;

struct ToolTipText {
    UINT id;
    const wchar_t* key;
    const wchar_t* text;
};

// CreateToolBar looks up these texts once and keeps them by command ID in m_toolTips, where
// OnToolTipText finds them.
const ToolTipText kToolTips[] = {
    {ID_ADD_ITEM, L"1", L"Add new String or Folder (F3)"},
    {ID_MOVE_DOWN, L"2", L"Move Down selected Item"},
    {ID_MOVE_UP, L"3", L"Move Up selected Item"},
    {ID_DELETE_ITEM, L"4", L"Delete selected Item (Del)"},
    {ID_OPTIONS, L"5", L"Options (F4)"},
    {ID_CONF_EXIT, L"6", L"Close Configuration Window (Alt-F4)"},
};

} // namespace

// Each entry serves twice: BuildInsertMacroMenu shows it formatted as a preview, and
// DirectMacroText puts it unformatted into the macro. The position is also the offset from
// ID_MACRO_EXTIME_FIRST, so the second entry gives %ExTime(#H:#M)%. Reordering the table changes
// what each command inserts.
const wchar_t* const kExTimePresets[kExTimePresetCount] = {
    L"#x", L"#H:#M", L"#X", L"#c", L"###x", L"###c", L"#A", L"#d #B #Y",
};

// The insert-macro popup is built before the bar is filled, because its handle must exist when it
// is appended to the String menu. The steps on the bar depend on positions, so texts set by
// position come before any item that would shift them is removed.
void CVerbantineDlg::BuildMenus() {
    CreateToolBar();
    BuildInsertMacroMenu();

    CImageList icons;
    icons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 50, 10);
    for (int id : kMenuIcons) {
        HICON icon = LoadSmallIcon(id);
        // The image list takes a copy of the icon, so the handle can be destroyed right after.
        icons.Add(icon);
        if (icon)
            ::DestroyIcon(icon);
    }
    const HIMAGELIST list = icons.GetSafeHandle();
    const auto apply = [list](CNewMenu& menu, const MenuItemText& item) {
        CString text = item.key ? MenuText(item.key, item.text) : CString(item.text);
        text += item.suffix;
        // For the Options item this joins the text and its suffix into "&Options", a tab and "F4",
        // with image index 1. An icon of 0 becomes -1, no image.
        menu.SetMenuText(item.id, text, list, item.icon ? IconIndex(item.icon) : -1);
    };

    if (m_contextMenu.LoadMenu(IDR_CONFDLG_CONTEXT_MENU)) {
        UseOneIconColumn(m_contextMenu);
        for (const MenuItemText& item : kMoveItems)
            apply(m_contextMenu, item);
    }

    CNewMenu* bar = GetMenu();
    if (bar) {
        UseOneIconColumn(*bar);
        SetTextByPosition(*bar, kFilePopup, MenuText(L"01", L"&File"));
        for (const MenuItemText& item : kFileItems)
            apply(*bar, item);
        BuildTitles();
        if (HMENU file = ::GetSubMenu(*bar, kFilePopup))
            SetTextByPosition(file, kBackupPopup, MenuText(L"33", L"&Backup"));
        // The Save item goes only after the Backup title is set. UpdateSaveMenuItem puts Save at
        // position 1, above Backup at 2, so deleting it earlier would move Backup away from
        // kBackupPopup.
        if (!g_bUseCachingDB)
            bar->DeleteMenu(ID_SAVE_DATABASE);

        SetTextByPosition(*bar, kStringPopup, MenuText(L"11", L"&String"));
        for (const MenuItemText& item : kStringItems) {
            apply(*bar, item);
            // The context menu has no handle when its resource failed to load; the bar still gets
            // its texts.
            if (m_contextMenu.m_hMenu)
                apply(m_contextMenu, item);
        }
        if (CNewMenu* strings = bar->GetSubMenu(kStringPopup)) {
            strings->AppendMenu(MF_SEPARATOR);
            strings->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_menuInsertMacros.m_hMenu),
                                GetLangText(L"Service", L"05", L"&Insert Macros", 255));
        }

        SetTextByPosition(*bar, kHelpPopup, MenuText(L"21", L"&Help"));
        for (const MenuItemText& item : kHelpItems)
            apply(*bar, item);
        ::DrawMenuBar(m_hWnd);
    } else {
        BuildTitles();
    }
    // The kit keeps its own bitmaps of the icons; the list goes with this scope.
}

void CVerbantineDlg::CreateToolBar() {
    // The gate buttons of the item commands; their enabled state decides whether the
    // commands run, from any menu, key or button.
    if (!m_toolBar.Create(this) || !m_toolBar.LoadToolBar(IDR_CONFDLG_TOOLBAR))
        VbMessageBox(m_hWnd, L"Failed to create toolbar\n", L"", MB_OK);
    // Both members are reset before the check of the window, so a toolbar that could not be
    // created leaves no tips and a height of 0.
    m_toolTips.clear();
    m_nToolBarHeight = 0;
    if (!m_toolBar.m_hWnd)
        return;
    // Keeps a tip on screen for 30 seconds. The time travels as a signed 16-bit value in the low
    // word, so it cannot go beyond 32767 ms.
    if (HWND tips = reinterpret_cast<HWND>(m_toolBar.SendMessage(TB_GETTOOLTIPS)))
        ::SendMessageW(tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(30000, 0));
    const int count = static_cast<int>(m_toolBar.SendMessage(TB_BUTTONCOUNT));
    for (int i = 0; i < count; ++i) {
        TBBUTTONINFOW info = {};
        info.cbSize = sizeof(info);
        // TBIF_BYINDEX makes i a position; without it the toolbar would take i for a command ID.
        info.dwMask = TBIF_BYINDEX | TBIF_STYLE;
        if (m_toolBar.SendMessage(TB_GETBUTTONINFOW, i, reinterpret_cast<LPARAM>(&info)) < 0 ||
            (info.fsStyle & BTNS_SEP))
            continue;
        // The present style is read first and only extended, since setting it replaces all the
        // style bits of the button.
        info.fsStyle = static_cast<BYTE>(info.fsStyle | BTNS_AUTOSIZE);
        m_toolBar.SendMessage(TB_SETBUTTONINFOW, i, reinterpret_cast<LPARAM>(&info));
    }
    m_toolBar.SetWindowText(L"New Toolbar");
    // Resizing has to follow the style changes, because the height is measured from the window
    // below.
    m_toolBar.SendMessage(TB_AUTOSIZE);
    for (const ToolTipText& tip : kToolTips)
        m_toolTips[tip.id] = GetLangText(L"Tooltips", tip.key, tip.text, 255);
    RECT rc;
    m_toolBar.GetWindowRect(&rc);
    const int mode = CNewMenu::GetMenuDrawMode();
    // Menu draw modes 6 to 11 get 4 more pixels: a toolbar 26 pixels high counts as 30 in mode 6
    // and as 26 in mode 5.
    m_nToolBarHeight = rc.bottom - rc.top + (mode >= 6 && mode <= 11 ? 4 : 0);
}

// The two submenus are created and filled first, then hung into the main popup by handle. The IDs
// given here are decoded by DirectMacroText or passed to RunBuilder, so a new item needs its
// counterpart there.
void CVerbantineDlg::BuildInsertMacroMenu() {
    m_menuInsertMacros.CreatePopupMenu();
    m_menuExTime.CreatePopupMenu();
    m_menuClip.CreatePopupMenu();

    const CString locale = g_pSelDlg ? g_pSelDlg->m_strLocateForExTime : CString();
    for (int i = 0; i < kExTimePresetCount; ++i) {
        // FormatExTime works on this copy in place, so the menu shows a formatted sample while the
        // preset itself stays as it is for the macro.
        CString preview = kExTimePresets[i];
        FormatExTime(preview, locale);
        m_menuExTime.AppendMenu(MF_STRING, ID_MACRO_EXTIME_FIRST + i, preview);
    }
    m_menuExTime.AppendMenu(MF_STRING, ID_MACRO_EXTIME_CUSTOM,
                            GetLangText(L"Options", L"691", L"Custom Format\u2026", 255));

    // The menu text is joined, not formatted, so single percent signs are right here; the Format
    // calls below need them doubled.
    m_menuClip.AppendMenu(MF_STRING, ID_MACRO_CLIP_FIRST,
                          MenuText(L"48", L"Clipboard &text") + L": %ClipAsPlainText()%");
    for (int i = 1; i <= 5; ++i) {
        CString text;
        text.Format(L"%%ClipAsPlainText(%d)%%", i);
        m_menuClip.AppendMenu(MF_STRING, ID_MACRO_CLIP_FIRST + i, text);
    }
    m_menuClip.AppendMenu(MF_SEPARATOR);
    m_menuClip.AppendMenu(MF_STRING, ID_MACRO_CLIP_FIRST + 6,
                          MenuText(L"45", L"&Clipboard Content") + L": %Clip()%");
    for (int i = 1; i <= 5; ++i) {
        CString text;
        // Offset 6 is the bare %Clip()%, so the numbered ones start at 7: i = 3 gets offset 9,
        // from which DirectMacroText takes 6 again and inserts %Clip(3)%.
        text.Format(L"%%Clip(%d)%%", i);
        m_menuClip.AppendMenu(MF_STRING, ID_MACRO_CLIP_FIRST + 6 + i, text);
    }

    // Counting the position keeps the items in the order of the calls, so one can be added in
    // between without renumbering.
    UINT position = 0;
    m_menuInsertMacros.InsertMenu(
        position++, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(m_menuExTime.m_hMenu),
        MenuText(L"40", L"&Date and Time") + L": %ExTime(" + kEllipsis + L")%");
    m_menuInsertMacros.InsertMenu(position++, MF_BYPOSITION | MF_POPUP,
                                  reinterpret_cast<UINT_PTR>(m_menuClip.m_hMenu),
                                  MenuText(L"49", L"&Clipboard data:"));
    // The macro name only completes the caption, as in "&Print String: %Print(…)%"; the inserted
    // text comes from the builder that RunBuilder picks by ID.
    const struct {
        UINT id;
        const wchar_t* key;
        const wchar_t* text;
        const wchar_t* macro;
    } builders[] = {
        {ID_MACRO_DICTIONARY, L"72", L"Text from Dictionary", L"Dictionary"},
        {ID_MACRO_CONTROL, L"41", L"&Send Control Keys", L"Control"},
        {ID_MACRO_PRINT, L"42", L"&Print String", L"Print"},
        {ID_MACRO_OPEN, L"44", L"&Open Document", L"Open"},
        {ID_MACRO_LIST, L"46", L"&List of Strings", L"List"},
        {ID_MACRO_RANDOM_FROM_LIST, L"47", L"&Random String from List", L"RandomFromList"},
    };
    for (const auto& b : builders)
        m_menuInsertMacros.InsertMenu(position++, MF_BYPOSITION | MF_STRING, b.id,
                                      MenuText(b.key, b.text) + L": %" + b.macro + L"(" +
                                          kEllipsis + L")%");
    m_menuInsertMacros.InsertMenu(position++, MF_BYPOSITION | MF_STRING, ID_MACRO_RANDOM_NUMBER,
                                  MenuText(L"77", L"&Random Number") + L": %RandomNumber(" +
                                      kEllipsis + L")%");
    m_menuInsertMacros.InsertMenu(position++, MF_BYPOSITION | MF_STRING, ID_MACRO_ENV,
                                  MenuText(L"75", L"Environment variable") + L": %Env(" +
                                      kEllipsis + L")%");
}

void CVerbantineDlg::UpdateSaveMenuItem() {
    CNewMenu* bar = GetMenu();
    if (!bar)
        return;
    // Deleting an item that is already gone just fails, so this branch needs no check, unlike the
    // insertion below.
    if (!g_bUseCachingDB) {
        bar->DeleteMenu(ID_SAVE_DATABASE);
    } else if (::GetMenuState(*bar, ID_SAVE_DATABASE, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
        // Only when it is not there yet: a second switch must not add it twice.
        if (CNewMenu* file = bar->GetSubMenu(kFilePopup))
            file->InsertMenu(1, MF_BYPOSITION | MF_STRING, ID_SAVE_DATABASE,
                             MenuText(L"03", L"&Save Database"));
    }
    ::DrawMenuBar(m_hWnd);
}

void CVerbantineDlg::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (!pWnd || pWnd->GetSafeHwnd() != m_tree.GetSafeHwnd())
        return;
    const bool byKeyboard = point.x == -1 && point.y == -1;
    if (!ResolveTreeContextMenuPoint(m_tree, point))
        return;
    // The item under a click is selected first; when the selection stayed where it was (the
    // text being left could not be saved), the menu would act on another item than the one
    // clicked, so it does not open.
    if (!byKeyboard) {
        POINT client = point;
        m_tree.ScreenToClient(&client);
        if (m_tree.HitTest(client) != m_tree.GetSelectedItem())
            return;
    }
    HMENU popup = ::GetSubMenu(m_contextMenu, 0);
    if (!popup)
        return;
    ::SetForegroundWindow(m_hWnd);
    ::TrackPopupMenu(popup, TPM_LEFTALIGN, point.x, point.y, 0, m_hWnd, nullptr);
}

void CVerbantineDlg::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = FALSE;
    UINT_PTR id = pNMHDR->idFrom;
    const auto* tip = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    // With this flag idFrom holds the window handle of a control, so the control's ID has to be
    // fetched before the lookup.
    if (tip->uFlags & TTF_IDISHWND)
        id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    // An ID of 0 names no command, as with a separator.
    if (id == 0)
        return;
    const auto found = m_toolTips.find(static_cast<UINT>(id));
    if (found == m_toolTips.end())
        return;
    // The szText buffer of the notification holds 80 characters, so 79 leave room for the
    // terminating zero.
    const std::wstring text = found->second.str().substr(0, 79);
    // The same handler answers both forms of the notification, and the code tells which structure
    // the text must be written to.
    if (pNMHDR->code == TTN_NEEDTEXTA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, info->szText, sizeof(info->szText),
                              nullptr, nullptr);
        // A conversion that runs out of room leaves the buffer without a terminator, which can
        // happen where a code page needs several bytes for one character.
        info->szText[sizeof(info->szText) - 1] = '\0';
        info->lpszText = info->szText;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
        wcsncpy(info->szText, text.c_str(), std::size(info->szText) - 1);
        // wcsncpy writes no terminator when the text fills the count it was given.
        info->szText[std::size(info->szText) - 1] = L'\0';
        info->lpszText = info->szText;
    }
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    *pResult = TRUE;
}

// Menus with icons, the dialog base that keeps their items' states up to date, and a toolbar
// loaded from a toolbar resource.
//
// CNewMenu works on a standard menu: an item's icon is a 32-bit bitmap with alpha made from an
// image-list icon (MIIM_BITMAP), so every standard menu call (tracking, default item, check
// marks, item counts) works on its handle, and the image list may be released afterwards.
#pragma once

#include "framework/dialog.h"
#include "framework/imagelist.h"

#include <commctrl.h>
#include <memory>
#include <vector>

// The state of one menu item while its update handler runs (ON_UPDATE_COMMAND_UI).
class CCmdUI {
public:
    CCmdUI(HMENU menu, UINT index, UINT id) : m_hMenu(menu), m_nIndex(index), m_nID(id) {}

    void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked.
    void SetCheck(int nCheck = 1);
    void SetText(const wchar_t* text);

    HMENU m_hMenu;
    UINT m_nIndex; // position of the item in m_hMenu
    UINT m_nID;
};

// The notification code under which update handlers sit in the message maps.
constexpr UINT kUpdateCommandUICode = 0xFF00;

// void fn(CCmdUI* pCmdUI): the update handler of a command, run when a popup holding it opens
// in a CNewDialog.
#define ON_UPDATE_COMMAND_UI(id, fn)                                                               \
    VB_MSG_ENTRY(MsgKind::Command, kUpdateCommandUICode, id, id, nullptr,                          \
                 VB_HANDLER(void (ThisClass::*)(CCmdUI*),                                          \
                            fn)(self->*pmf)(reinterpret_cast<CCmdUI*>(lParam));                    \
                 return 0;)

class CNewMenu {
public:
    CNewMenu() = default;
    // Destroys a menu it created or loaded, and the bitmaps of its icons.
    virtual ~CNewMenu();
    CNewMenu(const CNewMenu&) = delete;
    CNewMenu& operator=(const CNewMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    // Loads a menu resource of the program (owned).
    BOOL LoadMenu(UINT resourceId);
    // A new empty popup menu (owned).
    BOOL CreatePopupMenu();
    // Wraps a menu that something else owns (a window's menu bar or system menu).
    BOOL Attach(HMENU menu);
    HMENU Detach();
    // Destroys the menu (also when it was attached) and forgets its submenu objects.
    BOOL DestroyMenu();

    // The kit object of the popup at a position, kept by this menu; null when none is there.
    CNewMenu* GetSubMenu(int position);

    // Appends an item: MF_STRING command, MF_POPUP (idOrPopup is the popup's HMENU) or
    // MF_SEPARATOR, with the icon at imageIndex of imageList (-1: no icon).
    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup, const wchar_t* text, HIMAGELIST imageList,
                    int imageIndex);
    // The same with the image list last given to this menu (-1: no icon).
    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, const wchar_t* text = nullptr,
                    int imageIndex = -1);
    // Inserts an item before a position (MF_BYPOSITION) or a command (MF_BYCOMMAND).
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const wchar_t* text,
                    HIMAGELIST imageList = nullptr, int imageIndex = -1);

    // By command, in this menu or its submenus: sets the text and the icon (-1: none).
    BOOL SetMenuText(UINT id, const wchar_t* text, HIMAGELIST imageList, int imageIndex);
    // By command, in this menu or its submenus: sets the text and keeps the icon.
    BOOL SetMenuText(UINT id, const wchar_t* text);

    // Deletes the item of a command (in this menu or its submenus).
    BOOL DeleteMenu(UINT id);
    // Removes the entry of a popup of this menu; the popup itself is left to its owner.
    BOOL RemovePopup(HMENU popup);

    // Item data of a command among this menu's own items (not its submenus'). Set gives FALSE
    // when the menu does not hold the id; get gives (DWORD_PTR)-1.
    BOOL SetItemData(UINT id, DWORD_PTR data);
    DWORD_PTR GetItemData(UINT id) const;

    // The rectangle the menu remembers for its placement.
    void SetMenuRect(const RECT& rect) { m_rcMenu = rect; }
    RECT GetMenuRect() const { return m_rcMenu; }

    // The global drawing style of the menus; 0 until set.
    static void SetMenuDrawMode(int mode);
    static int GetMenuDrawMode();
    // The environment probe: true when the display runs in high contrast.
    static bool IsHighContrastEnvironment();
    // Whether disabled items can be selected (on by default; our menus always let them be).
    static void SetSelectDisabled(bool on);
    static bool GetSelectDisabled();

    // A 32-bit premultiplied bitmap of an image-list icon, owned by the caller; null on failure.
    static HBITMAP MakeIconBitmap(HIMAGELIST imageList, int imageIndex);

private:
    // Sets the icon of the item at a position (MF_BYPOSITION) or of a command.
    BOOL SetItemIcon(UINT item, BOOL byPosition, HIMAGELIST imageList, int imageIndex);
    // The position of a command among the own items, or -1.
    int FindOwnCommand(UINT id) const;
    void FreeBitmaps();

    bool m_bOwned = false;
    HIMAGELIST m_hLastImageList = nullptr;
    std::vector<HBITMAP> m_bitmaps;
    std::vector<std::unique_ptr<CNewMenu>> m_subMenus;
    RECT m_rcMenu = {0, 0, 0, 0};
};

// The dialog base of windows with kit menus. OnInitDialog wraps the window's menu bar and
// system menu in kit menus; when a popup opens, each command's update handler sets its state.
class CNewDialog : public CDialog {
public:
    explicit CNewDialog(UINT templateId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // The kit menus of the window's menu bar (null without one) and system menu.
    CNewMenu* GetMenu() { return m_menuBar.m_hMenu ? &m_menuBar : nullptr; }
    CNewMenu* GetSystemMenu() { return m_systemMenu.m_hMenu ? &m_systemMenu : nullptr; }

    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    void OnDestroy() override;
    // Runs the update handler of every command of the popup (not for the system menu).
    virtual void OnInitMenuPopup(HMENU popup, UINT index, BOOL bSysMenu);

protected:
    LRESULT OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CNewMenu m_menuBar;
    CNewMenu m_systemMenu;
};

// A flat toolbar whose buttons come from a toolbar resource and the bitmap of the same id.
class CNewToolBar : public CWnd {
public:
    // The id a window's main toolbar gets.
    static constexpr UINT kDefaultId = 0xE800;

    BOOL Create(CWnd* parent,
                DWORD style = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP,
                UINT id = kDefaultId);
    // Loads the buttons of a toolbar resource (type 241: version 1, button width and height,
    // count, then the command ids, 0 for a separator) with the images of bitmap resourceId.
    BOOL LoadToolBar(UINT resourceId);

    // Whether the button of a command is enabled; false when there is no such button.
    bool IsButtonEnabled(UINT id) const;
    BOOL EnableButton(UINT id, bool enable);

private:
    CImageList m_images;
};

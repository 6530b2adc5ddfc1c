// The configuration window's menus, toolbar, tooltips and insert-macro commands.
#include "conf_dlg_fixture.h"
#include "engine/macro_evaluators.h"
#include "settings/globals.h"

namespace {

// The flag decides how item is read: a position within this menu, or a command id, which Windows
// also looks for in the submenus. A menu bar handle is therefore enough to reach an item in any of
// its popups. The buffer starts zeroed, so an item that is not found gives an empty string and the
// comparison in the test fails.
CString MenuString(HMENU menu, UINT item, UINT flag) {
    wchar_t text[512] = {};
    ::GetMenuStringW(menu, item, text, 512, flag);
    return text;
}

// Looks the item up by command id, submenus included. A missing item and an item without a bitmap
// both give false, so a false alone does not prove that the item exists; the tests compare its
// text as well.
bool HasIcon(HMENU menu, UINT id) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    return ::GetMenuItemInfoW(menu, id, FALSE, &info) && info.hbmpItem != nullptr;
}

// Finds a popup by its handle, since a popup entry has no command id to search for. It looks at
// the direct entries of menu and does not descend. position is written on success alone, so a
// caller must test the result before using it.
HMENU FindPopup(HMENU menu, HMENU popup, int& position) {
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (::GetSubMenu(menu, i) == popup) {
            position = i;
            return menu;
        }
    }
    return nullptr;
}

// SetUp fills the rows but opens no window: each test calls Open itself, because the settings
// passed there differ, and some change the language file or the prompts first. Bar, ToolTip and
// MacrosPopupEnabled need that open window.
class ConfDlgMenusTest : public ConfDlgFixture {
protected:
    void SetUp() override {
        ConfDlgFixture::SetUp();
        PutStandardRows();
    }

    HMENU Bar() { return *conf()->GetMenu(); }

    // The text the toolbar's tooltip asks for a command: null when the window gives none.
    std::pair<bool, CString> ToolTip(UINT id) {
        // Plays the toolbar's part: the window gets the same WM_NOTIFY that a hovering mouse would
        // cause. The structure starts zeroed, so lpszText stays null unless the handler sets it.
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = conf()->m_toolBar.m_hWnd;
        info.hdr.idFrom = id;
        info.hdr.code = TTN_NEEDTEXTW;
        const LRESULT result = conf()->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
        // The text is copied into a CString here because lpszText may point into the szText buffer
        // of info, which ends with this function.
        return {result != 0, info.lpszText ? CString(info.lpszText) : CString()};
    }

    // Reads the state as it stands, without sending WM_INITMENUPOPUP, so the window must have
    // updated the popup by the time a selection is complete. False also results when the popup is
    // not in the String menu at all.
    bool MacrosPopupEnabled() {
        int position = -1;
        HMENU strings = ::GetSubMenu(Bar(), 1);
        if (!FindPopup(strings, conf()->m_menuInsertMacros.m_hMenu, position))
            return false;
        // For an entry with a submenu GetMenuState puts the number of its items in the high byte;
        // the mask keeps the two disabling flags from the low byte.
        return !(::GetMenuState(strings, static_cast<UINT>(position), MF_BYPOSITION) &
                 (MF_GRAYED | MF_DISABLED));
    }
};

TEST_F(ConfDlgMenusTest, MenuBarCarriesTheTextsIconsAndPopups) {
    // Caching is on because the table below expects Save Database, an item that is absent without
    // caching.
    Open(L"UseCachingDB=1\r\n");
    const HMENU bar = Bar();
    EXPECT_EQ(MenuString(bar, 0, MF_BYPOSITION), L"&File");
    EXPECT_EQ(MenuString(bar, 1, MF_BYPOSITION), L"&String");
    EXPECT_EQ(MenuString(bar, 2, MF_BYPOSITION), L"&Help");
    const HMENU file = ::GetSubMenu(bar, 0);
    EXPECT_EQ(MenuString(file, 2, MF_BYPOSITION), L"&Backup");
    const HMENU backup = ::GetSubMenu(file, 2);
    const UINT backupItems[] = {ID_BACKUP_NOW, ID_BACKUP_OPTIONS, ID_OPEN_BACKUP_FOLDER};
    // The count is asserted first, so an additional or missing entry ends the test before the
    // order is compared.
    ASSERT_EQ(::GetMenuItemCount(backup), static_cast<int>(std::size(backupItems)));
    for (int i = 0; i < static_cast<int>(std::size(backupItems)); ++i)
        EXPECT_EQ(::GetMenuItemID(backup, i), backupItems[i]);
    // Options stands between two separators, after the views and before Terminate.
    int options = -1;
    // The position is needed, not just the presence: separators have no command id of their own
    // and can be checked only as neighbours of Options.
    for (int i = 0; i < ::GetMenuItemCount(file); ++i) {
        if (::GetMenuItemID(file, i) == static_cast<UINT>(ID_OPTIONS))
            options = i;
    }
    // options is still -1 when the item was not found, and the neighbour checks would then use
    // meaningless positions.
    ASSERT_GT(options, 0);
    EXPECT_EQ(::GetMenuItemID(file, options - 2), static_cast<UINT>(ID_VIEW_LOCAL_DICT));
    EXPECT_EQ(::GetMenuState(file, options - 1, MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(::GetMenuState(file, options + 1, MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(::GetMenuItemID(file, options + 2), static_cast<UINT>(ID_TERMINATE));
    // The part of a text after the tab is the shortcut that Windows draws at the right edge; it
    // belongs to the menu string and is compared with it.
    const struct {
        UINT id;
        const wchar_t* text;
        bool icon;
    } items[] = {
        {ID_REOPEN_DATABASE, L"&Reopen database", true},
        {ID_SAVE_DATABASE, L"&Save database", false},
        {ID_BACKUP_NOW, L"&Backup now", false},
        {ID_BACKUP_OPTIONS, L"Backup &option", false},
        {ID_OPEN_BACKUP_FOLDER, L"Open backup &folder", false},
        {ID_EXPORT_TO_TXT, L"&Export to TXT File", false},
        {ID_VIEW_LOCAL_DICT, L"Local Dictionary", false},
        {ID_OPTIONS, L"&Options\tF4", true},
        {ID_TERMINATE, L"Terminate Verbantine", false},
        {ID_CONF_EXIT, L"&Exit\tAlt+F4", true},
        {ID_ADD_ITEM, L"&New Item\u2026\tF3", true},
        {ID_RENAME_ITEM, L"&Rename\u2026\tF2", true},
        {ID_DELETE_ITEM, L"&Delete\tDel", true},
        {ID_MARK_BOLD, L"&Mark Bold", false},
        {ID_CONVERT_TO_RTF, L"Convert to &RTF", true},
        {ID_SORT_ITEMS, L"&Sort items", true},
        {ID_CONF_HELP, L"&Help\tF1", true},
        {ID_RUN_WIZARD, L"Run &Wizard\u2026", false},
        {ID_SOCIAL_PAGE, L"Faceboo&k", true},
        {ID_STATISTICS, L"Statistics", false},
        {ID_APP_ABOUT, L"&About\tAlt+F1", true},
    };
    // One lookup through the bar serves all rows, also those of the Backup popup nested in File,
    // because MF_BYCOMMAND searches submenus.
    for (const auto& item : items) {
        SCOPED_TRACE(item.id);
        EXPECT_EQ(MenuString(bar, item.id, MF_BYCOMMAND), item.text);
        EXPECT_EQ(HasIcon(bar, item.id), item.icon);
    }
    // The context menu has the String items and the moves with their keys and icons.
    const HMENU context = ::GetSubMenu(conf()->m_contextMenu, 0);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(MenuString(context, ID_MOVE_UP, MF_BYCOMMAND), L"Move &up\tCtrl+Up");
    EXPECT_EQ(MenuString(context, ID_MOVE_DOWN, MF_BYCOMMAND), L"Move &down\tCtrl+Down");
    EXPECT_TRUE(HasIcon(context, ID_MOVE_DOWN));
    EXPECT_EQ(MenuString(context, ID_ADD_ITEM, MF_BYCOMMAND), L"&New Item\u2026\tF3");
    EXPECT_TRUE(HasIcon(context, ID_CONVERT_TO_TEXT));

    // The insert-macro popup closes the String menu, after a separator.
    const HMENU strings = ::GetSubMenu(bar, 1);
    // The popup is identified by handle at the last position, so an entry appended after it would
    // fail the test even if its label were right.
    const int last = ::GetMenuItemCount(strings) - 1;
    EXPECT_EQ(::GetSubMenu(strings, last), conf()->m_menuInsertMacros.m_hMenu);
    EXPECT_EQ(MenuString(strings, static_cast<UINT>(last), MF_BYPOSITION), L"&Insert Macros");
    EXPECT_EQ(::GetMenuState(strings, static_cast<UINT>(last - 1), MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
}

TEST_F(ConfDlgMenusTest, SaveDatabaseIsThereOnlyWhileCaching) {
    // GetMenuState gives -1 for a missing item. Comparing with zero would not do, since an
    // enabled, unchecked item has the state 0.
    const auto hasSave = [this] {
        return ::GetMenuState(Bar(), ID_SAVE_DATABASE, MF_BYCOMMAND) != static_cast<UINT>(-1);
    };
    Open(L"UseCachingDB=0\r\n");
    EXPECT_FALSE(hasSave());
    // Setting the flag leaves the menu as it is; UpdateSaveMenuItem brings the two together.
    g_bUseCachingDB = true;
    // The second call must change nothing. If it inserted the item again, position 2 would hold
    // ID_SAVE_DATABASE too, which is checked below.
    conf()->UpdateSaveMenuItem();
    conf()->UpdateSaveMenuItem();
    ASSERT_TRUE(hasSave());
    // After Reopen Database, once.
    const HMENU file = ::GetSubMenu(Bar(), 0);
    EXPECT_EQ(::GetMenuItemID(file, 1), static_cast<UINT>(ID_SAVE_DATABASE));
    EXPECT_NE(::GetMenuItemID(file, 2), static_cast<UINT>(ID_SAVE_DATABASE));
    // The item that UpdateSaveMenuItem inserts is spelled with a capital D, while a window opened
    // with caching on is expected to show "&Save database".
    EXPECT_EQ(MenuString(file, ID_SAVE_DATABASE, MF_BYCOMMAND), L"&Save Database");
    g_bUseCachingDB = false;
    conf()->UpdateSaveMenuItem();
    EXPECT_FALSE(hasSave());
    CloseWindow();
    StopDialog();

    // A new window with caching in its settings must have the item from the start, without the
    // test calling UpdateSaveMenuItem.
    Open(L"UseCachingDB=1\r\n");
    EXPECT_TRUE(hasSave());
}

TEST_F(ConfDlgMenusTest, ToolbarButtonsAndTooltips) {
    Open();
    // A 0 stands for a separator. The loop maps every button with the BTNS_SEP style to 0, so the
    // idCommand a separator happens to carry plays no part.
    const UINT expected[] = {ID_ADD_ITEM, ID_MOVE_DOWN, ID_MOVE_UP, 0,           ID_DELETE_ITEM,
                             0,           ID_OPTIONS,   0,          ID_CONF_EXIT};
    const int count = static_cast<int>(conf()->m_toolBar.SendMessage(TB_BUTTONCOUNT));
    ASSERT_EQ(count, static_cast<int>(std::size(expected)));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        conf()->m_toolBar.SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ((button.fsStyle & BTNS_SEP) ? 0u : static_cast<UINT>(button.idCommand),
                  expected[i]);
    }
    EXPECT_GT(conf()->m_nToolBarHeight, 20);
    EXPECT_EQ(conf()->m_toolBar.GetWindowText(), L"New Toolbar");

    // The last two rows are ids without a toolbar button: the window must answer that it has no
    // text for them, and the text column is then not compared.
    const struct {
        UINT id;
        bool given;
        const wchar_t* text;
    } tips[] = {
        {ID_ADD_ITEM, true, L"Add new String or Folder (F3)"},
        {ID_MOVE_DOWN, true, L"Move Down selected Item"},
        {ID_MOVE_UP, true, L"Move Up selected Item"},
        {ID_DELETE_ITEM, true, L"Delete selected Item (Del)"},
        {ID_OPTIONS, true, L"Options (F4)"},
        {ID_CONF_EXIT, true, L"Close Configuration Window (Alt-F4)"},
        {ID_SORT_ITEMS, false, L""},
        {0, false, L""},
    };
    for (const auto& tip : tips) {
        SCOPED_TRACE(tip.id);
        const auto [given, text] = ToolTip(tip.id);
        EXPECT_EQ(given, tip.given);
        if (tip.given) {
            EXPECT_EQ(text, tip.text);
        }
    }
    // A long text is cut to 79 characters.
    conf()->m_toolTips[ID_ADD_ITEM] = CString(std::wstring(100, L'x').c_str());
    // NMTTDISPINFOW has room for 80 characters in szText, which leaves 79 beside the terminating
    // null; the 100 characters set above must come back shortened to that.
    EXPECT_EQ(ToolTip(ID_ADD_ITEM).second.GetLength(), 79);
}

TEST_F(ConfDlgMenusTest, DirectMacroTexts) {
    // DirectMacroText needs no window, so nothing is opened here. In the clipboard ranges the
    // argument is the distance from the first id: 8035 - 8030 = 5 gives ClipAsPlainText(5) and
    // 8041 - 8036 = 5 gives Clip(5), while distance 0 gives empty parentheses. The rows just past
    // a range, 8008 and 8042, pin down where the Error texts begin.
    const struct {
        UINT id;
        const wchar_t* text;
    } cases[] = {
        {8000, L"%ExTime(#x)%"},
        {8001, L"%ExTime(#H:#M)%"},
        {8004, L"%ExTime(###x)%"},
        {8007, L"%ExTime(#d #B #Y)%"},
        {8008, L"%ExTime(Error)%"},
        {8020, L"%ExTime(Error)%"},
        {8030, L"%ClipAsPlainText()%"},
        {8031, L"%ClipAsPlainText(1)%"},
        {8035, L"%ClipAsPlainText(5)%"},
        {8036, L"%Clip()%"},
        {8037, L"%Clip(1)%"},
        {8041, L"%Clip(5)%"},
        {8042, L"Error"},
        {8050, L"Error"},
        {33879, L"%RandomNumber(0,100)%"},
        {32876, L""},
        {7999, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(DirectMacroText(c.id), c.text);
    }
}

TEST_F(ConfDlgMenusTest, InsertMacroPopupHoldsPreviewsAndClipboardEntries) {
    Open();
    const HMENU popup = conf()->m_menuInsertMacros.m_hMenu;
    ASSERT_EQ(::GetMenuItemCount(popup), 10);
    // The first two entries are popups, for which GetMenuItemID returns -1. Their zeros merely
    // keep the index equal to the menu position, and the loop starts at 2; both popups are checked
    // by label, the time one by handle as well.
    const UINT order[] = {0,
                          0,
                          ID_MACRO_DICTIONARY,
                          ID_MACRO_CONTROL,
                          ID_MACRO_PRINT,
                          ID_MACRO_OPEN,
                          ID_MACRO_LIST,
                          ID_MACRO_RANDOM_FROM_LIST,
                          ID_MACRO_RANDOM_NUMBER,
                          ID_MACRO_ENV};
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(::GetMenuItemID(popup, i), order[i]) << i;
    EXPECT_EQ(MenuString(popup, ID_MACRO_DICTIONARY, MF_BYCOMMAND),
              L"Text from Dictionary: %Dictionary(\u2026)%");
    EXPECT_EQ(MenuString(popup, ID_MACRO_RANDOM_FROM_LIST, MF_BYCOMMAND),
              L"&Random String from List: %RandomFromList(\u2026)%");
    EXPECT_EQ(::GetSubMenu(popup, 0), conf()->m_menuExTime.m_hMenu);
    EXPECT_EQ(MenuString(popup, 0, MF_BYPOSITION), L"&Date and Time: %ExTime(\u2026)%");
    EXPECT_EQ(MenuString(popup, 1, MF_BYPOSITION), L"&Clipboard data:");
    EXPECT_EQ(MenuString(popup, ID_MACRO_RANDOM_NUMBER, MF_BYCOMMAND),
              L"&Random Number: %RandomNumber(\u2026)%");
    EXPECT_EQ(MenuString(popup, ID_MACRO_ENV, MF_BYCOMMAND),
              L"Environment variable: %Env(\u2026)%");

    const HMENU times = conf()->m_menuExTime.m_hMenu;
    // One entry for each preset plus the custom format, which therefore stands at index
    // kExTimePresetCount.
    ASSERT_EQ(::GetMenuItemCount(times), kExTimePresetCount + 1);
    EXPECT_EQ(::GetMenuItemID(times, kExTimePresetCount),
              static_cast<UINT>(ID_MACRO_EXTIME_CUSTOM));
    EXPECT_EQ(MenuString(times, ID_MACRO_EXTIME_CUSTOM, MF_BYCOMMAND), L"Custom Format\u2026");
    for (int i = 0; i < kExTimePresetCount; ++i) {
        CString preview = kExTimePresets[i];
        // FormatExTime replaces the format in place with the formatted time, so it works on a copy
        // of the preset.
        FormatExTime(preview, CString());
        SCOPED_TRACE(i);
        // Position and command id must run in step, because the id alone tells the window which
        // preset was chosen.
        EXPECT_EQ(::GetMenuItemID(times, i), static_cast<UINT>(ID_MACRO_EXTIME_FIRST + i));
        // The date presets do not change within the test; the clock ones may by a minute.
        if (wcschr(kExTimePresets[i], L'H') == nullptr &&
            wcschr(kExTimePresets[i], L'X') == nullptr &&
            wcschr(kExTimePresets[i], L'c') == nullptr) {
            EXPECT_EQ(MenuString(times, static_cast<UINT>(i), MF_BYPOSITION), preview);
        }
    }
    const HMENU clip = conf()->m_menuClip.m_hMenu;
    // Six ClipAsPlainText entries (8030 to 8035) at positions 0 to 5, the separator at 6 and six
    // Clip entries (8036 to 8041) at 7 to 12 make 13.
    ASSERT_EQ(::GetMenuItemCount(clip), 13);
    EXPECT_EQ(MenuString(clip, 8030, MF_BYCOMMAND), L"Clipboard &text: %ClipAsPlainText()%");
    EXPECT_EQ(MenuString(clip, 8033, MF_BYCOMMAND), L"%ClipAsPlainText(3)%");
    EXPECT_EQ(::GetMenuState(clip, 6, MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(MenuString(clip, 8036, MF_BYCOMMAND), L"&Clipboard Content: %Clip()%");
    EXPECT_EQ(MenuString(clip, 8041, MF_BYCOMMAND), L"%Clip(5)%");
}

TEST_F(ConfDlgMenusTest, MacroCommandsInsertAtTheCaretOfTheShownEditor) {
    Open();
    Select(L"Single");
    EXPECT_TRUE(MacrosPopupEnabled());
    // An empty selection is a plain caret: after the third character of "single" the macro lands
    // between "sin" and "gle".
    conf()->m_edit.SetSel(3, 3);
    conf()->SendMessage(WM_COMMAND, 8001, 0);
    EXPECT_EQ(conf()->m_edit.GetWindowText(), L"sin%ExTime(#H:#M)%gle");
    // With a real selection the macro replaces it: "sin" goes and the macro inserted before stays
    // behind the new one.
    conf()->m_edit.SetSel(0, 3);
    conf()->SendMessage(WM_COMMAND, 8037, 0);
    EXPECT_EQ(conf()->m_edit.GetWindowText(), L"%Clip(1)%%ExTime(#H:#M)%gle");

    Select(L"Rich");
    EXPECT_TRUE(MacrosPopupEnabled());
    // Selects the whole text, so the result does not depend on what the row Rich holds.
    conf()->m_richEdit.GetRichEditCtrl().SetSel(0, -1);
    conf()->SendMessage(WM_COMMAND, ID_MACRO_RANDOM_NUMBER, 0);
    CString rich = conf()->m_richEdit.GetRichEditCtrl().GetWindowText();
    // A rich edit control can report a closing paragraph mark as a line break; trimming keeps it
    // out of the comparison.
    rich.Trim();
    EXPECT_EQ(rich, L"%RandomNumber(0,100)%");

    // A folder shows no editor: the popup is greyed and a command inserts nothing.
    Select(L"Folder");
    EXPECT_FALSE(MacrosPopupEnabled());
    Select(L"Single");
    // A folder has no editor whose text could be compared, so the text of Single is taken before
    // the command and read again after returning to it.
    const CString before = conf()->m_edit.GetWindowText();
    Select(L"Folder");
    conf()->SendMessage(WM_COMMAND, 8030, 0);
    Select(L"Single");
    EXPECT_EQ(conf()->m_edit.GetWindowText(), before);
}

TEST_F(ConfDlgMenusTest, MacrosPopupIsGreyedInTheReadOnlyView) {
    Open(L"asReadOnly=1\r\n");
    // The same row enables the popup in a writable window, so the grey state here comes from the
    // read-only setting and not from the selection.
    Select(L"Single");
    EXPECT_FALSE(MacrosPopupEnabled());
}

TEST_F(ConfDlgMenusTest, EnvironmentMacroAsksForTheName) {
    Open();
    Select(L"Single");
    // The results are the Win32 values IDCANCEL (2) and IDOK (1). The cancelled case also supplies
    // a name, which must be ignored; with OK the macro goes to caret position 2, between "si" and
    // "ngle".
    const struct {
        int result;
        const wchar_t* name;
        const wchar_t* text;
    } cases[] = {
        {2, L"PATH", L"single"},
        {1, L"TEMP", L"si%Env(TEMP)%ngle"},
    };
    for (const auto& c : cases) {
        // Restores the text in each round, so that a macro inserted by one case cannot affect the
        // next.
        TypeText(L"single");
        conf()->m_edit.SetSel(2, 2);
        m_renameResult = c.result;
        m_renameText = c.name;
        conf()->SendMessage(WM_COMMAND, ID_MACRO_ENV, 0);
        EXPECT_EQ(conf()->m_edit.GetWindowText(), c.text);
        if (c.result != 1) {
            // Cancel leaves the selection where it was.
            int start = -1;
            int end = -1;
            conf()->m_edit.GetSel(start, end);
            EXPECT_EQ(start, 2);
            EXPECT_EQ(end, 2);
        }
    }
    EXPECT_EQ(m_renameInitial, L"");
}

} // namespace

namespace {

TEST_F(ConfDlgMenusTest, LanguageFileGivesTheTextsAndTheViewTitles) {
    // CreateDirectoryW makes a single level, so the Program folder must already exist. The
    // language file has to be in place before Open, because the window takes its texts while it is
    // being created.
    CreateDirectoryW(m_root.File(L"Program\\Language"), nullptr);
    WriteUtf16File(m_root.File(L"Program\\Language\\English.lng"),
                   L"[Menu]\r\n07=&Gemeinsame Datenbank\r\n70=W\u00f6rter&buch\r\n16=&Neu\r\n"
                   L"[Tooltips]\r\n1=Neuer Eintrag\r\n[Service]\r\n05=&Makros\r\n");
    Open();
    EXPECT_EQ(conf()->GetWindowText(), L"Verbantine - Gemeinsame Datenbank");
    EXPECT_EQ(conf()->m_strTitleCommonDict, L"Verbantine - W\u00f6rterbuch");
    // The file has no entry for this label, so the built-in English text remains: a partial
    // translation is allowed.
    EXPECT_EQ(conf()->m_strTitleLocalDb, L"Verbantine - Local database");
    // The file supplies just "&Neu"; the ellipsis and the shortcut are added by the window and
    // need no translation.
    EXPECT_EQ(MenuString(Bar(), ID_ADD_ITEM, MF_BYCOMMAND), L"&Neu\u2026\tF3");
    EXPECT_EQ(ToolTip(ID_ADD_ITEM).second, L"Neuer Eintrag");
    const HMENU strings = ::GetSubMenu(Bar(), 1);
    EXPECT_EQ(
        MenuString(strings, static_cast<UINT>(::GetMenuItemCount(strings) - 1), MF_BYPOSITION),
        L"&Makros");
}

} // namespace

namespace {

TEST_F(ConfDlgMenusTest, BuilderEntriesInsertWhatTheirDialogGives) {
    std::vector<UINT> asked;
    // SetConfDlgPrompts returns the set that was in place. It is installed again with buildMacro
    // alone replaced, so the other prompts keep the answers of the fixture.
    ConfDlgPrompts prompts = SetConfDlgPrompts({});
    // Records the command of each request, which shows both that a builder was asked and in which
    // order. An empty result counts as Cancel.
    prompts.buildMacro = [&asked](UINT command, CWnd*) {
        asked.push_back(command);
        // Cancel in the Open builder.
        return command == ID_MACRO_OPEN ? CString() : CString(L"<m>");
    };
    SetConfDlgPrompts(prompts);
    Open();
    Select(L"Single");
    TypeText(L"");
    const UINT commands[] = {ID_MACRO_EXTIME_CUSTOM,   ID_MACRO_DICTIONARY, ID_MACRO_CONTROL,
                             ID_MACRO_PRINT,           ID_MACRO_OPEN,       ID_MACRO_LIST,
                             ID_MACRO_RANDOM_FROM_LIST};
    for (UINT id : commands)
        conf()->SendMessage(WM_COMMAND, id, 0);
    // All seven commands reach the builder, the cancelled one included, but six insert their text:
    // Cancel must leave no trace in the editor.
    EXPECT_EQ(asked, std::vector<UINT>(std::begin(commands), std::end(commands)));
    EXPECT_EQ(conf()->m_edit.GetWindowText(), L"<m><m><m><m><m><m>");
    // Without an editor no builder is asked.
    asked.clear();
    Select(L"Folder");
    conf()->SendMessage(WM_COMMAND, ID_MACRO_PRINT, 0);
    EXPECT_TRUE(asked.empty());
}

} // namespace

namespace {

// Global because a timer callback gets no pointer to the test. RightClick clears it before each
// click, so a menu seen earlier does not count.
bool g_contextMenuSeen = false;

// Runs inside the menu's own loop: notes that the popup came up and ends the menu.
void CALLBACK CloseContextMenuTimer(HWND, UINT, UINT_PTR, DWORD) {
    // #32768 is the window class that Windows uses for popup menus.
    HWND popup = ::FindWindowW(L"#32768", nullptr);
    if (popup && ::IsWindowVisible(popup)) {
        g_contextMenuSeen = true;
        ::EndMenu();
    }
}

// Derives from the menu test for its rows and helpers; the tests of the base are not run again for
// it.
class ConfDlgContextMenuTest : public ConfDlgMenusTest {
protected:
    // The user right-clicks the item: whether the context menu came up.
    bool RightClick(HTREEITEM item) {
        // TRUE asks for the rectangle of the item's text alone. The point lies just inside its
        // left edge at half height: a rectangle from (40, 20) to (100, 36) gives (42, 28).
        // WM_CONTEXTMENU carries screen coordinates, hence the conversion that follows.
        RECT row = {};
        EXPECT_TRUE(ctree().GetItemRect(item, &row, TRUE));
        POINT point = {row.left + 2, (row.top + row.bottom) / 2};
        ::ClientToScreen(ctree().m_hWnd, &point);
        g_contextMenuSeen = false;
        // The timer must run before the message is sent, because an open menu holds SendMessage
        // until it ends. It repeats every 50 ms, so a tick that comes before the popup is visible
        // does no harm. Without a window the id passed is ignored, and the returned one is needed
        // to stop it.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, CloseContextMenuTimer);
        conf()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(ctree().m_hWnd),
                            MAKELPARAM(point.x, point.y));
        ::KillTimer(nullptr, timer);
        return g_contextMenuSeen;
    }
};

TEST_F(ConfDlgContextMenuTest, OpensOnlyForTheItemThatBecameTheSelection) {
    Open();
    Select(L"Single");
    // The unsaved edit is what makes leaving the item require a write to the database.
    TypeText(L"kept in the editor");
    {
        // Leaving the item fails: it stays selected, and a menu for it would act on an item
        // that the user did not click.
        DatabaseWriteLock lock(CommonDb());
        // The lock is held just for this block, so the same click can succeed after it.
        EXPECT_FALSE(RightClick(Item(L"Rich")));
    }
    // The refusal must be reported to the user, and both the selection and the typed text must
    // survive it.
    EXPECT_TRUE(ShownStartingWith(L"Verbantine: Can't update text.\n Error # 1  - "));
    EXPECT_EQ(ctree().GetItemText(ctree().GetSelectedItem()), L"Single");
    EXPECT_EQ(conf()->m_edit.GetWindowText(), L"kept in the editor");

    // Once the text can be written the click selects the item and its menu opens.
    EXPECT_TRUE(RightClick(Item(L"Rich")));
    EXPECT_EQ(ctree().GetItemText(ctree().GetSelectedItem()), L"Rich");
    // Row 4 is Single, the item being left: the click has to write its edited text before Rich
    // becomes the selection.
    EXPECT_EQ(Cell(CommonDb(), L"select data from common where id=4"), L"kept in the editor");
    // The item already selected: its menu opens too.
    EXPECT_TRUE(RightClick(Item(L"Rich")));
}

} // namespace

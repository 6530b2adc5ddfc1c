"""The tray menu: a right click on the tray icon brings up the whole tree as a menu, and a
string chosen there is pasted into the window that was active, without the dialog."""

import harness
from dialog_case import (MENU_CLASS, THANK_YOU, USER_TEXT, DialogTestCase, open_tray_menu,
                         tray_menu_open)
from harness import PROGRAM_TITLE, wait_until



class TrayMenuTest(DialogTestCase):
    def open_tray_menu(self):
        open_tray_menu(self.h)

    def menu_closed(self):
        return not tray_menu_open(self.h)

    def test_string_chosen_in_the_tray_menu_is_pasted(self):
        self.open_tray_menu()
        self.h.screenshot("-tray-menu.png")
        # Getting started, Letters (opened: Greeting), Thank you.
        self.h.key("Down", "Down", "Right")
        wait_until(lambda: sum(w.cls == MENU_CLASS and w.visible for w in self.h.windows()) == 2,
                   10, "the submenu")
        self.h.screenshot("-tray-submenu.png")
        self.h.key("Down", "Return")
        self.h.wait_notepad_text(THANK_YOU)
        wait_until(self.menu_closed, 10, "the menu to close")
        self.assertFalse(self.h.find_window(PROGRAM_TITLE).visible)
        wait_until(lambda: self.h.foreground().hwnd == self.notepad.window.hwnd, 10,
                   "notepad in front")
        wait_until(lambda: self.h.clip_get() == USER_TEXT, 10, "the user's clipboard back")

    def test_escape_closes_the_menu_and_pastes_nothing(self):
        self.open_tray_menu()
        self.h.key("Down", "Escape")
        wait_until(self.menu_closed, 10, "the menu to close")
        self.assertEqual(self.h.notepad_text(), "")
        self.assertFalse(self.h.find_window(PROGRAM_TITLE).visible)


if __name__ == "__main__":
    harness.main()

"""The tray menu: a right click on the tray icon brings up the whole tree as a menu, and a
string chosen there is pasted into the window that was active, without the dialog."""

import subprocess

import harness
from dialog_case import DialogTestCase, THANK_YOU, USER_TEXT
from harness import PROGRAM_TITLE, wait_until

WM_TRAYICON_NOTIFY = 3004
WM_MOUSEMOVE = 0x0200
WM_RBUTTONDOWN = 0x0204
MENU_CLASS = "#32768"


class TrayMenuTest(DialogTestCase):
    def open_tray_menu(self):
        # What the notification area sends: the pointer reaches the icon (the target is
        # recorded), then the right button goes down.
        self.h.post(PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_MOUSEMOVE)
        self.h.post(PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_RBUTTONDOWN)
        wait_until(lambda: any(w.cls == MENU_CLASS and w.visible for w in self.h.windows()),
                   10, "the tray menu")
        # The program has made its (hidden) dialog the foreground window, so on Windows the
        # menu gets the keys; under Wine the X focus stays where it was and is moved to the
        # menu's X window here, the only mapped window of the program.
        xid = wait_until(lambda: self.program_x_windows(), 10, "the menu's X window")[0]
        self.h.focus_x_window(xid)

    def program_x_windows(self):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--class",
                                 "^verbantine\\.exe$"], capture_output=True, text=True,
                                timeout=30)
        return [int(x) for x in result.stdout.split()]

    def menu_closed(self):
        return not any(w.cls == MENU_CLASS and w.visible for w in self.h.windows())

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

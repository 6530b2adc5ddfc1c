"""The tray menu: a right click on the tray icon brings up the whole tree as a menu, and a
string chosen there is pasted into the window that was active, without the dialog."""

import harness
from harness import E2ETestCase, PROGRAM_TITLE, wait_until

THANK_YOU = "Thank you for your message. I will answer it as soon as I can."
USER_TEXT = "the user's own clipboard"
WM_TRAYICON_NOTIFY = 3004
WM_MOUSEMOVE = 0x0200
WM_RBUTTONDOWN = 0x0204
MENU_CLASS = "#32768"


class TrayMenuTest(E2ETestCase):
    def setUp(self):
        super().setUp()
        self.notepad = self.h.start_notepad()
        self.program = self.h.start_program()
        self.h.wait_settings(lambda s: "usecachingdb" in s.get("main", {}),
                             what="UseCachingDB in " + self.h.settings_file)
        self.h.clip_set(USER_TEXT)
        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)

    def open_tray_menu(self):
        # What the notification area sends: the pointer reaches the icon (the target is
        # recorded), then the right button goes down.
        self.h.post(PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_MOUSEMOVE)
        self.h.post(PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_RBUTTONDOWN)
        return wait_until(lambda: next((w for w in self.h.windows()
                                        if w.cls == MENU_CLASS and w.visible), None),
                          10, "the tray menu")

    def test_string_chosen_in_the_tray_menu_is_pasted(self):
        self.open_tray_menu()
        self.h.screenshot("-tray-menu.png")
        # Getting started, Letters (opened), Greeting, Thank you.
        self.h.key("Down", "Down", "Right", "Down", "Return")
        self.h.wait_notepad_text(THANK_YOU)
        wait_until(lambda: not any(w.cls == MENU_CLASS and w.visible for w in self.h.windows()),
                   10, "the menu to close")
        self.assertFalse(self.h.find_window(PROGRAM_TITLE).visible)
        wait_until(lambda: self.h.foreground().hwnd == self.notepad.window.hwnd, 10,
                   "notepad in front")
        wait_until(lambda: self.h.clip_get() == USER_TEXT, 10, "the user's clipboard back")

    def test_escape_closes_the_menu_and_pastes_nothing(self):
        self.open_tray_menu()
        self.h.key("Down", "Escape")
        wait_until(lambda: not any(w.cls == MENU_CLASS and w.visible for w in self.h.windows()),
                   10, "the menu to close")
        self.assertEqual(self.h.notepad_text(), "")
        self.assertFalse(self.h.find_window(PROGRAM_TITLE).visible)


if __name__ == "__main__":
    harness.main()

"""The configuration window: opened from the tray icon, a second start and the selection
dialog's F4; a string added there with F3 and given its text is what Ctrl+U then pastes into notepad."""

import harness
from dialog_case import DialogTestCase, WM_TRAYICON_NOTIFY
from harness import PROGRAM_TITLE, WM_CLOSE, wait_until

WM_LBUTTONDBLCLK = 0x0203
CONF_TITLE = "Verbantine - Common database"
ADD_TITLE = "New Item"
NEW_TEXT = "Zebra crossings are striped."


class ConfigWindowTest(DialogTestCase):
    def wait_conf_window(self):
        window = wait_until(lambda: (lambda w: w if w and w.visible else None)(
            self.h.find_window(CONF_TITLE)), 15, "the configuration window")
        xid = wait_until(lambda: self.h.x_windows(CONF_TITLE), 10, "its X window")[0]
        return window, xid

    def test_tray_double_click_opens_the_window_once(self):
        self.h.post(PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_LBUTTONDBLCLK)
        window, _ = self.wait_conf_window()
        self.h.screenshot("-config-window.png")
        # A second start of the program (hot key 586) brings the same window to the front
        # instead of opening a second one; the second instance ends at once.
        second = self.h.spawn_program()
        wait_until(lambda: not second.running, 20, "the second instance to end")
        wait_until(lambda: self.h.foreground().hwnd == window.hwnd, 10, "the window in front")
        self.assertEqual(len([w for w in self.h.windows(CONF_TITLE) if w.visible]), 1)
        self.h.post(CONF_TITLE, WM_CLOSE)
        self.h.wait_gone(CONF_TITLE)
        settings = self.h.wait_settings(lambda s: "confdlgwidth" in s.get("main", {}),
                                        what="the window's placement")
        self.assertEqual(settings["main"]["viewlocalbd"], "1")

    def test_string_added_with_f3_is_pasted(self):
        self.call_up_dialog()
        self.h.key("F4")
        window, xid = self.wait_conf_window()
        self.h.focus_x_window(xid, window.hwnd)
        self.h.key("F3")
        add = wait_until(lambda: (lambda w: w if w and w.visible else None)(
            self.h.find_window(ADD_TITLE)), 10, "the add-item dialog")
        add_xid = wait_until(lambda: self.h.x_windows(ADD_TITLE), 10, "its X window")[0]
        self.h.focus_x_window(add_xid, add.hwnd)
        # The title box starts with the clipboard's text: replace it, add at the root.
        self.h.key("End", "shift+Home")
        self.h.type_text("Zebra")
        self.h.key("alt+a")
        self.h.screenshot("-add-item.png")
        self.h.key("Return")
        self.h.wait_gone(ADD_TITLE)
        self.h.focus_x_window(xid, window.hwnd)
        # From the tree back to the editor, whose text is the pasted clipboard: replace it.
        self.h.key("shift+Tab", "ctrl+a")
        self.h.type_text(NEW_TEXT)
        self.h.screenshot("-new-string.png")
        # The close box (Wine's unmanaged test windows take no Alt+F4 from xdotool).
        self.h.post(CONF_TITLE, WM_CLOSE)
        self.h.wait_gone(CONF_TITLE)
        rows = harness.sqlite_rows(self.h.common_db,
                                   "select data from common where name='Zebra' and pid=0")
        self.assertEqual(rows, [{"data": NEW_TEXT}])

        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)
        self.call_up_dialog()
        self.h.key("ctrl+f")
        self.h.type_text("zebra")
        self.h.key("ctrl+Return")
        self.assert_pasted(NEW_TEXT)


if __name__ == "__main__":
    harness.main()

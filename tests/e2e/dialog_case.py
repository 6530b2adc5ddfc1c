"""What the tests of the String Selection dialog box over Wine's notepad share: the set-up
(notepad, then the program with the demo database, the user's text on the clipboard, notepad
in front), calling the dialog up with a hot key, and the checks after a paste."""

import subprocess

from harness import E2ETestCase, PROGRAM_TITLE, wait_until

THANK_YOU = "Thank you for your message. I will answer it as soon as I can."
PASTE_AGAIN = "Ctrl+O pastes the string you pasted last, without showing the list."
USER_TEXT = "the user's own clipboard"

WM_TRAYICON_NOTIFY = 3004
WM_MOUSEMOVE = 0x0200
WM_LBUTTONDOWN = 0x0201
WM_RBUTTONDOWN = 0x0204
MENU_CLASS = "#32768"


def call_up_dialog(h, key="ctrl+u"):
    """Presses the hot key and waits for the dialog to be visible and in front."""
    h.key(key)
    wait_until(lambda: (h.find_window(PROGRAM_TITLE).visible and
                        h.foreground().title == PROGRAM_TITLE), 10,
               "the dialog to be visible and in front")


def program_x_windows():
    """The X windows of the program that are mapped."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--class",
                             "^verbantine\\.exe$"], capture_output=True, text=True, timeout=30)
    return [int(x) for x in result.stdout.split()]


def dialog_x_geometry(h):
    """(x, y, width, height) of the visible dialog's X window, which Wine keeps at the
    window's rectangle (its windows are not framed by the window manager here)."""
    xid = wait_until(lambda: h.x_windows(PROGRAM_TITLE), 10, "the dialog's X window")[0]
    values = dict(line.partition("=")[::2] for line in
                  h.xdotool("getwindowgeometry", "--shell", xid).split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def tray_menu_open(h):
    return any(w.cls == MENU_CLASS and w.visible for w in h.windows())


def open_tray_menu(h):
    """What the notification area sends for a right click on the icon: the pointer reaches it
    (the target is recorded), then the right button goes down. The program makes its hidden
    dialog the foreground window, so on Windows the menu gets the keys; under Wine the X focus
    stays where it was and is moved here to the menu's X window, the program's only mapped
    window."""
    h.post(PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_MOUSEMOVE)
    h.post(PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_RBUTTONDOWN)
    wait_until(lambda: tray_menu_open(h), 10, "the tray menu")
    xid = wait_until(program_x_windows, 10, "the menu's X window")[0]
    h.focus_x_window(xid)


class DialogTestCase(E2ETestCase):
    def setUp(self):
        super().setUp()
        self.prepare_program_files()
        self.notepad = self.h.start_notepad()
        self.program = self.h.start_program()
        # The start-up is over once it has written its decisions back.
        self.h.wait_settings(lambda s: "usecachingdb" in s.get("main", {}),
                             what="UseCachingDB in " + self.h.settings_file)
        self.h.clip_set(USER_TEXT)
        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)

    def prepare_program_files(self):
        """Writes what the program finds at its start (databases, settings); nothing here."""

    def call_up_dialog(self, key="ctrl+u"):
        call_up_dialog(self.h, key)

    def wait_hidden_and_notepad_in_front(self):
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")
        wait_until(lambda: self.h.foreground().hwnd == self.notepad.window.hwnd, 10,
                   "notepad back in front")

    def assert_pasted(self, expected):
        """Notepad holds exactly expected, the dialog has gone, notepad is in front and the
        user's clipboard is back."""
        self.h.wait_notepad_text(expected)
        self.wait_hidden_and_notepad_in_front()
        wait_until(lambda: self.h.clip_get() == USER_TEXT, 10, "the user's clipboard back")

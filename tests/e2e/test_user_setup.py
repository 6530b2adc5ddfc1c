"""The main road in the set-up that run.sh gives a user (user_setup.sh): Wine's windows managed by
openbox, the tray icon in Wine's tray window. Nothing here moves the X focus: the keys go where
the window manager and the program put it, and each step checks that they arrive."""

import subprocess

import harness
from dialog_case import PASTE_AGAIN, THANK_YOU, USER_TEXT
from harness import E2ETestCase, PROGRAM_TITLE, wait_until

ROUNDS = 3


def x_focus():
    """The X window that has the keyboard focus (0 for none or the root)."""
    result = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True,
                            timeout=30)
    return int(result.stdout.strip() or 0) if result.returncode == 0 else 0


class UserSetupTest(E2ETestCase):
    def setUp(self):
        super().setUp()
        # As after a log-in: the program runs, then the user opens notepad and types in it.
        self.program = self.h.start_program()
        self.h.wait_settings(lambda s: "usecachingdb" in s.get("main", {}),
                             what="UseCachingDB in " + self.h.settings_file)
        self.h.clip_set(USER_TEXT)
        process = self.h.spawn("notepad", ["wine", "notepad"])
        self.notepad_xid = wait_until(lambda: self.h.x_windows(harness.NOTEPAD_TITLE), 20,
                                      "notepad's X window")[0]
        self.notepad = process
        self.wait_x_focus(self.notepad_xid, "notepad")
        self.expected = ""

    def wait_x_focus(self, xid, what):
        try:
            wait_until(lambda: x_focus() == xid, 10, "the X focus on " + what)
        except AssertionError as e:
            raise AssertionError("%s; it is on %s" % (e, hex(x_focus())))

    def call_up_dialog(self):
        self.h.key("ctrl+u")
        wait_until(lambda: (self.h.find_window(PROGRAM_TITLE).visible and
                            self.h.foreground().title == PROGRAM_TITLE), 10,
                   "the dialog to be visible and in front")
        xid = wait_until(lambda: self.h.x_windows(PROGRAM_TITLE), 10, "the dialog's X window")[0]
        self.wait_x_focus(xid, "the dialog")

    def wait_hidden(self):
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")

    def expect(self, added):
        self.expected += added
        self.h.wait_notepad_text(self.expected)

    def type_on(self, text):
        """The user types on in notepad at once: every key must arrive there."""
        self.h.type_text(text)
        self.expect(text)

    def test_pastes_and_escape_give_the_keys_back_to_notepad(self):
        for round_number in range(1, ROUNDS + 1):
            harness.log("round %d" % round_number)
            self.call_up_dialog()
            self.h.key("Down", "Return", "Down", "Down", "Return")
            self.expect(THANK_YOU)
            self.wait_hidden()
            self.type_on(" %d." % round_number)

            self.call_up_dialog()
            self.h.key("Escape")
            self.wait_hidden()
            self.type_on(" ")

            self.call_up_dialog()
            self.h.key("Return", "Down", "Down", "Return")
            self.expect(PASTE_AGAIN)
            self.wait_hidden()
            self.type_on(" ")
            self.wait_x_focus(self.notepad_xid, "notepad")
        wait_until(lambda: self.h.clip_get() == USER_TEXT, 10, "the user's clipboard back")


if __name__ == "__main__":
    harness.main()

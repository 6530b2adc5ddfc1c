"""The clipboard history: copies made in notepad and on the X side become entries of the history
folder, in order and up to the configured count; programs listed in ExceptApp and the
program's own pastes are kept out."""

import contextlib
import subprocess

import harness
from harness import E2ETestCase, PROGRAM_TITLE, wait_until

HISTORY_FOLDER = "Clipboard history"
THANK_YOU = "Thank you for your message. I will answer it as soon as I can."


class HistoryTest(E2ETestCase):
    def start(self, **main):
        """Notepad and the program, with these [Main] settings besides the test's defaults."""
        settings = {"Wizard": "2"}
        settings.update({k: str(v) for k, v in main.items()})
        harness.write_settings(self.h.settings_file, {"Main": settings})
        self.notepad = self.h.start_notepad()
        self.program = self.h.start_program()
        self.h.wait_settings(lambda s: "usecachingdb" in s.get("main", {}),
                             what="UseCachingDB in " + self.h.settings_file)
        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)

    # ---- copies ----

    def notepad_copy(self, text):
        """Types the text into notepad in place of what it holds and copies it."""
        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)
        self.h.key("ctrl+a")
        self.h.type_text(text)
        self.h.wait_notepad_text(text)
        self.h.key("ctrl+a", "ctrl+c")

    def x_copy(self, text):
        """Copies the text on the X side. xclip serves the selection in the foreground until
        another owner takes it; the cleanup ends it if it still runs. Wine brings an X-side copy
        over to the Windows clipboard when a Windows program next opens the clipboard: the
        probe's reads do that here."""
        xclip = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"],
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, start_new_session=True)
        self.addCleanup(self._end_xclip, xclip)
        xclip.stdin.write(text.encode("utf-8"))
        xclip.stdin.close()
        wait_until(lambda: self.h.clip_get() == text, 15, "the X side's copy on the clipboard")

    def x_copy_recorded(self, text, expected, attempts=5):
        """x_copy, repeated until the history shows expected (a repeated text adds no second
        entry). The capture opens the clipboard once and leaves the change out when another
        program has it open, as the probe that brought the copy over may still have; and it
        skips a change within 100 ms of the previous notification, which may have been one
        the history left out (an excepted program's copy, the program's own restore)."""
        for attempt in range(attempts):
            self.x_copy(text)
            try:
                self.wait_history(expected, timeout=3)
                return
            except AssertionError:
                if attempt == attempts - 1:
                    raise
                harness.log("the history has not recorded %r: copying it again" % text)

    @staticmethod
    def _end_xclip(xclip):
        if xclip.poll() is None:
            xclip.terminate()
            with contextlib.suppress(subprocess.TimeoutExpired):
                xclip.wait(timeout=5)
            if xclip.poll() is None:
                xclip.kill()
                xclip.wait(timeout=5)

    # ---- the history folder ----

    def history(self):
        """The labels of the history folder's entries, oldest first; None without a folder."""
        rc, out = self.h.probe_run("tree-items", PROGRAM_TITLE)
        if rc != 0:
            return None
        entries = None
        for line in out.splitlines():
            depth, _, text = line.rstrip("\r").partition("\t")
            if entries is None:
                if depth == "0" and text == HISTORY_FOLDER:
                    entries = []
            elif depth == "1":
                entries.append(text)
            elif depth == "0":
                break
        return entries

    def wait_history(self, expected, timeout=15):
        last = [None]

        def matches():
            last[0] = self.history()
            return last[0] == expected

        try:
            wait_until(matches, timeout, "the history", interval=0.2)
        except AssertionError:
            raise AssertionError("the history is %r, expected %r" % (last[0], expected))

    # ---- pastes through the dialog ----

    def call_up_collapsed(self):
        """Shows the dialog from notepad, then collapses its tree (the main hot key again, with
        OpenConfDialogFromSelDlg=0), which selects the first top-level item."""
        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)
        self.h.key("ctrl+a")
        self.h.key("ctrl+u")
        wait_until(lambda: (self.h.find_window(PROGRAM_TITLE).visible and
                            self.h.foreground().title == PROGRAM_TITLE), 10,
                   "the dialog to be visible and in front")
        self.h.key("ctrl+u")

    def assert_pasted(self, expected):
        self.h.wait_notepad_text(expected)
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")

    # ---- tests ----

    def test_copies_enter_in_order_and_the_oldest_falls_out(self):
        self.start(CHItemCount=2)
        self.wait_history([])
        self.notepad_copy("first, from notepad")
        self.wait_history(["first, from notepad"])
        self.x_copy_recorded("second, from the X side",
                             ["first, from notepad", "second, from the X side"])
        self.notepad_copy("third, from notepad")
        self.wait_history(["second, from the X side", "third, from notepad"])

    def test_the_programs_own_pastes_are_not_recorded(self):
        self.start(ClipHistoryOnTop=1, OpenConfDialogFromSelDlg=0)
        self.notepad_copy("alpha")
        self.wait_history(["alpha"])
        self.x_copy_recorded("beta", ["alpha", "beta"])

        # The history folder is first: open it, and Ctrl+1 pastes its first (oldest) entry.
        self.call_up_collapsed()
        self.h.key("Return", "ctrl+1")
        self.assert_pasted("alpha")

        # A string of the tree: Letters (the second item after the folder), its second string.
        self.call_up_collapsed()
        self.h.key("Down", "Down", "Return", "Down", "Down", "Return")
        self.assert_pasted(THANK_YOU)
        wait_until(lambda: self.h.clip_get() == "beta", 10, "the user's clipboard back")

        # A copy after the pastes shows that the history has seen every change since.
        self.x_copy_recorded("gamma", ["alpha", "beta", "gamma"])

    def test_a_program_listed_in_except_app_is_not_recorded(self):
        self.start(ExceptApp=";notepad.exe;")
        self.notepad_copy("secret, from notepad")
        wait_until(lambda: self.h.clip_get() == "secret, from notepad", 10, "notepad's copy")
        self.x_copy_recorded("public, from the X side", ["public, from the X side"])

    def test_the_owner_of_x_side_copies_is_named_too(self):
        # Wine's 64-bit explorer.exe owns what comes from the X side.
        self.start(ExceptApp=";explorer.exe;")
        self.x_copy("kept out, from the X side")
        self.notepad_copy("recorded, from notepad")
        self.wait_history(["recorded, from notepad"])


if __name__ == "__main__":
    harness.main()

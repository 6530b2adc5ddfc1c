"""The clipboard history: copies made in notepad and on the X side become entries of the history
folder, in order and up to the configured count; programs listed in ExceptApp and the
program's own pastes are kept out; an entry goes back to the clipboard with the formats it
kept."""

import contextlib
import re
import subprocess

import harness
from dialog_case import THANK_YOU
from harness import E2ETestCase, PROGRAM_TITLE, wait_until

HISTORY_FOLDER = "Clipboard history"
# Typed into wordpad with its middle word bold: a paste of the text alone would give the whole
# line one format.
RICH_PARTS = ("Plain and ", "bold", " words")
RICH_TEXT = "".join(RICH_PARTS)
BOLD_MIDDLE = re.compile(rb"Plain and \\b bold\\b0 +words")

# The formats a history entry keeps: the standard ones by id (CF_LOCALE, CF_DIF, CF_DIBV5,
# CF_SYLK, CF_DSPTEXT, which has no name, CF_TEXT, CF_UNICODETEXT), the registered ones by name.
# Every other format of a copy is left out.
KEPT_STANDARD_FORMATS = {16, 5, 17, 4, 0x81, 1, 13}
KEPT_REGISTERED_FORMATS = {"Rich Text Format", "HTML Format", "Star Embed Source (XML)",
                           "Star Object Descriptor (XML)", "XML Spreadsheet", "CSV", "Biff8",
                           "Biff12"}
VIEWER_IGNORE_FORMAT = "Clipboard Viewer Ignore"
CF_OEMTEXT = 7


def is_kept_format(clip_format):
    format_id, name = clip_format
    return format_id in KEPT_STANDARD_FORMATS if format_id < 0xC000 else \
        name in KEPT_REGISTERED_FORMATS


def x_clipboard(target):
    """The X side's CLIPBOARD selection in this target (text/rtf, ...), as bytes; None when the
    owner does not offer it. Wine serves it from the Windows clipboard."""
    with contextlib.suppress(subprocess.TimeoutExpired):
        result = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"],
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=15)
        if result.returncode == 0 and result.stdout:
            return result.stdout
    return None


class HistoryTest(E2ETestCase):
    def start(self, wordpad=False, **main):
        """Notepad (or wordpad) and the program, with these [Main] settings besides the test's
        defaults. The dialog is called up over self.target, the one of the two."""
        settings = {"Wizard": "2"}
        settings.update({k: str(v) for k, v in main.items()})
        harness.write_settings(self.h.settings_file, {"Main": settings})
        if wordpad:
            self.target = self.h.start_wordpad()
        else:
            self.target = self.notepad = self.h.start_notepad()
        self.program = self.h.start_program()
        self.h.wait_settings(lambda s: "usecachingdb" in s.get("main", {}),
                             what="UseCachingDB in " + self.h.settings_file)
        self.focus_target()

    def focus_target(self):
        self.h.focus_x_window(self.target.xid, self.target.window.hwnd)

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

    def wordpad_copy(self):
        """Types RICH_TEXT into the wordpad target, its middle word bold, and copies it; returns
        the RTF of the copy."""
        self.h.type_text(RICH_PARTS[0])
        self.h.key("ctrl+b")
        self.h.type_text(RICH_PARTS[1])
        self.h.key("ctrl+b")
        self.h.type_text(RICH_PARTS[2])
        self.h.key("ctrl+a", "ctrl+c")
        wait_until(lambda: self.h.clip_get() == RICH_TEXT, 10, "wordpad's copy")
        rtf = wait_until(lambda: x_clipboard("text/rtf"), 15, "wordpad's RTF on the X side")
        self.assertRegex(rtf, BOLD_MIDDLE)
        return rtf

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
        harness.wait_for_value(self.history, expected, timeout, "the history", interval=0.2)

    # ---- pastes through the dialog ----

    def call_up_collapsed(self):
        """Shows the dialog from the target (whose whole text a paste replaces), then
        collapses its tree (the main hot key again, with OpenConfDialogFromSelDlg=0), which
        selects the first top-level item."""
        self.focus_target()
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

    def test_an_entry_copies_back_with_the_formats_it_kept(self):
        self.start(wordpad=True, ClipHistoryOnTop=1, OpenConfDialogFromSelDlg=0)
        rtf = self.wordpad_copy()
        copied = self.h.clip_formats()
        kept = [f for f in copied if is_kept_format(f)]
        self.assertEqual({name for _, name in kept},
                         {"CF_UNICODETEXT", "Rich Text Format", "CF_LOCALE", "CF_TEXT"}, copied)
        self.wait_history([RICH_TEXT])
        self.h.clip_set("another copy")
        self.wait_history([RICH_TEXT, "another copy"])

        # Alt+C selects the oldest entry, Ctrl+C copies it.
        self.call_up_collapsed()
        self.h.key("alt+c", "ctrl+c")
        wait_until(lambda: self.h.clip_get() == RICH_TEXT, 10, "the entry on the clipboard")
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")
        back = self.h.clip_formats()

        # The kept formats in their order, then the mark that keeps the program's own write
        # out of the history; and the OEM text that Windows makes of the text.
        self.assertEqual([f for f in back if is_kept_format(f)], kept)
        self.assertEqual({name for f, name in back if not is_kept_format((f, name))},
                         {VIEWER_IGNORE_FORMAT, "CF_OEMTEXT"}, back)
        # Wordpad's OLE formats ("DataObject", "Ole Private Data", ...) are not among the
        # formats a history entry keeps, so they do not come back.
        left_out = [f for f in copied if not is_kept_format(f) and f[0] != CF_OEMTEXT]
        self.assertTrue(left_out, copied)
        self.assertEqual([f for f in left_out if f in back], [])
        wait_until(lambda: x_clipboard("text/rtf") == rtf, 15, "the same RTF on the X side")
        self.assertEqual(self.history(), [RICH_TEXT, "another copy"])

    def test_an_entry_pastes_back_as_rich_text(self):
        self.start(wordpad=True, ClipHistoryOnTop=1, OpenConfDialogFromSelDlg=0)
        self.wordpad_copy()
        self.wait_history([RICH_TEXT])
        self.h.key("ctrl+a", "Delete")
        self.h.clip_set("the user's clipboard")
        self.wait_history([RICH_TEXT, "the user's clipboard"])

        # The history folder is first: open it, and Ctrl+1 pastes its first (oldest) entry.
        self.call_up_collapsed()
        self.h.key("Return", "ctrl+1")
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")
        # The user's clipboard, put back after the paste, carries the program's mark now.
        wait_until(lambda: (self.h.clip_get() == "the user's clipboard" and
                            VIEWER_IGNORE_FORMAT in [n for _, n in self.h.clip_formats()]), 10,
                   "the user's clipboard back")

        # What wordpad holds now, copied out: the words with the middle one still bold.
        self.focus_target()
        self.h.key("ctrl+a", "ctrl+c")
        wait_until(lambda: (self.h.clip_get() or "").rstrip("\r\n") == RICH_TEXT, 10,
                   "wordpad's text copied")
        self.assertRegex(wait_until(lambda: x_clipboard("text/rtf"), 15, "wordpad's RTF"),
                         BOLD_MIDDLE)


if __name__ == "__main__":
    harness.main()

"""The first-run wizard: shown by the first start, walked with the keyboard, the settings it
writes, the ways it ends, the restart after a change of language, and the practice field into
which the selection dialog pastes. VB_WIZARD_SCREENSHOTS=1 keeps a screenshot of every page."""

import os
import shutil
import tempfile
import time

import harness
from harness import PROGRAM_TITLE, E2ETestCase, wait_until

WIZARD_TITLE = "Configuration Wizard for Verbantine "
CLOSE_QUESTION = "Do you want to close this Wizard?"
# A control that only the page at that position has, and its text in English.
PAGE_MARKS = [
    (1047, "Welcome to the wizard for configuring and getting acquainted with Verbantine!"),
    (1049, "First, select a language for the program interface:"),
    (1088, "This is the dialog box for selecting the string to be inserted."),
    (1052, "Additional options affecting the behavior of the String Selection dialog box."),
    (1055, "Managing the String Selection dialog box."),
    (1061, "Tutorial #1"),
    (1070, "Clipboard History"),
    (1081, "Good Luck!"),
]
PRACTICE_FIELD = 1137
THANK_YOU = "Thank you for your message. I will answer it as soon as I can."


class WizardTest(E2ETestCase):
    def start_wizard(self, exe=None):
        """A first start: the program and its wizard, in front with the keyboard focus."""
        self.program = self.h.start_program(wizard=True, exe=exe)
        window = self.h.wait_window(WIZARD_TITLE)
        wait_until(lambda: self.h.find_window(WIZARD_TITLE).visible, 10, "the wizard shown")
        self.wait_page(1)
        self.focus_wizard()
        return window

    def focus_wizard(self):
        xids = wait_until(lambda: self.h.x_windows(WIZARD_TITLE), 10, "the wizard's X window")
        self.h.focus_x_window(xids[0], self.h.find_window(WIZARD_TITLE).hwnd)

    def click_close_box(self):
        """Clicks the close box at the right end of the wizard's title bar (Alt+F4 is the
        window manager's key on the test display)."""
        xid = wait_until(lambda: self.h.x_windows(WIZARD_TITLE), 10, "the wizard's X window")[0]
        values = dict(line.partition("=")[::2] for line in
                      self.h.xdotool("getwindowgeometry", "--shell", xid).split())
        x, y, width = (int(values[k]) for k in ("X", "Y", "WIDTH"))
        self.h.click(x + width - 13, y + 11)

    def page(self):
        """The position (1 to 8) of the page shown, or None."""
        for number, (control_id, _) in enumerate(PAGE_MARKS, 1):
            if self.h.control_text(WIZARD_TITLE, control_id) is not None:
                return number
        return None

    def wait_page(self, number):
        control_id, text = PAGE_MARKS[number - 1]
        wait_until(lambda: self.h.control_text(WIZARD_TITLE, control_id) == text, 15,
                   "page %d of the wizard (it shows %s)" % (number, self.page()))
        if os.environ.get("VB_WIZARD_SCREENSHOTS"):
            time.sleep(3)  # without a browser the picture comes after the HTML window's tries
            self.h.screenshot("-page%d.png" % number)

    def next_page(self, number, key="Return"):
        self.h.key(key)
        self.wait_page(number)

    def wait_wizard_gone(self):
        self.h.wait_gone(WIZARD_TITLE)

    def settings(self):
        return harness.read_settings(self.h.settings_file).get("main", {})

    # ---- tests ----

    def test_first_start_walks_the_pages_with_the_keyboard_and_finish_writes_the_choices(self):
        self.start_wizard()
        self.next_page(2)  # Enter presses Next, the default button
        self.next_page(3)
        # The main hot key's field has the focus; Tab moves to the quick-paste field.
        self.h.key("ctrl+shift+k", "Tab", "ctrl+alt+j")
        self.next_page(4)
        main = self.settings()
        self.assertEqual((main.get("hotkeyvk"), main.get("hotkey")), ("6", str(ord("K"))))
        self.assertEqual((main.get("qlhotkeyvk"), main.get("qlhotkey")), ("3", str(ord("J"))))
        # The first placement has the focus: Down picks "near the caret"; the tooltip (on by
        # default) goes off, remembering the last string (off) goes on.
        self.h.key("Down", "Tab", "space", "Tab", "space")
        self.next_page(5)
        self.next_page(6)
        # The practice field takes Enter itself.
        self.next_page(7, key="alt+n")
        # The history (on by default) goes off, its folder (at the bottom) goes on top.
        self.h.key("space", "Tab", "space")
        self.next_page(8)
        self.assertEqual(self.h.find_window(WIZARD_TITLE).hwnd,
                         self.h.foreground().hwnd)
        self.h.key("Return")  # Finish
        self.wait_wizard_gone()

        main = self.h.wait_settings(lambda s: s.get("main", {}).get("wizard") == "2",
                                    what="Wizard=2")["main"]
        self.assertEqual({k: main.get(k) for k in ("seldlgplace", "showtooltip",
                                                    "rememberlastitem", "needcliphistory",
                                                    "cliphistoryontop")},
                         {"seldlgplace": "1", "showtooltip": "0", "rememberlastitem": "1",
                          "needcliphistory": "0", "cliphistoryontop": "1"})
        # The hand-over to the selection dialog: it is there, hidden, and answers; the hot key
        # chosen on page 3 is its own now.
        window = self.h.find_window(PROGRAM_TITLE)
        self.assertFalse(window.visible)
        self.assertTrue(self.program.running)
        rc, out = self.h.probe_run("try-hotkey", 6, ord("K"))  # MOD_CONTROL | MOD_SHIFT
        self.assertEqual(out.strip(), "taken", "Ctrl+Shift+K is not held by the program")
        self.assertEqual(self.h.quit_program(self.program), 0)

        # The next start shows no wizard.
        self.program = self.h.start_program()
        self.h.wait_settings(lambda s: "lastbackupdate" in s.get("stat", {}),
                             what="the start-up to end")
        self.assertIsNotNone(self.h.send(PROGRAM_TITLE, harness.WM_NULL))
        self.assertIsNone(self.h.find_window(WIZARD_TITLE))

    def test_close_box_ends_without_the_question(self):
        self.start_wizard()
        self.next_page(2)
        self.click_close_box()
        self.wait_wizard_gone()
        self.assertEqual(self.h.message_boxes("verbantine"), [])
        self.h.wait_settings(lambda s: s.get("main", {}).get("wizard") == "2", what="Wizard=2")
        self.assertTrue(self.program.running)

    def test_no_to_the_cancel_question_keeps_the_wizard_on_its_page(self):
        self.start_wizard()
        self.next_page(2)
        self.next_page(3)
        self.h.key("Escape")
        box = self.h.wait_message_box(title="verbantine")
        self.assertEqual(box.text, CLOSE_QUESTION)
        self.assertEqual(set(box.buttons), {harness.IDYES, harness.IDNO})
        # Answered with the keyboard, as a user would: the box has the focus, and its end gives
        # the wizard the activation back.
        wait_until(lambda: self.h.foreground().title == "verbantine", 10, "the question in front")
        self.h.key("n")
        wait_until(lambda: not self.h.message_boxes("verbantine"), 10, "the question to go")
        self.assertEqual(self.page(), 3)
        self.assertNotEqual(self.settings().get("wizard"), "2")

        # The Cancel button, clicked this time.
        left, top, right, bottom = self.h.child_rect(WIZARD_TITLE, harness.IDCANCEL)
        self.h.click((left + right) // 2, (top + bottom) // 2)
        self.h.wait_message_box(title="verbantine")
        wait_until(lambda: self.h.foreground().title == "verbantine", 10, "the question in front")
        self.h.key("y")
        self.wait_wizard_gone()
        self.h.wait_settings(lambda s: s.get("main", {}).get("wizard") == "2", what="Wizard=2")

    def test_the_end_of_the_program_asks_about_the_open_wizard(self):
        for answer, wizard_setting in ((harness.IDNO, None), (harness.IDYES, "2")):
            with self.subTest(answer="Yes" if answer == harness.IDYES else "No"):
                self.h.reset_program_state()
                self.start_wizard()
                self.h.post(PROGRAM_TITLE, harness.WM_QUIT_PROGRAM)
                box = self.h.wait_message_box(title="verbantine")
                self.assertEqual(box.text, CLOSE_QUESTION)
                self.h.answer_message_box(answer, title="verbantine")
                # The program ends either way; only Yes records that the wizard has run.
                self.assertEqual(self.program.wait(20), 0)
                self.assertEqual(self.settings().get("wizard"), wizard_setting)
                self.assertEqual(self.h.windows(PROGRAM_TITLE), [])

    def test_a_language_change_starts_the_program_again(self):
        # A program folder of its own, with two language files.
        folder = tempfile.mkdtemp(prefix="vb-wizard-")
        self.addCleanup(shutil.rmtree, folder, True)
        build = os.path.dirname(self.h.exe)
        for name in ("verbantine.exe", "DemoDB.db", "Verbantine.chm"):
            shutil.copy(os.path.join(build, name), folder)
        os.mkdir(os.path.join(folder, "Language"))
        for name, title in (("English", "Select the language:"),
                            ("Deutsch", "W\u00e4hlen Sie die Sprache:")):
            with open(os.path.join(folder, "Language", name + ".lng"), "wb") as f:
                f.write(b"\xff\xfe" + ("[Wizard]\r\n03=%s\r\n" % title).encode("utf-16-le"))
        exe = os.path.join(folder, "verbantine.exe")

        first = self.start_wizard(exe=exe)
        self.h.key("Return")
        wait_until(lambda: self.h.control_text(WIZARD_TITLE, 1049) == "Select the language:",
                   15, "page 2 in English")
        # The list: Deutsch, English (selected). Up picks Deutsch, which shows at once.
        self.h.key("Up")
        wait_until(lambda: self.h.control_text(WIZARD_TITLE, 1049) ==
                   "W\u00e4hlen Sie die Sprache:", 10, "page 2 in German")
        self.assertEqual(self.settings().get("lang"), "Deutsch.lng")
        self.click_close_box()

        # The old instance ends, a new one runs with its window.
        self.assertIsNotNone(self.program.wait(20), "the first instance still runs")
        window = self.h.wait_window(PROGRAM_TITLE, timeout=20)
        self.assertNotEqual(window.pid, first.pid)
        self.assertIsNotNone(self.h.send(PROGRAM_TITLE, harness.WM_NULL))
        self.assertEqual(len(self.h.windows(PROGRAM_TITLE)), 1)
        self.assertIsNone(self.h.find_window(WIZARD_TITLE))
        self.assertEqual(self.settings().get("wizard"), "2")
        self.h.post(PROGRAM_TITLE, harness.WM_QUIT_PROGRAM)
        self.h.wait_gone(PROGRAM_TITLE, 20)

    def test_ctrl_u_on_the_practice_page_pastes_into_its_field(self):
        self.start_wizard()
        for number in range(2, 7):
            self.next_page(number)
        self.assertEqual(self.h.control_text(WIZARD_TITLE, PRACTICE_FIELD), "")
        self.h.key("ctrl+u")
        wait_until(lambda: self.h.find_window(PROGRAM_TITLE).visible, 10,
                   "the selection dialog shown")
        # Letters (second folder) open, then its second string.
        self.h.key("Down", "Return", "Down", "Down", "Return")
        wait_until(lambda: self.h.control_text(WIZARD_TITLE, PRACTICE_FIELD) == THANK_YOU, 15,
                   "the string in the practice field (it holds %r)" %
                   self.h.control_text(WIZARD_TITLE, PRACTICE_FIELD))
        self.assertFalse(self.h.find_window(PROGRAM_TITLE).visible)
        self.assertEqual(self.page(), 6)


if __name__ == "__main__":
    harness.main()

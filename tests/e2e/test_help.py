"""F1 in the String Selection dialog box: the help file is opened with hh.exe, and the dialog,
which stays on top of every other window while shown, goes out of the way of the help window."""

import os
import signal

import harness
from dialog_case import DialogTestCase
from harness import PROGRAM_TITLE, wait_until


class HelpTest(DialogTestCase):
    def end_help(self):
        for pid in self.h.wine_processes("hh.exe"):
            os.kill(pid, signal.SIGKILL)

    def test_f1_opens_help_and_hides_the_dialog(self):
        self.addCleanup(self.end_help)
        self.call_up_dialog()
        self.h.key("F1")
        wait_until(lambda: self.h.wine_processes("hh.exe", "Verbantine.chm"), 10,
                   "hh.exe with the help file")
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10,
                   "the dialog to hide")
        self.assertEqual(self.h.notepad_text(), "", "F1 reaches no window")


if __name__ == "__main__":
    harness.main()

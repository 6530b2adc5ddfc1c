"""F1 in the String Selection dialog box: the help viewer opens the help file of the program
folder, and the dialog, which stays on top of other windows, hides so the viewer shows."""

import glob
import os

import harness
from dialog_case import call_up_dialog
from harness import E2ETestCase, PROGRAM_TITLE, wait_until

HELP_TITLE = "Verbantine Help"  # the help file's own title


def help_viewer_lines():
    """The command lines (lists of arguments) of the help viewers running in this test's Wine
    prefix. (Wine starts them outside the program's process group.)"""
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine")).encode()
    lines = []
    for cmdline_path in glob.glob("/proc/[0-9]*/cmdline"):
        folder = os.path.dirname(cmdline_path)
        try:
            with open(cmdline_path, "rb") as f:
                args = [a for a in f.read().split(b"\0") if a]
            with open(os.path.join(folder, "environ"), "rb") as f:
                environment = f.read().split(b"\0")
        except OSError:
            continue
        if (args and os.path.basename(args[0].replace(b"\\", b"/")).lower() == b"hh.exe" and
                b"WINEPREFIX=" + prefix in environment):
            lines.append([a.decode("utf-8", "replace") for a in args])
    return lines


class HelpKeyTest(E2ETestCase):
    def test_f1_opens_the_help_file_and_hides_the_dialog(self):
        self.h.start_notepad()
        program = self.h.start_program()
        call_up_dialog(self.h)

        self.addCleanup(lambda: self.h.windows(HELP_TITLE) and self.h.terminate(HELP_TITLE))
        self.h.key("F1")
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10,
                   "the dialog to hide")
        viewers = wait_until(lambda: help_viewer_lines(), 15, "hh.exe to run")
        help_file = os.path.join(os.path.dirname(self.h.exe), "Verbantine.chm")
        self.assertEqual(len(viewers), 1, viewers)
        self.assertEqual(len(viewers[0]), 2, viewers[0])
        self.assertEqual(os.path.normcase(self.h.to_unix(viewers[0][1])),
                         os.path.normcase(help_file))
        # The viewer reads the file: its window carries the file's title.
        wait_until(lambda: any(w.visible for w in self.h.windows(HELP_TITLE)), 15,
                   "the help viewer's window")
        self.assertTrue(program.running)


if __name__ == "__main__":
    harness.main()

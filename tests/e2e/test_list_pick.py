"""A string with %List()% asks for its line in the pick dialog while it is pasted: the line
taken by a label key goes into notepad; Escape in the pick dialog pastes nothing and gives the
user's clipboard back. F8 shows the same string in the template viewer as it would be pasted."""

import os
import shutil
import subprocess

import harness
from dialog_case import USER_TEXT, DialogTestCase
from harness import PROGRAM_TITLE, wait_until

PICK_TITLE = "Verbantine: %List(...)% "
VIEWER_TITLE = "Template Viewer: Letter with a choice"


class ListPickTest(DialogTestCase):
    def prepare_program_files(self):
        # The demo database with "Dear %List(Sir<CR LF>Madam)%," first at the top level, so
        # that the dialog opens with it selected.
        os.makedirs(self.h.program_roaming_dir, exist_ok=True)
        shutil.copyfile(self.h.demo_db, self.h.common_db)
        sql = """INSERT INTO common VALUES(101, 0, 0, 2, 'Letter with a choice',
                     'Dear %List(Sir' || char(13, 10) || 'Madam)%,', 0, 0, 0, 0, '', '');"""
        subprocess.run(["sqlite3", "-batch", self.h.common_db], input=sql, text=True,
                       capture_output=True, timeout=30, check=True)

    def in_front(self, title):
        window = self.h.find_window(title)
        return window and window.visible and self.h.foreground().title == title

    def pick_dialog_in_front(self, keys=("Return",)):
        self.call_up_dialog()
        self.h.key(*keys)
        wait_until(lambda: self.in_front(PICK_TITLE), 10, "the pick dialog in front")

    def test_label_key_in_the_pick_dialog_pastes_the_chosen_line(self):
        self.pick_dialog_in_front()
        self.h.screenshot("-pick-dialog.png")
        self.h.key("ctrl+2")
        self.assert_pasted("Dear Madam,")
        self.assertFalse(self.h.find_window(PICK_TITLE))

    def test_escape_in_the_pick_dialog_pastes_nothing(self):
        self.pick_dialog_in_front()
        self.h.key("Escape")
        wait_until(lambda: not self.h.find_window(PICK_TITLE), 10, "the pick dialog to go")
        self.wait_hidden_and_notepad_in_front()
        wait_until(lambda: self.h.clip_get() == USER_TEXT, 10, "the user's clipboard back")
        self.assertEqual(self.h.notepad_text(), "")

    def test_f8_shows_the_string_with_the_pick_in_the_template_viewer(self):
        # F8 on the selected string asks for the pick, then shows the result.
        self.pick_dialog_in_front(("F8",))
        self.h.key("ctrl+2")
        wait_until(lambda: self.in_front(VIEWER_TITLE), 10, "the template viewer in front")
        wait_until(lambda: self.h.child_text(VIEWER_TITLE, "RichEdit20W") == "Dear Madam,", 10,
                   "the viewer's text")
        self.h.screenshot("-template-viewer.png")
        self.h.key("Escape")
        wait_until(lambda: not self.h.find_window(VIEWER_TITLE), 10, "the viewer to close")
        self.wait_hidden_and_notepad_in_front()
        self.assertEqual(self.h.notepad_text(), "")


if __name__ == "__main__":
    harness.main()

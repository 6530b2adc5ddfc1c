"""A string with %List()% asks for its line in the pick dialog while it is pasted: the line
taken by a label key goes into notepad; Escape in the pick dialog pastes nothing and gives the
user's clipboard back."""

import os
import shutil
import subprocess

import harness
from dialog_case import USER_TEXT, DialogTestCase
from harness import PROGRAM_TITLE, wait_until

PICK_TITLE = "Verbantine: %List(...)% "


class ListPickTest(DialogTestCase):
    def prepare_program_files(self):
        # The demo database with "Dear %List(Sir<CR LF>Madam)%," as the fourth string of its
        # folder Macros (id 9, third at the top level).
        os.makedirs(self.h.program_roaming_dir, exist_ok=True)
        shutil.copyfile(self.h.demo_db, self.h.common_db)
        sql = """INSERT INTO common VALUES(101, 9, 4, 2, 'Letter with a choice',
                     'Dear %List(Sir' || char(13, 10) || 'Madam)%,', 0, 0, 0, 0, '', '');"""
        subprocess.run(["sqlite3", "-batch", self.h.common_db], input=sql, text=True,
                       capture_output=True, timeout=30, check=True)

    def pick_dialog_in_front(self):
        self.call_up_dialog()
        self.h.key("3", "ctrl+3", "ctrl+4")
        def in_front():
            window = self.h.find_window(PICK_TITLE)
            return window and window.visible and self.h.foreground().title == PICK_TITLE

        wait_until(in_front, 10, "the pick dialog in front")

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


if __name__ == "__main__":
    harness.main()

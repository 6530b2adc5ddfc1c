"""The configuration window with caching on: an edit reaches the database file only on Save,
a view switch or the window's close, and is there after a restart. A dictionary entry edited
in the dictionary view is what %Dictionary(key)% then pastes. A string added and left in the
window, then the program killed: the next start says so and saves or discards it as asked."""

import os
import subprocess
import time

import harness
from dialog_case import DialogTestCase, USER_TEXT, WM_TRAYICON_NOTIFY
from harness import WM_CLOSE, WM_COMMAND, wait_until

WM_LBUTTONDBLCLK = 0x0203
CONF_TITLE = "Verbantine - Common database"
DICT_TITLE = "Verbantine - Common Dictionary"
ID_SAVE_DATABASE = 32775
ID_VIEW_COMMON_DICT = 32872
ID_ADD_ITEM = 32790
NEW_ITEM_TITLE = "New Item"
IDYES = 6
IDNO = 7
SURVIVOR = "Crash survivor"


def cli_rows(db, sql):
    out = subprocess.run(["sqlite3", "-cmd", ".timeout 5000", db, sql], capture_output=True,
                         text=True, check=True, timeout=30).stdout
    return out.splitlines()


class ConfigWindowCachingTest(DialogTestCase):
    def setUp(self):
        # Caching on from the first start.
        harness.E2ETestCase.setUp(self)
        harness.write_settings(self.h.settings_file, {"Main": {
            "Wizard": "2", "UseCachingDB": "1", "OpenConfDialogFromSelDlg": "0"}})
        self.notepad = self.h.start_notepad()
        self.program = self.h.start_program()
        self.h.wait_settings(lambda s: "usecachingdb" in s.get("main", {}),
                             what="UseCachingDB in " + self.h.settings_file)
        self.h.clip_set(USER_TEXT)

    def open_window(self, title=CONF_TITLE):
        self.h.post(harness.PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_LBUTTONDBLCLK)
        window = wait_until(lambda: (lambda w: w if w and w.visible else None)(
            self.h.find_window(title)), 15, "the configuration window")
        xid = wait_until(lambda: self.h.x_windows(title), 10, "its X window")[0]
        self.h.focus_x_window(xid, window.hwnd)
        return window, xid

    def edit_selected(self, text):
        # From the tree to the editor, whose whole text is replaced.
        self.h.key("shift+Tab", "ctrl+a")
        self.h.type_text(text)
        time.sleep(0.3)

    def test_edit_reaches_the_file_only_when_saved(self):
        db = self.h.common_db
        window, xid = self.open_window()
        self.h.key("Right", "Down")
        wait_until(lambda: self.h.find_window(CONF_TITLE), 5, "the window")
        self.edit_selected("Cached edit")
        # Leaving the string writes it to the working copy only.
        self.h.key("shift+Tab", "Down")
        time.sleep(1.0)
        self.assertNotEqual(cli_rows(db, "select data from common where id=2"), ["Cached edit"])
        self.h.post(CONF_TITLE, WM_COMMAND, ID_SAVE_DATABASE)
        wait_until(lambda: cli_rows(db, "select data from common where id=2") == ["Cached edit"],
                   10, "the saved edit in the database file")

        # A second edit reaches the file when the window closes. The save reopened the view:
        # a click on the tree's empty space, then the same string again.
        self.h.focus_x_window(xid, window.hwnd)
        values = dict(line.partition("=")[::2] for line in
                      self.h.xdotool("getwindowgeometry", "--shell", xid).split())
        x, y, height = (int(values[k]) for k in ("X", "Y", "HEIGHT"))
        self.h.click(x + 50, y + height // 2 + 120)
        time.sleep(0.3)
        self.h.key("Home", "Right", "Down")
        self.edit_selected("Closed edit")
        self.h.post(CONF_TITLE, WM_CLOSE)
        self.h.wait_gone(CONF_TITLE)
        wait_until(lambda: cli_rows(db, "select data from common where id=2") == ["Closed edit"],
                   10, "the edit copied back at the close")

        # After a restart it is still there.
        self.h.quit_program(self.program)
        self.program = self.h.start_program()
        self.h.wait_settings(lambda s: "usecachingdb" in s.get("main", {}),
                             what="the restart")
        self.assertEqual(cli_rows(db, "select data from common where id=2"), ["Closed edit"])

    def test_dictionary_entry_edited_is_pasted(self):
        db = self.h.common_db
        # A string that is only the dictionary macro.
        cli_rows(db, "update common set data='%Dictionary(My name)%' where name='Signature'")
        self.open_window()
        self.h.post(CONF_TITLE, WM_COMMAND, ID_VIEW_COMMON_DICT)
        window = wait_until(lambda: self.h.find_window(DICT_TITLE), 10, "the dictionary view")
        xid = wait_until(lambda: self.h.x_windows(DICT_TITLE), 10, "its X window")[0]
        self.h.focus_x_window(xid, window.hwnd)
        # Sorted by name: "My e-mail", then "My name".
        self.h.key("End")
        self.edit_selected("Joan Sample")
        self.h.post(DICT_TITLE, WM_CLOSE)
        self.h.wait_gone(DICT_TITLE)
        wait_until(lambda: cli_rows(db, "select data from dictionary where name='My name'")
                   == ["Joan Sample"], 10, "the dictionary entry in the database file")

        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)
        self.call_up_dialog()
        self.h.key("ctrl+f")
        self.h.type_text("signature")
        # The found string sits in Letters: Ctrl+Enter opens it, Down selects the string.
        self.h.key("ctrl+Return", "Down")
        time.sleep(0.3)
        self.h.key("Return")
        self.assert_pasted("Joan Sample")

    def add_string_then_kill(self):
        """Adds a string in the window and leaves it, so that it is in the working copy only;
        then kills the program. Returns the working copy's path."""
        work = os.path.join(self.h.cache_dir, "Common.db")
        window, xid = self.open_window()
        self.h.post(CONF_TITLE, WM_COMMAND, ID_ADD_ITEM)
        add = wait_until(lambda: (lambda w: w if w and w.visible else None)(
            self.h.find_window(NEW_ITEM_TITLE)), 10, "the add-item window")
        add_xid = wait_until(lambda: self.h.x_windows(NEW_ITEM_TITLE), 10, "its X window")[0]
        self.h.focus_x_window(add_xid, add.hwnd)
        self.h.key("ctrl+a")
        self.h.type_text(SURVIVOR)
        self.h.key("Return")
        self.h.wait_gone(NEW_ITEM_TITLE)
        # The new string holds the clipboard's text; leaving it for another item saves it.
        self.h.focus_x_window(xid, window.hwnd)
        self.h.key("Home", "End")
        wait_until(lambda: cli_rows(work, "select data from common where name='%s'" % SURVIVOR)
                   == [USER_TEXT], 10, "the new string in the working copy")
        self.assertEqual(cli_rows(self.h.common_db,
                                  "select count(*) from common where name='%s'" % SURVIVOR), ["0"])
        self.program.kill_group()
        self.assertFalse(self.program.running)
        return work

    def restart_and_answer(self, button):
        """Starts the program again and answers its question about the unsaved changes."""
        self.program = self.h.start_program()
        box = self.h.wait_message_box(timeout=15)
        text = " ".join(box.texts)
        self.assertIn("did not reach the database", text)
        self.assertIn(self.h.to_windows(self.h.common_db).lower(), text.lower())
        self.assertEqual(sorted(box.buttons), [IDYES, IDNO])
        self.h.screenshot("-unsaved-question.png")
        self.h.answer_message_box(button)
        wait_until(lambda: not self.h.message_boxes(), 10, "the question to close")

    def test_string_left_at_a_kill_is_saved_at_the_next_start(self):
        work = self.add_string_then_kill()
        self.restart_and_answer(IDYES)
        wait_until(lambda: cli_rows(self.h.common_db, "select data from common where name='%s'"
                                    % SURVIVOR) == [USER_TEXT], 10, "the string in the database")
        self.assertEqual(cli_rows(work, "select data from common where name='%s'" % SURVIVOR),
                         [USER_TEXT])
        wait_until(lambda: not os.path.exists(work + ".unsaved"), 10, "the mark removed")
        # The configuration window shows it, in the first folder, where it was added.
        self.open_window()
        self.h.key("Home", "Right")
        wait_until(lambda: self.h.tree_item_rect(CONF_TITLE, SURVIVOR), 10,
                   "the string in the window's tree")
        self.h.screenshot("-string-kept.png")

    def test_string_left_at_a_kill_is_discarded_when_asked(self):
        work = self.add_string_then_kill()
        self.restart_and_answer(IDNO)
        # The working copy is refreshed from the database, which never had the string.
        wait_until(lambda: cli_rows(work, "select count(*) from common where name='%s'"
                                    % SURVIVOR) == ["0"], 10, "the refreshed working copy")
        self.assertEqual(cli_rows(self.h.common_db, "select count(*) from common where "
                                  "name='%s'" % SURVIVOR), ["0"])
        self.assertFalse(os.path.exists(work + ".unsaved"))
        # The program runs on: its dialog comes up.
        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)
        self.call_up_dialog()


if __name__ == "__main__":
    harness.main()

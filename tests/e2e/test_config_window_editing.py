"""The configuration window as a user edits in it: rename with F2, move with Ctrl+Down, delete
with Del and its question, export through the File menu; the rows are read with the sqlite3
command-line tool. Screenshots of the views, the editors, the menus and the toolbar."""

import os
import subprocess
import time

import harness
from dialog_case import DialogTestCase, WM_TRAYICON_NOTIFY
from harness import WM_CLOSE, WM_COMMAND, wait_until

WM_LBUTTONDBLCLK = 0x0203
IDOK = 1
IDYES = 6
TITLES = {
    32817: "Verbantine - Common database",
    32816: "Verbantine - Local database",
    32872: "Verbantine - Common Dictionary",
    32873: "Verbantine - Local Dictionary",
}
CONF_TITLE = TITLES[32817]


def settle():
    """Lets the window paint what the last keys did before a screenshot."""
    time.sleep(0.7)


def cli_rows(db, sql):
    """Rows as the sqlite3 command-line tool prints them, one string per row."""
    out = subprocess.run(["sqlite3", "-cmd", ".timeout 5000", db, sql], capture_output=True, text=True, check=True,
                         timeout=30).stdout
    return out.splitlines()


class ConfigWindowEditingTest(DialogTestCase):
    def refocus(self, xid, hwnd):
        """Gives the window the focus back after a menu. Wine can leave the desktop in front
        when a menu ends while the X focus stays on the window, and focusing that X window again
        then sends no focus event: the focus goes through notepad's window first."""
        try:
            self.h.focus_x_window(xid, hwnd, timeout=3)
        except AssertionError:
            self.h.focus_x_window(self.h.x_windows(harness.NOTEPAD_TITLE)[0])
            self.h.focus_x_window(xid, hwnd)

    def open_window(self):
        self.h.post(harness.PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_LBUTTONDBLCLK)
        window = wait_until(lambda: (lambda w: w if w and w.visible else None)(
            self.h.find_window(CONF_TITLE)), 15, "the configuration window")
        xid = wait_until(lambda: self.h.x_windows(CONF_TITLE), 10, "its X window")[0]
        self.h.focus_x_window(xid, window.hwnd)
        return window, xid

    def test_rename_move_delete_and_export(self):
        db = self.h.common_db
        window, xid = self.open_window()
        # The first folder is selected; its first string is below it.
        self.h.key("Right", "Down")
        settle()
        self.h.screenshot("-plain-editor.png")
        self.h.key("F2")
        rename = wait_until(lambda: (lambda w: w if w and w.visible else None)(
            self.h.find_window("Rename Item")), 10, "the rename window")
        rename_xid = wait_until(lambda: self.h.x_windows("Rename Item"), 10, "its X window")[0]
        self.h.focus_x_window(rename_xid, rename.hwnd)
        self.h.key("ctrl+a")
        self.h.type_text("Pasting")
        self.h.key("Return")
        self.h.wait_gone("Rename Item")
        self.assertEqual(cli_rows(db, "select name from common where id=2"), ["Pasting"])

        self.h.focus_x_window(xid, window.hwnd)
        self.h.key("ctrl+Down")
        wait_until(lambda: cli_rows(db, "select id from common where pid=1 order by pos")
                   == ["3", "2", "4"], 10, "the moved string's position")

        # A click on the tree's empty space below its items gives it the focus.
        values = dict(line.partition("=")[::2] for line in
                      self.h.xdotool("getwindowgeometry", "--shell", xid).split())
        x, y, height = (int(values[k]) for k in ("X", "Y", "HEIGHT"))
        self.h.click(x + 50, y + height // 2 + 120)
        settle()
        self.h.key("Delete")
        question = wait_until(lambda: [b for b in self.h.message_boxes() if IDYES in b.buttons],
                              10, "the delete question")[0]
        self.h.screenshot("-delete-question.png")
        self.assertIn("delete selected string", " ".join(question.texts))
        self.h.answer_message_box(IDYES)
        wait_until(lambda: cli_rows(db, "select count(*) from common where id=2") == ["0"], 10,
                   "the deleted row")
        # The folder's strings are numbered again after the delete.
        wait_until(lambda: cli_rows(db, "select id || ':' || pos from common where pid=1 "
                                        "order by pos") == ["3:1", "4:2"], 10, "the new positions")

        # The menus and the insert-macro popup, over the first string.
        self.h.key("Home", "Down")
        for keys, shot in ((("alt+f",), "-menu-file.png"),
                           (("alt+s",), "-menu-string.png"),
                           (("alt+s", "i"), "-menu-insert-macros.png"),
                           (("alt+s", "i", "Right"), "-menu-date-time.png"),
                           (("alt+h",), "-menu-help.png")):
            self.h.key(*keys)
            settle()
            self.h.screenshot(shot)
            self.h.key("Escape", "Escape", "Escape")
            self.refocus(xid, window.hwnd)

        # The RTF editor: the shown string converted.
        self.h.post(CONF_TITLE, WM_COMMAND, 32826)
        settle()
        self.h.screenshot("-rtf-editor.png")

        # Each view, with its title.
        current = CONF_TITLE
        for command in (32816, 32872, 32873, 32817):
            self.h.post(current, WM_COMMAND, command)
            current = TITLES[command]
            wait_until(lambda: self.h.find_window(current), 10, current)
            settle()
            self.h.screenshot("-view-%d.png" % command)

        # Export through the File menu and the system's save dialog.
        target = os.path.join(self.h.artifacts, "export-%d.txt" % os.getpid())
        if os.path.exists(target):
            os.remove(target)
        self.h.focus_x_window(xid, window.hwnd)
        self.h.key("alt+f", "e")
        save = wait_until(lambda: (lambda w: w if w and w.visible else None)(
            self.h.find_window("Save As")), 15, "the save dialog")
        save_xid = wait_until(lambda: self.h.x_windows("Save As"), 10, "its X window")[0]
        self.h.focus_x_window(save_xid, save.hwnd)
        self.h.type_text(self.h.to_windows(target))
        self.h.key("Return")
        wait_until(lambda: os.path.exists(target) and os.path.getsize(target) > 0, 15,
                   "the exported file")
        self.h.wait_gone("Save As")
        wait_until(lambda: b"----------  Letters  -----------" in open(target, "rb").read(), 10,
                   "the export's folder line")
        with open(target, "rb") as f:
            text = f.read()
        self.assertTrue(text.startswith(b"\xef\xbb\xbf----------  Getting started  -----------"
                                        b"\r\n\r\n * Paste the last string again:\r\n"))
        os.remove(target)

        self.h.post(CONF_TITLE, WM_CLOSE)
        self.h.wait_gone(CONF_TITLE)

    def test_long_paste_is_stored_whole(self):
        """40,000 characters pasted with Ctrl+V into a plain-text string reach its row whole
        (more than the 30,000 an edit control takes unless told otherwise)."""
        db = self.h.common_db
        lines = ["%05d %s" % (i, chr(ord("a") + i % 26) * 72) for i in range(501)]
        text = "\r\n".join(lines)[:40000]
        self.assertEqual(len(text), 40000)
        source = self.h.artifact_path("-long-paste.txt")
        with open(source, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        self.h.clip_set_file(source)

        window, xid = self.open_window()
        # The first folder's first string (row 2), then its editor.
        self.h.key("Right", "Down")
        settle()
        self.h.click_rect(self.h.child_rect(CONF_TITLE, 1001))
        self.h.key("ctrl+a", "ctrl+v")
        settle()
        self.h.screenshot("-long-paste.png")
        # No message box (the window itself is a dialog without buttons).
        self.assertEqual([b for b in self.h.message_boxes() if b.buttons], [])
        # Leaving the string for its folder saves the text.
        self.h.click_rect(self.h.tree_item_rect(CONF_TITLE, "Getting started"))
        wait_until(lambda: cli_rows(db, "select length(data) from common where id=2") == ["40000"],
                   15, "the whole text in its row")
        self.assertEqual(harness.sqlite_rows(db, "select data from common where id=2"),
                         [{"data": text}])

        # As an RTF string it has room for more, but not for the text once again: the paste
        # is refused with a message, and the row keeps its text.
        self.h.key("Down")
        settle()
        self.h.post(CONF_TITLE, WM_COMMAND, 32826)
        wait_until(lambda: cli_rows(db, "select type from common where id=2") == ["1"], 10,
                   "the string converted to RTF")
        rtf = cli_rows(db, "select data from common where id=2")
        self.h.click_rect(self.h.child_rect(CONF_TITLE, 32827))
        self.h.key("ctrl+End", "ctrl+v")
        box = self.h.wait_message_box()
        self.h.screenshot("-paste-refused.png")
        self.assertIn("does not fit", " ".join(box.texts))
        self.h.answer_message_box(IDOK)
        self.h.click_rect(self.h.tree_item_rect(CONF_TITLE, "Getting started"))
        settle()
        self.assertEqual(cli_rows(db, "select data from common where id=2"), rtf)
        os.remove(source)

        self.h.post(CONF_TITLE, WM_CLOSE)
        self.h.wait_gone(CONF_TITLE)


if __name__ == "__main__":
    harness.main()

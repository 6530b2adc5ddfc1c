"""Dragging in the configuration window with the mouse, as a user does: a string dropped on a
folder moves to its end, with Ctrl held while the pointer moves it is copied after the string
it is dropped on; released outside the tree nothing changes. The rows are read with the sqlite3
command-line tool after the window has closed."""

import subprocess
import time

import harness
from dialog_case import DialogTestCase, WM_TRAYICON_NOTIFY
from harness import WM_CLOSE, wait_until

WM_LBUTTONDBLCLK = 0x0203
CONF_TITLE = "Verbantine - Common database"
CONF_TREE = 1002


def cli_rows(db, sql):
    """Rows as the sqlite3 command-line tool prints them, one string per row."""
    out = subprocess.run(["sqlite3", "-cmd", ".timeout 5000", db, sql], capture_output=True,
                         text=True, check=True, timeout=30).stdout
    return out.splitlines()


def centre(rect):
    left, top, right, bottom = rect
    return (left + right) // 2, (top + bottom) // 2


class ConfigWindowDragTest(DialogTestCase):
    def open_window(self):
        self.h.post(harness.PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_LBUTTONDBLCLK)
        window = wait_until(lambda: (lambda w: w if w and w.visible else None)(
            self.h.find_window(CONF_TITLE)), 15, "the configuration window")
        xid = wait_until(lambda: self.h.x_windows(CONF_TITLE), 10, "its X window")[0]
        self.h.focus_x_window(xid, window.hwnd)
        return window, xid

    def item_centre(self, text):
        return centre(wait_until(lambda: self.h.tree_item_rect(CONF_TITLE, text), 10,
                                 "the item " + text))

    def drag(self, source, target, control=False, screenshot=None):
        """Presses the button on the source, moves the pointer to the target in small steps
        (Ctrl held from the first step on when asked) and releases it there."""
        sx, sy = self.item_centre(source)
        tx, ty = target if isinstance(target, tuple) else self.item_centre(target)
        self.h.xdotool("mousemove", "--sync", sx, sy)
        self.h.xdotool("mousedown", 1)
        try:
            steps = 12
            for step in range(1, steps + 1):
                self.h.xdotool("mousemove", "--sync", sx + (tx - sx) * step // steps,
                               sy + (ty - sy) * step // steps)
                if step == 1 and control:
                    self.h.xdotool("keydown", "ctrl")
                time.sleep(0.05)
            # One more move over the target, so that the last key state is seen there.
            self.h.xdotool("mousemove", "--sync", tx + 1, ty)
            time.sleep(0.2)
            if screenshot:
                self.h.screenshot(screenshot)
        finally:
            self.h.xdotool("mouseup", 1)
            if control:
                self.h.xdotool("keyup", "ctrl")
        time.sleep(0.5)

    def test_drag_moves_and_ctrl_drag_copies(self):
        db = self.h.common_db
        before = cli_rows(db, "select id, pid, pos, name from common order by id")
        window, xid = self.open_window()
        # The first folder is selected: open the second one, Letters.
        self.h.key("Down", "Right")
        wait_until(lambda: self.h.tree_item_rect(CONF_TITLE, "Thank you"), 10,
                   "the open folder")

        # Released outside the tree (over the editor): nothing changes.
        tree = self.h.child_rect(CONF_TITLE, CONF_TREE)
        self.drag("Greeting", (tree[2] + 60, (tree[1] + tree[3]) // 2))

        # A string onto a folder: the end of that folder.
        self.drag("Thank you", "Macros", screenshot="-dragging.png")
        wait_until(lambda: self.h.tree_item_rect(CONF_TITLE, "Clipboard in quotes"), 10,
                   "the drop target opened")
        # Ctrl held: a copy right after the string it is dropped on.
        self.drag("Greeting", "Signature", control=True)
        time.sleep(0.5)
        self.h.screenshot("-after-drops.png")

        self.h.post(CONF_TITLE, WM_CLOSE)
        self.h.wait_gone(CONF_TITLE)
        self.assertEqual(cli_rows(db, "select name from common where pid=9 order by pos"),
                         ["Today's date", "User name", "Clipboard in quotes", "Thank you"])
        self.assertEqual(cli_rows(db, "select name from common where pid=5 order by pos"),
                         ["Greeting", "Signature", "Greeting"])
        # The moved string kept its row; the copy is a new one; the rest is as it was.
        self.assertEqual(cli_rows(db, "select id from common where name='Thank you'"), ["7"])
        greetings = cli_rows(db, "select id from common where name='Greeting' order by id")
        self.assertEqual(len(greetings), 2)
        self.assertEqual(greetings[0], "6")
        self.assertEqual(cli_rows(db, "select data from common where id=%s" % greetings[1]),
                         cli_rows(db, "select data from common where id=6"))
        after = cli_rows(db, "select id, pid, pos, name from common where pid not in (5, 9) "
                             "order by id")
        self.assertEqual(after, [row for row in before
                                 if row.split("|")[1] not in ("5", "9")])


if __name__ == "__main__":
    harness.main()

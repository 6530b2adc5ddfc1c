"""The options dialog over the running program (vboptions.exe, the program with a hidden window
that opens the dialog as the configuration window's options command does): a new main hot
key works from notepad at once and after a restart while Ctrl+U no longer does; the clipboard
history turned off records no copy; a common database switched to a ".txt" file shows its
strings; Copy and switch onto a file that holds a database asks first, and No leaves that file
as it was; Backup Now writes an archive that unzip reads."""

import contextlib
import glob
import os
import sqlite3
import subprocess
import time

import harness
from dialog_case import call_up_dialog
from harness import E2ETestCase, IDNO, IDOK, IDYES, PROGRAM_TITLE, wait_until

OPTIONS_TITLE = "Options"
OPENER_TITLE = "Verbantine Options Opener"
WM_APP = 0x8000

# Pages (their place in the list) and controls of the options dialog.
PAGE_HOT_KEYS, PAGE_HISTORY, PAGE_DATABASES, PAGE_BACKUP = 1, 2, 4, 5
IDC_HK_MAIN = 1004
IDC_CH_ENABLE = 1013
IDC_DB_SWITCH_COMMON = 1007
IDC_DB_COPY_COMMON = 1011
IDC_BK_BACKUP_NOW = 1106

MOD_CONTROL, MOD_SHIFT = 2, 4
VK_U, VK_J = 0x55, 0x4A
HISTORY_FOLDER = "Clipboard history"


class OptionsTest(E2ETestCase):
    def setUp(self):
        super().setUp()
        self.host = os.path.join(os.path.dirname(self.h.exe), "vboptions.exe")
        harness.write_settings(self.h.settings_file, {"Main": {"Wizard": "2"}})
        self.notepad = self.h.start_notepad()

    def start(self, exe=None):
        self.program = self.h.start_program(exe=exe or self.host)
        self.h.wait_settings(lambda s: "usecachingdb" in s.get("main", {}),
                             what="UseCachingDB in " + self.h.settings_file)
        self.focus_notepad()

    def focus_notepad(self):
        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)

    def back_to_notepad(self):
        """After the dialog has closed: Windows has activated its owner, the hidden selection
        dialog, while the X focus has not moved; a click into notepad activates it again."""
        values = dict(line.partition("=")[::2] for line in
                      self.h.xdotool("getwindowgeometry", "--shell", self.notepad.xid).split())
        self.h.click(int(values["X"]) + int(values["WIDTH"]) // 2,
                     int(values["Y"]) + int(values["HEIGHT"]) // 2)
        wait_until(lambda: (self.h.foreground() or harness.Window({})).hwnd ==
                   self.notepad.window.hwnd, 10, "notepad in front")

    # ---- the dialog ----

    def open_options(self, page):
        """Opens the options dialog, gives it the X focus and shows the page (the page list
        has the focus once the dialog has settled)."""
        self.h.post(OPENER_TITLE, WM_APP)
        self.h.wait_window(OPTIONS_TITLE)
        xid = wait_until(lambda: self.h.x_windows(OPTIONS_TITLE), 10, "the dialog's X window")[0]
        self.h.focus_x_window(xid)
        wait_until(lambda: (self.h.foreground() or harness.Window({})).focus_class == "ListBox",
                   10, "the page list to have the focus")
        self.h.key("Home", *(["Down"] * page))
        wait_until(lambda: self.h.page_control_rect(OPTIONS_TITLE, self.first_control[page]),
                   10, "page %d to show" % page)

    first_control = {PAGE_HOT_KEYS: IDC_HK_MAIN, PAGE_HISTORY: IDC_CH_ENABLE,
                     PAGE_DATABASES: IDC_DB_SWITCH_COMMON, PAGE_BACKUP: IDC_BK_BACKUP_NOW}

    def click_page_control(self, control_id):
        self.h.click_rect(self.h.page_control_rect(OPTIONS_TITLE, control_id))

    def answer_file_dialog(self, unix_path):
        """The system's Open dialog: the file's whole path into its name box, then Return."""
        dialog = wait_until(lambda: next((w for w in self.h.windows() if w.visible and
                                          w.cls == "#32770" and w.title != OPTIONS_TITLE), None),
                            15, "the file dialog")
        xid = wait_until(lambda: self.h.x_windows(dialog.title), 10, "its X window")[0]
        self.h.focus_x_window(xid)
        self.h.type_text(self.h.to_windows(unix_path))
        self.h.key("Return")
        self.h.wait_gone(dialog.title)

    def press_ok(self):
        """What a click on OK sends (after a message box Wine may leave the dialog under
        notepad, where a click would not reach it)."""
        self.h.post(OPTIONS_TITLE, harness.WM_COMMAND, IDOK)
        self.h.wait_gone(OPTIONS_TITLE)
        self.back_to_notepad()

    def tree_top_level(self):
        rc, out = self.h.probe_run("tree-items", PROGRAM_TITLE)
        if rc != 0:
            return []
        return [line.rstrip("\r").partition("\t")[2] for line in out.splitlines()
                if line.startswith("0\t")]

    def hotkey_free(self, mods, vk):
        rc, out = self.h.probe_run("try-hotkey", mods, vk)
        if rc not in (0, 1):
            raise AssertionError("vbprobe try-hotkey %d %d failed: %r" % (mods, vk, out))
        return out.strip() == "free"

    def assert_stays_hidden(self, key):
        self.h.key(key)
        time.sleep(1.5)
        self.assertFalse(self.h.find_window(PROGRAM_TITLE).visible, key + " showed the dialog")

    # ---- tests ----

    def test_a_new_main_hot_key_works_at_once_and_after_a_restart(self):
        self.start()
        self.open_options(PAGE_HOT_KEYS)
        self.click_page_control(IDC_HK_MAIN)
        self.h.key("ctrl+shift+j")
        self.press_ok()
        main = self.h.wait_settings(lambda s: s.get("main", {}).get("hotkey") == str(VK_J))["main"]
        self.assertEqual(main.get("hotkeyvk"), str(MOD_CONTROL | MOD_SHIFT))

        self.focus_notepad()
        call_up_dialog(self.h, "ctrl+shift+j")
        self.h.key("Escape")
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")
        self.focus_notepad()
        self.assert_stays_hidden("ctrl+u")
        self.assertTrue(self.hotkey_free(MOD_CONTROL, VK_U))

        self.assertEqual(self.h.quit_program(self.program), 0)
        self.start(exe=self.h.exe)
        self.assertFalse(self.hotkey_free(MOD_CONTROL | MOD_SHIFT, VK_J))
        call_up_dialog(self.h, "ctrl+shift+j")
        self.h.key("Escape")
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")
        self.focus_notepad()
        self.assert_stays_hidden("ctrl+u")

    def notepad_copy(self, text):
        self.focus_notepad()
        self.h.key("ctrl+a")
        self.h.type_text(text)
        self.h.wait_notepad_text(text)
        self.h.key("ctrl+a", "ctrl+c")
        wait_until(lambda: self.h.clip_get() == text, 10, "notepad's copy")

    def history(self):
        rc, out = self.h.probe_run("tree-items", PROGRAM_TITLE)
        entries, inside = [], False
        for line in out.splitlines() if rc == 0 else []:
            depth, _, text = line.rstrip("\r").partition("\t")
            if depth == "0":
                inside = text == HISTORY_FOLDER
            elif depth == "1" and inside:
                entries.append(text)
        return entries

    def test_a_copy_is_not_recorded_once_the_history_is_off(self):
        self.start()
        self.notepad_copy("recorded while on")
        harness.wait_for_value(self.history, ["recorded while on"], 15, "the history")

        self.open_options(PAGE_HISTORY)
        self.click_page_control(IDC_CH_ENABLE)
        self.press_ok()
        self.h.wait_settings(lambda s: s.get("main", {}).get("needcliphistory") == "0")

        self.notepad_copy("copied while off")
        time.sleep(2)
        self.assertNotIn("copied while off", self.history())

    def test_a_common_database_switched_to_a_text_file_shows_its_strings(self):
        self.start()
        text_db = os.path.join(self.h.program_roaming_dir, "Phrases.txt")
        with open(text_db, "w", encoding="utf-8-sig", newline="") as f:
            f.write("VNTreeItem VNFolder 1\r\nGreetings\r\n"
                    "VNTreeItem 2\r\nMorning\r\nGood morning to you all.\r\n"
                    "VNTreeItem 1\r\nSignature\r\nWith kind regards\r\n")
        self.open_options(PAGE_DATABASES)
        self.click_page_control(IDC_DB_SWITCH_COMMON)
        self.answer_file_dialog(text_db)
        self.press_ok()

        main = self.h.wait_settings(lambda s: s.get("main", {}).get("dbpath", "").endswith(
            "Phrases.db"))["main"]
        self.assertTrue(os.path.exists(self.h.to_unix(main["dbpath"])))
        self.focus_notepad()
        call_up_dialog(self.h)
        wait_until(lambda: self.tree_top_level()[:2] == ["Greetings", "Signature"], 10,
                   "the text file's strings in the tree")

    def test_copy_and_switch_onto_a_database_asks_and_no_leaves_it_unchanged(self):
        self.start()
        target = os.path.join(self.h.program_roaming_dir, "Team.db")
        with contextlib.closing(sqlite3.connect(target)) as db:
            db.execute("CREATE TABLE common (id INTEGER PRIMARY KEY, pid INTEGER, pos INTEGER, "
                       "type integer, name TEXT, data TEXT, int1 INTEGER, int2 INTEGER, "
                       "int3 INTEGER, int4 INTEGER, t1 TEXT, t2 TEXT)")
            db.executemany("INSERT INTO common VALUES(NULL,0,?,2,?,?,0,0,0,0,'','')",
                           [(1, "Team note", "Written by the team"), (2, "Agenda", "Monday")])
            db.commit()
        with open(target, "rb") as f:
            before = f.read()
        dbpath = harness.read_settings(self.h.settings_file).get("main", {}).get("dbpath")

        self.open_options(PAGE_DATABASES)
        self.click_page_control(IDC_DB_COPY_COMMON)
        self.answer_file_dialog(target)
        box = self.h.wait_message_box(timeout=20, title="vboptions")
        self.assertIn("This file already holds a database:", box.text)
        self.assertIn("team.db", box.text.lower())
        self.assertEqual(set(box.buttons), {IDYES, IDNO})
        self.h.answer_message_box(IDNO, title="vboptions")
        wait_until(lambda: not self.h.message_boxes(title="vboptions"), 10, "the question to go")
        self.press_ok()

        with open(target, "rb") as f:
            self.assertEqual(f.read(), before, "Team.db was changed")
        self.assertEqual([r["name"] for r in harness.sqlite_rows(
            target, "SELECT name FROM common ORDER BY pos")], ["Team note", "Agenda"])
        self.h.wait_settings(lambda s: "optionsindex" in s.get("main", {}))
        self.assertEqual(harness.read_settings(self.h.settings_file)["main"].get("dbpath"),
                         dbpath)

    def test_backup_now_writes_an_archive_that_unzip_reads(self):
        self.start()
        folder = os.path.join(self.h.program_roaming_dir, "Backup")
        before = set(glob.glob(os.path.join(folder, "*.zip")))  # the start-up's own backup
        time.sleep(1.1)  # the archive's name has the time to the second
        self.open_options(PAGE_BACKUP)
        self.click_page_control(IDC_BK_BACKUP_NOW)
        # Message boxes carry the program file's name as their caption.
        box = self.h.wait_message_box(timeout=20, title="vboptions")
        self.assertIn("Backup was successfuly created.", box.text)
        self.h.answer_message_box(IDOK, title="vboptions")
        archives = sorted(set(glob.glob(os.path.join(folder, "*.zip"))) - before)
        self.assertEqual(len(archives), 1, archives)
        listing = subprocess.run(["unzip", "-l", archives[0]], capture_output=True, text=True,
                                 timeout=60)
        self.assertEqual(listing.returncode, 0, listing.stderr)
        self.assertIn("Common.db", listing.stdout)
        test = subprocess.run(["unzip", "-t", archives[0]], capture_output=True, text=True,
                              timeout=60)
        self.assertEqual(test.returncode, 0, test.stdout + test.stderr)
        self.press_ok()


if __name__ == "__main__":
    harness.main()

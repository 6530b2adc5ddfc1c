"""The end of the program: Exit with its question, WM_QUIT_PROGRAM, and the end of the Windows
session; each writes the run's statistics and the dialog's geometry to the settings file once."""

import harness
from dialog_case import PASTE_AGAIN, THANK_YOU, dialog_x_geometry, open_tray_menu
from harness import E2ETestCase, PROGRAM_TITLE, WM_COMMAND, WM_QUIT_PROGRAM, wait_until

ID_TRAY_EXIT = 32792
WM_QUERYENDSESSION = 0x0011
EXIT_QUESTION = "Do you want to close Verbantine?"

# Copied in notepad: the clipboard-history entry, and the user's clipboard that each paste
# puts back.
HISTORY_TEXT = "kept in the clipboard history"

# Keys of the tree, the clipboard-history folder being the first top-level item and the tree
# collapsed: Getting started is the second folder, Letters the third.
KEYS_THANK_YOU = ("Down", "Down", "Return", "Down", "Down", "Return")
KEYS_PASTE_AGAIN = ("Down", "Return", "Down", "Down", "Return")
KEYS_FIRST_HISTORY_ENTRY = ("Return", "ctrl+1")

# A run that an earlier start left in the settings file.
STORED_STAT = {"Run": 4, "Insert": 7, "ClipInsert": 3}
# The dialog's last place; with SelDlgPlace 2 it shows there again and is not moved.
STORED_PLACE = {"SelDlgX": 130, "SelDlgY": 90, "SelDlgWidth": 340, "SelDlgHeight": 480}

STAT_KEYS = ("Run", "Insert", "ClipInsert")
GEOMETRY_KEYS = ("SelDlgX", "SelDlgY", "SelDlgWidth", "SelDlgHeight", "MAXIMIZED",
                 "HideWindowAfter")


def settings_key_spelling(path):
    """{section (lower case): {key (lower case): key as the file spells it}}."""
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xff\xfe") or data.startswith(b"\xfe\xff"):
        text = data.decode("utf-16")
    else:
        text = data.decode("utf-8", errors="replace").lstrip("\ufeff")
    spelling = {}
    current = None
    for raw in text.splitlines():
        line = raw.strip()
        if line.startswith("[") and line.endswith("]"):
            current = spelling.setdefault(line[1:-1].strip().lower(), {})
        elif current is not None and "=" in line and not line.startswith(";"):
            key = line.partition("=")[0].strip()
            current.setdefault(key.lower(), key)
    return spelling


class ShutdownTest(E2ETestCase):
    def start(self, stat=None, **main):
        """Notepad and the program, with these [Main] and [Stat] settings besides the test's
        defaults; the clipboard-history folder comes first in the tree."""
        settings = {"Wizard": "2", "ClipHistoryOnTop": "1", "OpenConfDialogFromSelDlg": "0"}
        settings.update({k: str(v) for k, v in main.items()})
        sections = {"Main": settings}
        if stat:
            sections["Stat"] = {k: str(v) for k, v in stat.items()}
        harness.write_settings(self.h.settings_file, sections)
        self.notepad = self.h.start_notepad()
        self.program = self.h.start_program()
        self.h.wait_settings(lambda s: "usecachingdb" in s.get("main", {}),
                             what="UseCachingDB in " + self.h.settings_file)
        self.focus_notepad()

    def focus_notepad(self):
        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)

    # ---- what the user does before the end ----

    def copy_in_notepad(self, text):
        """A copy that the clipboard history records."""
        self.focus_notepad()
        self.h.key("ctrl+a")
        self.h.type_text(text)
        self.h.wait_notepad_text(text)
        self.h.key("ctrl+a", "ctrl+c")
        wait_until(lambda: self.h.clip_get() == text, 10, "notepad's copy on the clipboard")
        wait_until(lambda: self.history() == [text], 15, "the copy in the clipboard history")

    def history(self):
        """The labels of the entries of the history folder (the tree's first item)."""
        rc, out = self.h.probe_run("tree-items", PROGRAM_TITLE)
        if rc != 0:
            return None
        lines = [l.rstrip("\r").partition("\t") for l in out.splitlines()]
        if not lines or lines[0][2] != "Clipboard history":
            return None
        entries = []
        for depth, _, text in lines[1:]:
            if depth != "1":
                break
            entries.append(text)
        return entries

    def call_up_collapsed(self):
        """The dialog over notepad (whose whole text the paste replaces), its tree collapsed
        by the main hot key again."""
        self.focus_notepad()
        self.h.key("ctrl+a", "ctrl+u")
        self.wait_dialog_in_front()
        self.h.key("ctrl+u")

    def wait_dialog_in_front(self):
        wait_until(lambda: (self.h.find_window(PROGRAM_TITLE).visible and
                            self.h.foreground().title == PROGRAM_TITLE), 10,
                   "the dialog to be visible and in front")

    def paste(self, keys, expected):
        """Picks a string (or history entry) with the keys and waits until notepad holds it,
        the dialog has gone and the user's clipboard is back."""
        self.call_up_collapsed()
        self.h.key(*keys)
        self.h.wait_notepad_text(expected)
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")
        wait_until(lambda: self.h.clip_get() == HISTORY_TEXT, 10, "the user's clipboard back")

    def use_the_program(self):
        """Two strings and one clipboard-history entry pasted: Insert grows by 2, ClipInsert
        by 1."""
        self.copy_in_notepad(HISTORY_TEXT)
        self.paste(KEYS_THANK_YOU, THANK_YOU)
        self.paste(KEYS_PASTE_AGAIN, PASTE_AGAIN)
        self.paste(KEYS_FIRST_HISTORY_ENTRY, HISTORY_TEXT)

    def choose_exit_in_tray_menu(self):
        # Up from no selection selects the last item.
        open_tray_menu(self.h)
        self.h.key("Up", "Return")


    # ---- checks ----

    def assert_written(self, stat, place, maximized="0", hide_after="1"):
        """The settings file holds exactly these statistics and this geometry."""
        settings = harness.read_settings(self.h.settings_file)
        self.assertEqual({k: settings.get("stat", {}).get(k.lower()) for k in STAT_KEYS},
                         {k: str(v) for k, v in stat.items()}, "[Stat]")
        expected = {k: str(v) for k, v in place.items()}
        expected.update(MAXIMIZED=maximized, HideWindowAfter=hide_after)
        self.assertEqual({k: settings.get("main", {}).get(k.lower()) for k in GEOMETRY_KEYS},
                         expected, "[Main]")
        return settings

    def assert_ends(self, timeout=15):
        code = self.program.wait(timeout)
        self.assertIsNotNone(code, "the program still runs")
        self.h.wait_gone(PROGRAM_TITLE)
        return code

    # ---- tests ----

    def test_exit_asks_and_writes_this_runs_counts_once(self):
        self.start(stat=STORED_STAT, SelDlgPlace=2, **STORED_PLACE)
        self.use_the_program()
        before = harness.read_settings(self.h.settings_file)

        # Exit, the last item of the tray menu; No keeps everything running and writes nothing.
        self.choose_exit_in_tray_menu()
        box = self.h.wait_message_box()
        self.assertEqual(box.text, EXIT_QUESTION)
        self.assertEqual(box.window.title.lower(), "verbantine")  # the program file's name
        self.assertEqual(set(box.buttons), {harness.IDYES, harness.IDNO})
        self.h.answer_message_box(harness.IDNO)
        wait_until(lambda: not self.h.message_boxes(), 10, "the question to close")
        self.assertIsNotNone(self.h.send(PROGRAM_TITLE, harness.WM_NULL), "the program ended")
        self.assertTrue(self.program.running)
        self.assertEqual(harness.read_settings(self.h.settings_file), before)

        # The same command from elsewhere (the configuration window sends it too).
        self.h.post(PROGRAM_TITLE, WM_COMMAND, ID_TRAY_EXIT)
        self.assertEqual(self.h.wait_message_box().text, EXIT_QUESTION)
        self.h.answer_message_box(harness.IDYES)
        self.assertEqual(self.assert_ends(), 0)
        self.assert_written({"Run": 5, "Insert": 9, "ClipInsert": 4}, STORED_PLACE)

    def test_quit_message_ends_without_asking_and_writes_the_first_run(self):
        # No settings of an earlier run: Run becomes 2, the keys are new and spelled by the
        # program, and ConfirmationAtExit is on by default (the quit message does not ask).
        self.start()
        self.call_up_collapsed()
        shown = dialog_x_geometry(self.h)
        self.h.key("Escape")
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")
        self.use_the_program()

        self.h.post(PROGRAM_TITLE, WM_QUIT_PROGRAM)
        self.assertEqual(self.assert_ends(), 0)
        place = dict(zip(STORED_PLACE, shown))
        self.assert_written({"Run": 2, "Insert": 2, "ClipInsert": 1}, place)
        spelling = settings_key_spelling(self.h.settings_file)
        self.assertEqual([spelling.get("stat", {}).get(k.lower()) for k in STAT_KEYS],
                         list(STAT_KEYS))
        self.assertEqual([spelling.get("main", {}).get(k.lower()) for k in GEOMETRY_KEYS],
                         list(GEOMETRY_KEYS))

    def test_closed_maximized_writes_the_normal_rectangle(self):
        self.start(stat=STORED_STAT, SelDlgPlace=2, **STORED_PLACE)
        self.call_up_collapsed()
        self.assertEqual(dialog_x_geometry(self.h), tuple(STORED_PLACE.values()))
        # F11 maximizes, F2 clears "Close after".
        self.h.key("F11")
        wait_until(lambda: dialog_x_geometry(self.h) != tuple(STORED_PLACE.values()), 10,
                   "the dialog to grow")
        self.h.key("F2")
        self.h.post(PROGRAM_TITLE, WM_QUIT_PROGRAM)
        self.assert_ends()
        self.assert_written({"Run": 5, "Insert": 7, "ClipInsert": 3}, STORED_PLACE,
                            maximized="1", hide_after="0")

    def test_end_of_session_writes_once_and_the_program_goes(self):
        self.start(stat=STORED_STAT, SelDlgPlace=2, **STORED_PLACE)
        self.use_the_program()
        # Notepad, which holds unsaved text, would ask whether to save it and hold the end of
        # the session up; it is ended first.
        self.notepad.kill_group()
        keepers = self.h.wine_processes("vbprobe.exe", "hold")
        desktops = self.h.wine_processes("explorer.exe", "/desktop")

        # wineboot sends WM_QUERYENDSESSION and WM_ENDSESSION to every top-level window, then
        # ends the processes that are still there.
        result = self.h.run_wine(["wineboot", "--end-session"], timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assert_ends()
        self.assert_written({"Run": 5, "Insert": 9, "ClipInsert": 4}, STORED_PLACE)

        # What the later tests need lives on: the Wine programs without windows that keep the
        # server up (test.sh's or the harness's keeper) and Wine's desktop; a new notepad and
        # the clipboard work.
        self.assertTrue(keepers, "no vbprobe keeper runs in this prefix")
        self.assertEqual(self.h.wine_processes("vbprobe.exe", "hold"), keepers)
        self.assertEqual(self.h.wine_processes("explorer.exe", "/desktop"), desktops)
        self.notepad = self.h.start_notepad()
        self.h.clip_set("after the end of the session")
        self.assertEqual(self.h.clip_get(), "after the end of the session")

    def test_log_off_that_does_not_happen_counts_the_run_once(self):
        # Another program refuses the log-off: the program only gets WM_QUERYENDSESSION, runs
        # on, and is ended later.
        self.start(stat=STORED_STAT, SelDlgPlace=2, **STORED_PLACE)
        self.use_the_program()
        self.assertEqual(self.h.send(PROGRAM_TITLE, WM_QUERYENDSESSION), 1,
                         "the program does not let the session end")
        written = self.assert_written({"Run": 5, "Insert": 9, "ClipInsert": 4}, STORED_PLACE)
        self.assertTrue(self.program.running)
        self.assertIsNotNone(self.h.send(PROGRAM_TITLE, harness.WM_NULL))

        self.h.post(PROGRAM_TITLE, WM_QUIT_PROGRAM)
        self.assertEqual(self.assert_ends(), 0)
        self.assertEqual(harness.read_settings(self.h.settings_file), written)


if __name__ == "__main__":
    harness.main()

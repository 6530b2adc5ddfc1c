"""Start-up and end of verbantine.exe: hidden start, per-user files, hand-over to a running
instance, WM_QUIT_PROGRAM."""

import os

import harness
from harness import E2ETestCase, PROGRAM_TITLE, sqlite_rows, sqlite_tables, wait_until


class StartupTest(E2ETestCase):
    def wait_settings_written_back(self):
        """The settings the program writes back on start: [Main] UseCachingDB, [main]
        LocalDBPath, [stat] LastBackupDate (section names compare without case)."""
        return self.h.wait_settings(
            lambda s: "usecachingdb" in s.get("main", {}) and
            "localdbpath" in s.get("main", {}) and "lastbackupdate" in s.get("stat", {}),
            what="UseCachingDB, LocalDBPath and LastBackupDate in " + self.h.settings_file)

    def test_starts_hidden_and_notepad_keeps_the_focus(self):
        notepad = self.h.start_notepad()
        program = self.h.start_program()
        self.wait_settings_written_back()  # start-up is over

        window = self.h.find_window(PROGRAM_TITLE)
        self.assertEqual(window.hwnd, program.window.hwnd)
        self.assertEqual(window.cls, "#32770")
        self.assertFalse(window.visible, "the dialog has WS_VISIBLE")
        self.assertFalse(window.foreground)
        fg = self.h.foreground()
        self.assertEqual(fg.hwnd, notepad.window.hwnd, "foreground is %r" % fg)
        # The X focus stayed too: keys still go to notepad.
        self.h.type_text("still here")
        self.h.wait_notepad_text("still here")
        self.assertTrue(program.running)

    def test_first_start_creates_folders_settings_and_databases(self):
        program = self.h.start_program()
        settings = self.wait_settings_written_back()

        self.assertTrue(os.path.isdir(self.h.cache_dir), self.h.cache_dir)
        self.assertEqual(settings["main"]["usecachingdb"], "0")  # a local drive
        self.assertEqual(settings["main"]["localdbpath"].lower(),
                         self.h.to_windows(self.h.local_db).lower())
        wait_until(lambda: os.path.isfile(self.h.common_db) and os.path.isfile(self.h.local_db),
                   15, "Common.db and Local.db")

        self.assertEqual(self.h.quit_program(program), 0)
        for db in (self.h.common_db, self.h.local_db):
            with self.subTest(os.path.basename(db)):
                self.assertLessEqual({"common", "dictionary"}, sqlite_tables(db))
        # The common database is the demo database's copy: the same rows.
        every_common_row = "SELECT id, pid, pos, type, name, data FROM common ORDER BY id"
        every_dictionary_row = "SELECT id, pid, pos, type, name, data FROM dictionary ORDER BY id"
        demo_rows = sqlite_rows(self.h.demo_db, every_common_row)
        self.assertGreater(len(demo_rows), 0, "the demo database has no rows")
        self.assertEqual(sqlite_rows(self.h.common_db, every_common_row), demo_rows)
        self.assertEqual(sqlite_rows(self.h.common_db, every_dictionary_row),
                         sqlite_rows(self.h.demo_db, every_dictionary_row))

    def test_second_start_hands_over_to_the_first(self):
        first = self.h.start_program()
        self.wait_settings_written_back()

        second = self.h.spawn_program()
        self.assertIsNotNone(second.wait(15), "the second start still runs")
        windows = self.h.windows(PROGRAM_TITLE)
        self.assertEqual([w.hwnd for w in windows], [first.window.hwnd])
        self.assertTrue(first.running, "the first instance ended")
        self.assertIsNotNone(self.h.send(PROGRAM_TITLE, harness.WM_NULL),
                             "the first instance does not answer messages")

    def test_ends_on_quit_message(self):
        program = self.h.start_program()
        self.assertEqual(self.h.quit_program(program), 0)
        self.h.wait_gone(PROGRAM_TITLE)
        self.assertEqual(self.h.windows(PROGRAM_TITLE), [])


if __name__ == "__main__":
    harness.main()

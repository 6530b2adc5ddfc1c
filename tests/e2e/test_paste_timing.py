"""When the paste may put the user's clipboard back, and what the program answers while a paste
waits: a short Sleep or a target that reads late still gets the string, a long Sleep does not
stop WM_QUIT_PROGRAM or the end of the session, and two starts at once give one instance."""

import time

import harness
from dialog_case import THANK_YOU, USER_TEXT, call_up_dialog
from harness import E2ETestCase, PROGRAM_TITLE, WM_QUIT_PROGRAM, wait_until

LATE_READER_TITLE = "Late Reader"
WM_QUERYENDSESSION = 0x0011
WM_ENDSESSION = 0x0016
# Letters (second folder) open, then its second string.
PICK_THANK_YOU = ("Down", "Return", "Down", "Down", "Return")


class PasteTimingTest(E2ETestCase):
    def start(self, **main):
        settings = {"Wizard": "2"}
        settings.update({k: str(v) for k, v in main.items()})
        harness.write_settings(self.h.settings_file, {"Main": settings})
        self.notepad = self.h.start_notepad()
        self.program = self.h.start_program()
        self.h.wait_settings(lambda s: "usecachingdb" in s.get("main", {}),
                             what="UseCachingDB in " + self.h.settings_file)
        self.h.clip_set(USER_TEXT)
        self.focus_notepad()

    def focus_notepad(self):
        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)

    def start_late_reader(self, read_ms):
        """The probe's window that reads the clipboard read_ms after the paste key (never
        below 0), in front."""
        reader = self.h.spawn("late-reader", ["wine", self.h.probe, "late-reader", str(read_ms)])
        reader.xid = wait_until(lambda: (self.h.x_windows(LATE_READER_TITLE) or [None])[0], 20,
                                "the late reader's X window")
        reader.window = wait_until(lambda: self.h.find_window(LATE_READER_TITLE), 10,
                                   "the late reader's window")
        self.h.focus_x_window(reader.xid, reader.window.hwnd)
        return reader

    def reader_output(self, reader):
        with open(reader.log_path, "rb") as f:
            return f.read().decode("utf-8", errors="replace")

    def wait_hidden(self):
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")

    # ---- section: the restore waits for the target's read ----

    def test_short_sleep_pastes_the_string_every_time(self):
        for sleep in (0, -5):
            with self.subTest(sleep=sleep):
                self.start(Sleep=sleep)
                try:
                    for n in range(1, 4):
                        call_up_dialog(self.h)
                        self.h.key(*PICK_THANK_YOU)
                        self.h.wait_notepad_text(THANK_YOU * n)
                        wait_until(lambda: self.h.clip_get() == USER_TEXT, 10,
                                   "the user's clipboard back")
                        self.focus_notepad()
                    self.h.quit_program(self.program)
                finally:
                    # The next case starts from nothing, whatever became of this one.
                    self.program.kill_group()
                    self.notepad.kill_group()

    def test_target_that_reads_late_gets_the_string(self):
        # The reader reads 2 s after the key, later than the 1 s the paste waits after it.
        self.start(Sleep=1000)
        reader = self.start_late_reader(2000)
        call_up_dialog(self.h)
        self.h.key(*PICK_THANK_YOU)
        # Under Wine the X focus does not always follow when the dialog's window goes: it is
        # given back to the reader within the second before the paste key.
        self.wait_hidden()
        self.h.focus_x_window(reader.xid, reader.window.hwnd)
        self.assertIsNotNone(reader.wait(20), "the late reader did not read")
        self.assertIn("read: " + THANK_YOU + "\n", self.reader_output(reader).replace("\r", ""))
        wait_until(lambda: self.h.clip_get() == USER_TEXT, 10, "the user's clipboard back")

    def test_target_that_never_reads_gets_the_clipboard_back_in_bounded_time(self):
        self.start(Sleep=0)
        reader = self.start_late_reader(-1)
        call_up_dialog(self.h)
        self.h.key(*PICK_THANK_YOU)
        wait_until(lambda: "paste key" in self.reader_output(reader), 10, "the paste key")
        start = time.monotonic()
        wait_until(lambda: self.h.clip_get() == USER_TEXT, 10, "the user's clipboard back")
        self.assertLess(time.monotonic() - start, 5)
        self.assertIsNotNone(self.h.send(PROGRAM_TITLE, harness.WM_NULL))

    # ---- section: a long Sleep ----

    def pick_and_wait_in_the_long_sleep(self):
        self.start(Sleep=999999)
        call_up_dialog(self.h)
        self.h.key(*PICK_THANK_YOU)
        self.wait_hidden()
        start = time.monotonic()
        self.assertEqual(self.h.send(PROGRAM_TITLE, harness.WM_NULL), 0)
        self.assertLess(time.monotonic() - start, 3, "the program does not answer in the wait")

    def test_quit_message_during_a_long_sleep_ends_the_program_with_the_clipboard_back(self):
        self.pick_and_wait_in_the_long_sleep()
        self.h.post(PROGRAM_TITLE, WM_QUIT_PROGRAM)
        self.assertEqual(self.program.wait(4), 0, "the program still runs after WM_QUIT_PROGRAM")
        self.assertEqual(self.h.clip_get(), USER_TEXT)
        self.assertEqual(self.h.notepad_text(), "")
        settings = harness.read_settings(self.h.settings_file)
        self.assertIn("run", settings.get("stat", {}), "the statistics were not written")

    def test_end_of_session_during_a_long_sleep_puts_the_clipboard_back_first(self):
        self.pick_and_wait_in_the_long_sleep()
        self.assertEqual(self.h.send(PROGRAM_TITLE, WM_QUERYENDSESSION), 1)
        self.assertEqual(self.h.clip_get(), USER_TEXT)
        # The session did not end after all: the paste is over, nothing more is pasted.
        self.h.send(PROGRAM_TITLE, WM_ENDSESSION, 0)
        self.assertIsNotNone(self.h.send(PROGRAM_TITLE, harness.WM_NULL))
        time.sleep(0.5)  # a paste that went on would paste within its 5 s; it must not
        self.assertEqual(self.h.notepad_text(), "")
        self.assertEqual(self.h.clip_get(), USER_TEXT)

    def test_sleep_is_capped_at_start_up(self):
        # The paste waits 5000 ms at most before its key, not 999999.
        self.start(Sleep=999999)
        call_up_dialog(self.h)
        self.h.key(*PICK_THANK_YOU)
        self.h.wait_notepad_text(THANK_YOU, timeout=15)
        wait_until(lambda: self.h.clip_get() == USER_TEXT, 15, "the user's clipboard back")

    # ---- section: two starts at once ----

    def test_two_starts_at_once_give_one_instance(self):
        harness.write_settings(self.h.settings_file, {"Main": {"Wizard": "2"}})
        for attempt in range(3):
            with self.subTest(attempt=attempt):
                starts = [self.h.spawn_program(), self.h.spawn_program()]
                ended = wait_until(lambda: [p for p in starts if not p.running], 30,
                                   "one of the two starts to end")
                self.assertEqual(len(ended), 1, "both starts ended")
                running = [p for p in starts if p.running][0]
                windows = wait_until(lambda: self.h.windows(PROGRAM_TITLE), 20,
                                     "the running instance's window")
                self.assertEqual(len(windows), 1, windows)
                self.assertIsNotNone(self.h.send(PROGRAM_TITLE, harness.WM_NULL))
                self.h.post(PROGRAM_TITLE, WM_QUIT_PROGRAM)
                self.assertIsNotNone(running.wait(20), "the instance did not end")
                self.h.wait_gone(PROGRAM_TITLE)


if __name__ == "__main__":
    harness.main()

"""Self-test of the end-to-end harness: what it does without the program (notepad, keys,
clipboard, message boxes, paths, screenshots, failure evidence)."""

import os
import struct
import subprocess
import time
import unittest

import harness
from harness import E2ETestCase, IDCANCEL, IDNO, IDYES, NOTEPAD_TITLE, WM_CLOSE

CF_UNICODETEXT = 13


class NotepadTest(E2ETestCase):
    def test_notepad_starts_and_takes_the_focus(self):
        notepad = self.h.start_notepad()
        fg = self.h.foreground()
        self.assertEqual(fg.hwnd, notepad.window.hwnd)
        self.assertEqual(fg.cls, "Notepad")
        self.assertEqual(fg.focus_class, "Edit")
        self.assertTrue(fg.visible)
        self.assertEqual(self.h.notepad_text(), "")

    def test_keys_reach_notepad(self):
        self.h.start_notepad()
        self.h.type_text("hello")
        self.h.wait_notepad_text("hello")
        # Named keys, and a combination with Ctrl (the program's hot keys are such).
        self.h.key("BackSpace")
        self.h.wait_notepad_text("hell")
        self.h.key("Return")
        self.h.type_text("o")
        self.h.wait_notepad_text("hell\r\no")
        self.h.key("ctrl+a")
        self.h.type_text("x")
        self.h.wait_notepad_text("x")

    def test_message_box_is_found_and_answered(self):
        notepad = self.h.start_notepad()
        self.h.type_text("unsaved")
        self.h.wait_notepad_text("unsaved")
        # Closing modified notepad asks whether to save: a real message box of another
        # process, as the program's will be.
        self.h.post(NOTEPAD_TITLE, WM_CLOSE)
        box = self.h.wait_message_box(title="Notepad")
        self.assertIn("Untitled", box.text)
        self.assertEqual(set(box.buttons), {IDYES, IDNO, IDCANCEL})
        self.assertEqual(len(self.h.message_boxes()), 1)
        self.h.answer_message_box(IDNO)
        self.h.wait_gone(NOTEPAD_TITLE)
        self.assertEqual(self.h.message_boxes(), [])
        self.assertIsNotNone(notepad.wait(10), "notepad still runs after the answer")


class ClipboardTest(E2ETestCase):
    TEXTS = [
        ("ascii", "plain text 123"),
        ("latin", "Grüße, déjà vu, Ærø"),
        ("cyrillic and greek", "Привет, Καλημέρα"),
        ("cjk", "你好，世界"),
        ("outside the BMP", "emoji \U0001F600 and \U00020BB7"),
        ("line breaks", "line one\r\nline two\r\n"),
        ("quotes and backslashes", 'say "hi" \\ C:\\path\\ end\\'),
        ("blanks", "  leading and trailing  "),
        ("empty", ""),
    ]

    def test_set_and_get_round_trip(self):
        for name, text in self.TEXTS:
            with self.subTest(name):
                self.h.clip_set(text)
                self.assertEqual(self.h.clip_get(), text)
                self.assertIn(CF_UNICODETEXT, [f for f, _ in self.h.clip_formats()])

    def test_cleared_clipboard_has_no_text(self):
        self.h.clip_set("something")
        self.h.clip_clear()
        self.assertIsNone(self.h.clip_get())
        self.assertEqual(self.h.clip_formats(), [])

    def test_text_set_by_the_probe_pastes_into_notepad(self):
        # The probe's process has ended before notepad reads the clipboard: its data must
        # stay and no reader may wait for it.
        self.h.start_notepad()
        self.h.clip_set("pasted Ünïcode")
        self.h.key("ctrl+v")
        self.h.wait_notepad_text("pasted Ünïcode")


class PathsAndEvidenceTest(E2ETestCase):
    def test_paths_convert_as_winepath_does(self):
        paths = [
            self.h.roaming_dir,
            os.path.join(self.h.program_roaming_dir, "verbantine.cfg"),
            self.h.exe,
            "/tmp",
            "/",
        ]
        for path in paths:
            with self.subTest(path):
                expected = subprocess.run(["winepath", "-w", path], capture_output=True,
                                          text=True, timeout=60).stdout.strip()
                self.assertEqual(self.h.to_windows(path), expected)
                self.assertEqual(self.h.to_unix(expected), os.path.realpath(path))

    def test_user_folders_are_the_wine_users(self):
        for folder, tail in ((self.h.roaming_dir, "AppData/Roaming"),
                             (self.h.local_dir, "AppData/Local")):
            self.assertTrue(os.path.isdir(folder), folder)
            self.assertTrue(folder.endswith(tail), folder)
            self.assertTrue(folder.startswith(os.path.join(self.h.prefix, "drive_c", "users")))

    def test_screenshot_is_a_png_of_the_screen(self):
        path = self.h.screenshot("-selftest.png")
        self.addCleanup(os.remove, path)
        with open(path, "rb") as f:
            header = f.read(24)
        self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", header[16:24])
        self.assertEqual((width, height), (1280, 1024))

    def test_failure_keeps_evidence_and_ends_processes(self):
        class Failing(E2ETestCase):
            def test_fails_with_notepad_open(inner):
                inner.h.start_notepad()
                inner.fail("on purpose")

        case = Failing("test_fails_with_notepad_open")
        started = time.time()
        result = unittest.TestResult()
        case.run(result)
        self.assertEqual(len(result.failures), 1)
        self.assertIn("on purpose", result.failures[0][1])
        shot = case.h.artifact_path(".png")
        notes = case.h.artifact_path(".txt")
        for path in (shot, notes):
            self.assertGreaterEqual(os.path.getmtime(path), started - 1, path)
        with open(shot, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        with open(notes, encoding="utf-8") as f:
            self.assertIn("class='Notepad'", f.read())
        # The notepad the failing test started is gone with its cleanup.
        self.assertFalse([w for w in self.h.windows() if w.cls == "Notepad"])
        for path in [shot, notes] + case.h.log_paths:
            os.remove(path)


if __name__ == "__main__":
    harness.main()

"""The global hot keys: a combination that another program holds is reported at the start and
the program runs on with the other one; the end of the program frees both; a string picked
after the hot key arrives with its value macros expanded."""

import contextlib
import os
import select
import shutil
import signal
import subprocess

import harness
from dialog_case import USER_TEXT, call_up_dialog
from harness import E2ETestCase, IDOK, PROGRAM_TITLE, wait_until

MOD_CONTROL = 2
VK_U, VK_O = 0x55, 0x4F
ERROR_CAPTION = "Verbantine error"
MAIN_HOTKEY_ERROR = ("Error registering main hotkey combination for Verbantine. Please, select "
                     "another combination.")
QUICK_HOTKEY_ERROR = ("Error registering hotkey combination for quick pasting latest pasted "
                      "string. Please, select another combination.")

ENV_NAME, ENV_VALUE = "VB_E2E_MACRO_VALUE", "sixty-one apples"


def start_settled(h):
    """Waits until the start-up has run to its end (the backup date is written after the hot
    keys are registered)."""
    h.wait_settings(lambda s: "lastbackupdate" in s.get("stat", {}),
                    what="LastBackupDate in " + h.settings_file)


class HotKeyHolder:
    """`vbprobe hold-hotkey`: another program that owns a hot key until close()."""

    def __init__(self, h, mods, vk, timeout=30):
        self.popen = subprocess.Popen(["wine", h.probe, "hold-hotkey", str(mods), str(vk)],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, start_new_session=True)
        readable, _, _ = select.select([self.popen.stdout], [], [], timeout)
        line = self.popen.stdout.readline().strip() if readable else b""
        if line != b"ready":
            self.close()
            raise AssertionError("vbprobe hold-hotkey %d %d answered %r" % (mods, vk, line))

    def close(self):
        with contextlib.suppress(OSError):
            self.popen.stdin.close()
        try:
            self.popen.wait(timeout=10)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.popen.pid, signal.SIGKILL)
            self.popen.wait(timeout=10)


class HotKeyTest(E2ETestCase):
    def hotkey_free(self, mods, vk):
        """Whether the probe can register the hot key (it releases it at once)."""
        rc, out = self.h.probe_run("try-hotkey", mods, vk)
        if rc not in (0, 1):
            raise AssertionError("vbprobe try-hotkey %d %d failed: %r" % (mods, vk, out))
        return out.strip() == "free"


    # ---- a hot key that another program holds ----

    def check_taken_hot_key(self, held_vk, message, other_key):
        holder = HotKeyHolder(self.h, MOD_CONTROL, held_vk)
        self.addCleanup(holder.close)
        notepad = self.h.start_notepad()
        program = self.h.spawn_program()

        box = self.h.wait_message_box(timeout=20, title=ERROR_CAPTION)
        self.assertEqual(box.text, message)
        self.assertEqual(list(box.buttons), [IDOK])
        self.h.answer_message_box(IDOK, title=ERROR_CAPTION)
        wait_until(lambda: not self.h.message_boxes(ERROR_CAPTION), 10, "the message box to go")

        # The start-up goes on to its end, with no second message.
        program.window = wait_until(lambda: self.h.find_window(PROGRAM_TITLE), 20,
                                    "the program's window")
        start_settled(self.h)
        self.assertEqual(self.h.message_boxes(ERROR_CAPTION), [])
        self.assertTrue(program.running)
        self.assertFalse(self.hotkey_free(MOD_CONTROL, held_vk), "the holder lost its hot key")

        # The box has no owner while the dialog is hidden: closing it activates no invisible
        # window of the program, which would keep the keyboard from the user.
        self.assertNotEqual(self.h.foreground().title, PROGRAM_TITLE)

        # The other hot key is the program's and works (the quick-paste key, with nothing pasted
        # yet, shows the dialog as the main one does). Under Wine the X focus does not come back
        # to notepad by itself when the box goes: a click into notepad, as a user would make.
        self.h.xdotool("mousemove", "--sync", "--window", notepad.xid, 100, 100)
        self.h.xdotool("click", 1)
        self.h.focus_x_window(notepad.xid, notepad.window.hwnd)
        call_up_dialog(self.h, other_key)
        self.h.key("Escape")
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")
        self.assertEqual(self.h.quit_program(program), 0)

    def test_main_hot_key_held_elsewhere_is_reported(self):
        self.check_taken_hot_key(VK_U, MAIN_HOTKEY_ERROR, "ctrl+o")

    def test_quick_paste_hot_key_held_elsewhere_is_reported(self):
        self.check_taken_hot_key(VK_O, QUICK_HOTKEY_ERROR, "ctrl+u")

    # ---- the end of the program ----

    def test_quit_frees_both_hot_keys(self):
        program = self.h.start_program()
        start_settled(self.h)
        for vk in (VK_U, VK_O):
            self.assertFalse(self.hotkey_free(MOD_CONTROL, vk), "hot key %#x is free" % vk)
        self.assertEqual(self.h.quit_program(program), 0)
        for vk in (VK_U, VK_O):
            self.assertTrue(self.hotkey_free(MOD_CONTROL, vk), "hot key %#x is still taken" % vk)

    # ---- value macros ----

    def write_common_db(self):
        """The demo database with more strings in its folder Macros (id 9, after its three
        strings) and a dictionary entry whose value holds a macro itself."""
        os.makedirs(self.h.program_roaming_dir, exist_ok=True)
        shutil.copyfile(self.h.demo_db, self.h.common_db)
        sql = """
            INSERT INTO common VALUES(101, 9, 4, 2, 'Quoted clipboard', '"%ClipAsPlainText()%"',
                                      0, 0, 0, 0, '', '');
            INSERT INTO common VALUES(102, 9, 5, 2, 'Environment', 'From the environment: %Env({env})%.',
                                      0, 0, 0, 0, '', '');
            INSERT INTO common VALUES(103, 9, 6, 2, 'Nested', '%Dictionary(Closing)%',
                                      0, 0, 0, 0, '', '');
            INSERT INTO dictionary VALUES(101, 0, 3, 2, 'Closing',
                                          'Kind regards, %Dictionary(My name)%', 0, 0, '', '');
        """.format(env=ENV_NAME)
        subprocess.run(["sqlite3", "-batch", self.h.common_db], input=sql, text=True,
                       capture_output=True, timeout=30, check=True)

    def test_picked_string_arrives_with_its_macros_expanded(self):
        self.write_common_db()
        os.environ[ENV_NAME] = ENV_VALUE  # the program inherits it through wine
        self.addCleanup(os.environ.pop, ENV_NAME, None)
        notepad = self.h.start_notepad()
        self.h.start_program()
        start_settled(self.h)
        self.h.clip_set(USER_TEXT)

        # (folder label, string label, the text pasted); label keys: the digit selects an item
        # of the level, with Ctrl it opens a folder or pastes a string.
        cases = [
            ("2", "3", "Best regards,\r\nJane Example\r\njane@example.com"),  # Letters/Signature
            ("3", "4", '"%s"' % USER_TEXT),
            ("3", "5", "From the environment: %s." % ENV_VALUE),
            ("3", "6", "Kind regards, Jane Example"),
        ]
        for folder, string, expected in cases:
            with self.subTest(expected):
                # Windows gives notepad the focus back after a paste; under Wine the X focus
                # does not follow when the dialog's window goes.
                self.h.focus_x_window(notepad.xid, notepad.window.hwnd)
                self.h.key("ctrl+a")  # the paste replaces what the last one left
                call_up_dialog(self.h)
                self.h.key(folder, "ctrl+" + folder, "ctrl+" + string)
                self.h.wait_notepad_text(expected)
                wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10,
                           "the dialog to hide")
                wait_until(lambda: self.h.clip_get() == USER_TEXT, 10, "the user's clipboard back")


if __name__ == "__main__":
    harness.main()

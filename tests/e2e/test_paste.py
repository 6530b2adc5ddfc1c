"""The main road: a hot key in notepad brings up the String Selection dialog box, a pick pastes
the string into notepad, and the user's clipboard comes back."""

import harness
from dialog_case import (PASTE_AGAIN, THANK_YOU, USER_TEXT, WM_LBUTTONDOWN, WM_MOUSEMOVE,
                         WM_TRAYICON_NOTIFY, DialogTestCase, dialog_x_geometry)
from harness import PROGRAM_TITLE, wait_until


class PasteTest(DialogTestCase):
    def test_dialog_shows_centred_on_the_screen_of_the_target(self):
        # SelDlgPlace 0 (the default): the middle of the target's monitor work area. The test
        # screen is one monitor without taskbar, its work area the whole X screen.
        self.call_up_dialog()
        x, y, width, height = dialog_x_geometry(self.h)
        screen = self.h.xdotool("getdisplaygeometry").split()
        screen_width, screen_height = int(screen[0]), int(screen[1])
        self.assertLessEqual(abs(x - (screen_width - width) // 2), 1, (x, width, screen_width))
        self.assertLessEqual(abs(y - (screen_height - height) // 2), 1, (y, height, screen_height))
        self.h.screenshot("-centred.png")

    def test_enter_pastes_the_selected_string(self):
        self.call_up_dialog()
        # Letters (second folder) open, then its second string.
        self.h.key("Down", "Return", "Down", "Down", "Return")
        self.assert_pasted(THANK_YOU)

    def test_right_arrow_pastes(self):
        self.call_up_dialog()
        self.h.key("Down", "Return", "Down", "Down", "Right")
        self.assert_pasted(THANK_YOU)

    def test_ctrl_label_key_pastes_and_plain_label_selects(self):
        self.call_up_dialog()
        # 2 selects Letters, Ctrl+2 opens it (the labels move to its strings), Ctrl+2 pastes.
        self.h.key("2", "ctrl+2", "ctrl+2")
        self.assert_pasted(THANK_YOU)

    def test_quick_paste_repeats_without_the_dialog(self):
        self.call_up_dialog()
        self.h.key("Return", "Down", "Down", "Return")
        self.assert_pasted(PASTE_AGAIN)
        # Windows has given notepad the focus back; under Wine the X focus does not follow when
        # the dialog's window goes, so it is given back here before the next key.
        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)
        self.h.key("ctrl+o")
        self.h.wait_notepad_text(PASTE_AGAIN + PASTE_AGAIN)
        self.assertFalse(self.h.find_window(PROGRAM_TITLE).visible)
        wait_until(lambda: self.h.clip_get() == USER_TEXT, 10, "the user's clipboard back")

    def test_tray_click_shows_the_dialog_and_its_pick_pastes(self):
        # What the notification area sends: the pointer moves over the icon (the target is
        # recorded), then a press of the left button.
        self.h.post(PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_MOUSEMOVE)
        self.h.post(PROGRAM_TITLE, WM_TRAYICON_NOTIFY, 1, WM_LBUTTONDOWN)
        wait_until(lambda: (self.h.find_window(PROGRAM_TITLE).visible and
                            self.h.foreground().title == PROGRAM_TITLE), 10,
                   "the dialog to be visible and in front")
        self.h.key("Down", "Return", "Down", "Down", "Return")
        self.assert_pasted(THANK_YOU)

    def test_escape_hides_and_pastes_nothing(self):
        self.call_up_dialog()
        self.h.key("Escape")
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")
        wait_until(lambda: self.h.foreground().hwnd == self.notepad.window.hwnd, 10,
                   "notepad back in front")
        self.assertEqual(self.h.notepad_text(), "")
        self.assertEqual(self.h.clip_get(), USER_TEXT)


if __name__ == "__main__":
    harness.main()

"""Picks with the mouse in the String Selection dialog box: a double click on a folder opens it
and one on a string pastes the string; the buttons of the strip at the dialog's bottom right
close the dialog, copy the selected string and paste it."""

import harness
from dialog_case import DialogTestCase, THANK_YOU, USER_TEXT
from harness import PROGRAM_TITLE, wait_until


IDC_TREE = 1006
IDC_TOOLBAR = 1040
# The strip's buttons from the left, each in a cell 22 pixels wide and 20 high.
CLOSE_BUTTON, COPY_BUTTON, PASTE_BUTTON = 0, 1, 2
BUTTON_CELL_WIDTH, BUTTON_CELL_HEIGHT = 22, 20


def center(rect):
    left, top, right, bottom = rect
    return (left + right) // 2, (top + bottom) // 2


class MousePicksTest(DialogTestCase):
    def setUp(self):
        super().setUp()
        # The pointer is left where no dialog of a later test shows its tooltips.
        self.addCleanup(self.h.xdotool, "mousemove", 0, 0)

    def item_point(self, text):
        """The middle of a shown tree item's text, checked to lie inside the tree."""
        rect = wait_until(lambda: self.h.tree_item_rect(PROGRAM_TITLE, text), 10,
                          "the tree item %r to be shown" % text)
        x, y = center(rect)
        left, top, right, bottom = self.h.child_rect(PROGRAM_TITLE, IDC_TREE)
        self.assertTrue(left <= x < right and top <= y < bottom,
                        "item %r at %r lies outside the tree %r" % (text, rect,
                                                                   (left, top, right, bottom)))
        return x, y

    def button_point(self, index):
        """The middle of a button of the strip (its icon is centred in its cell)."""
        strip = self.h.child_rect(PROGRAM_TITLE, IDC_TOOLBAR)
        self.assertIsNotNone(strip, "the dialog has no control %d" % IDC_TOOLBAR)
        left, top, right, bottom = strip
        x = left + index * BUTTON_CELL_WIDTH + BUTTON_CELL_WIDTH // 2
        y = top + BUTTON_CELL_HEIGHT // 2
        self.assertTrue(x < right and y < bottom, "the strip %r holds no button %d" % (strip,
                                                                                     index))
        return x, y

    def select_thank_you(self):
        # Letters (the second folder) open, then its second string.
        self.h.key("Down", "Return", "Down", "Down")

    # ---- double clicks ----

    def test_double_click_opens_a_folder_and_pastes_a_string(self):
        self.call_up_dialog()
        self.assertIsNone(self.h.tree_item_rect(PROGRAM_TITLE, "Thank you"),
                          "Letters is open before the double click")
        self.h.click(*self.item_point("Letters"), repeat=2)
        # The folder opens (once: the tree does not toggle it a second time on its own) and
        # nothing is pasted.
        thank_you = self.item_point("Thank you")
        self.assertTrue(self.h.find_window(PROGRAM_TITLE).visible)
        self.assertEqual(self.h.notepad_text(), "")

        self.h.click(*thank_you, repeat=2)
        self.assert_pasted(THANK_YOU)

    # ---- the buttons ----

    def test_paste_button_pastes_the_selected_string(self):
        self.call_up_dialog()
        self.h.key("Down")
        # With a folder selected the paste button is disabled: a click on it does nothing. (Had
        # it pasted, the folder would be open now and the keys below would select another
        # item; input is handled in order, so the click comes before them.)
        self.h.click(*self.button_point(PASTE_BUTTON))
        self.h.key("Return", "Down", "Down")
        wait_until(lambda: self.h.tree_item_rect(PROGRAM_TITLE, "Thank you"), 10,
                   "Letters to be open")
        self.assertEqual(self.h.notepad_text(), "")
        paste = self.button_point(PASTE_BUTTON)
        self.h.xdotool("mousemove", "--sync", *paste)
        self.h.screenshot("-dialog.png")
        self.h.click(*paste)
        self.assert_pasted(THANK_YOU)

    def test_copy_button_copies_the_selected_string(self):
        self.call_up_dialog()
        self.select_thank_you()
        self.h.click(*self.button_point(COPY_BUTTON))
        self.wait_hidden_and_notepad_in_front()
        wait_until(lambda: self.h.clip_get() == THANK_YOU, 10, "the string on the clipboard")
        self.assertEqual(self.h.notepad_text(), "")

    def test_close_button_hides_the_dialog(self):
        self.call_up_dialog()
        self.select_thank_you()
        self.h.click(*self.button_point(CLOSE_BUTTON))
        self.wait_hidden_and_notepad_in_front()
        self.assertEqual(self.h.notepad_text(), "")
        self.assertEqual(self.h.clip_get(), USER_TEXT)


if __name__ == "__main__":
    harness.main()

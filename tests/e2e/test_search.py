"""The search box of the String Selection dialog box: typed text narrows the tree to the
matching strings, the found string is pasted into notepad, and hiding the dialog ends the
search."""

import harness
from dialog_case import DialogTestCase, THANK_YOU, PASTE_AGAIN
from harness import PROGRAM_TITLE, wait_until



class SearchTest(DialogTestCase):
    def visible_tooltips(self):
        return [w for w in self.h.windows() if w.cls == "tooltips_class32" and w.visible and
                w.pid == self.program.window.pid]

    def test_found_string_is_pasted(self):
        self.call_up_dialog()
        # Ctrl+F into the search box; the tree then holds only Letters with its string
        # "Thank you" (unfiltered, the first folder would be Getting started).
        self.h.key("ctrl+f")
        self.h.type_text("THANK")
        # Ctrl+Enter in the box acts on the first item (opens the folder), Down moves into the
        # tree onto the found string, whose tooltip shows beside the dialog.
        self.h.key("ctrl+Return", "Down")
        wait_until(self.visible_tooltips, 10, "the tooltip of the selected string")
        self.h.screenshot("-search.png")
        self.h.key("Return")
        self.assert_pasted(THANK_YOU)
        wait_until(lambda: not self.visible_tooltips(), 10, "the tooltip to go with the dialog")

    def test_hiding_ends_the_search(self):
        self.call_up_dialog()
        self.h.key("ctrl+f")
        self.h.type_text("thank")
        self.h.key("Escape")
        wait_until(lambda: not self.h.find_window(PROGRAM_TITLE).visible, 10, "the dialog to hide")
        self.h.focus_x_window(self.notepad.xid, self.notepad.window.hwnd)
        self.call_up_dialog()
        # The whole tree again: Getting started, its second string.
        self.h.key("Return", "Down", "Down", "Return")
        self.assert_pasted(PASTE_AGAIN)


if __name__ == "__main__":
    harness.main()

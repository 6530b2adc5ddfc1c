// Sends typed text and a key sequence into a real notepad and reads its text back.
#include "engine/key_sequence_player.h"
#include "notepad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NotepadTypingTest, TypedTextAndKeySequenceReachNotepad) {
    Notepad notepad;
    ASSERT_TRUE(notepad.Start()) << notepad.Problem();
    ASSERT_TRUE(notepad.Focus());

    TypeText(L"Vb \x00C4\x20AC\r");
    EXPECT_EQ(notepad.WaitForText(L"Vb \x00C4\x20AC\r\n"), L"Vb \x00C4\x20AC\r\n");

    // Backspace joins the lines again; X without Shift types a small x; Shift applies to Y
    // only; Home and Delete remove the first letter.
    KeySequencePlayer player;
    player.Play(L"BACKSPACE_#8364_X_SHIFT_Y_^Z_#128512_HOME_DELETE");
    const CString expected = L"b \x00C4\x20AC\x20ACxYZ\xD83D\xDE00";
    EXPECT_EQ(notepad.WaitForText(expected), expected.str());
}

} // namespace

// Drives a modal dialog of the test's own thread as a user would: a second thread waits for
// the dialog to come up in front, then presses keys and clicks its controls through
// SendInput, and closes the dialog when it is still open at the deadline.
#pragma once

#include "framework/cstring.h"

#include <functional>
#include <thread>

class DialogDriver {
public:
    // caption: the dialog's window text; steps run on the driver's thread once the dialog
    // is the foreground window.
    DialogDriver(const CString& caption, std::function<void(HWND dialog)> steps);
    ~DialogDriver(); // joins the thread

    // Whether the dialog came up and the steps ran.
    bool StepsRan() const { return m_stepsRan; }
    // Whether the dialog was still open at the deadline and had to be closed.
    bool TimedOut() const { return m_timedOut; }

private:
    void Run(std::function<void(HWND)> steps);

    CString m_caption;
    bool m_stepsRan = false;
    bool m_timedOut = false;
    std::thread m_thread;
};

// ---- Input of the steps ----
void Press(WORD vk);                // key-down and key-up
void Chord(WORD modifier, WORD vk); // modifier held around the key
void KeyDown(WORD vk);
void KeyUp(WORD vk);
// A left click in the middle of the dialog's control; a double click with twice.
void ClickControl(HWND dialog, int id, bool twice = false);
// A double click on a tree item's text.
void DoubleClickTreeItem(HWND tree, HTREEITEM item);
// Polls until done holds or about 10 s have passed; returns its last value.
bool WaitFor(const std::function<bool()>& done);

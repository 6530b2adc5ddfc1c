// Drives a dialog of the test's own thread as a user would: a second thread waits for the
// dialog to come up in front, then presses keys and clicks its controls through SendInput,
// waits for the dialog to close or hide, and closes it when it is still shown at the deadline.
#pragma once

#include "framework/cstring.h"

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <thread>

class DialogDriver {
public:
    // caption: the dialog's window text; steps run on the driver's thread once the dialog
    // is the foreground window.
    // With waitForClose false the thread ends after the steps, the dialog left as it is.
    DialogDriver(const CString& caption, std::function<void(HWND dialog)> steps,
                 bool waitForClose = true);
    ~DialogDriver(); // joins the thread

    // Waits for the thread to end; the results below are final only after it.
    void Join();

    // Whether the thread is done (the dialog has closed or was closed at the deadline).
    bool Finished() const { return m_finished; }
    // Pumps the test thread's messages, through the windows' PreTranslateMessage as the
    // program's loop does, until the thread is done.
    void PumpUntilFinished() const;
    // Whether the dialog came up and the steps ran.
    bool StepsRan() const { return m_stepsRan; }
    // Whether the dialog was still open at the deadline and had to be closed.
    bool TimedOut() const { return m_timedOut; }

private:
    void Run(std::function<void(HWND)> steps);

    CString m_caption;
    bool m_stepsRan = false;
    bool m_waitForClose;
    bool m_timedOut = false;
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

// ---- Input of the steps ----
void Press(WORD vk);                // key-down and key-up
void Chord(WORD modifier, WORD vk); // modifier held around the key
void KeyDown(WORD vk);
// Types the text as UTF-16 code units (KEYEVENTF_UNICODE).
void TypeUnicode(const wchar_t* text);
void KeyUp(WORD vk);
// A left click in the middle of the dialog's control; a double click with twice.
void ClickControl(HWND dialog, int id, bool twice = false);
// A double click on a tree item's text.
void DoubleClickTreeItem(HWND tree, HTREEITEM item);
// The window text of the first child window of the class, depth first.
CString ChildText(HWND parent, const wchar_t* className);
// Polls until done holds or about 10 s have passed; returns its last value.
bool WaitFor(const std::function<bool()>& done);

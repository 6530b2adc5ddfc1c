/*
 * Keeps a text waiting and counts down the tries until a loader accepts it or none are left.
 */
#include "config/html_window/page_load_retry.h"

void PageLoadRetry::Start(const CString& text, int tries) {
    m_text = text;
    m_triesLeft = tries > 0 ? tries : 1;
    m_waiting = true;
}

void PageLoadRetry::Cancel() {
    m_waiting = false;
    m_triesLeft = 0;
    m_text = CString();
}

PageLoadRetry::Outcome PageLoadRetry::Try(const Loader& load) {
    if (!m_waiting)
        return Outcome::Idle;
    // Cleared during the call, so a Try made from inside load returns Idle and does not load
    // twice.
    m_waiting = false;
    if (SUCCEEDED(load(m_text))) {
        Cancel();
        return Outcome::Loaded;
    }
    if (--m_triesLeft > 0) {
        m_waiting = true;
        return Outcome::Waiting;
    }
    return Outcome::GaveUp;
}

CString PageLoadRetry::TakeText() {
    CString text = m_text;
    m_text = CString();
    return text;
}

// The page that waits for the browser's document: tried when the document is complete and on
// every retry tick, until it loads or its tries run out.
#pragma once

#include "framework/cstring.h"

#include <windows.h>

#include <functional>

class PageLoadRetry {
public:
    enum class Outcome {
        Idle,    // nothing waits (or an attempt is already running)
        Loaded,  // the page is the document now
        Waiting, // not yet; tries are left
        GaveUp,  // the last try failed; TakeText gives the page back
    };
    using Loader = std::function<HRESULT(const CString& text)>;

    // Waits with text for at most tries attempts (at least one).
    void Start(const CString& text, int tries);
    void Cancel();
    bool IsWaiting() const { return m_waiting; }

    // One attempt with load. A call made from inside load (loading completes a document too)
    // does nothing.
    Outcome Try(const Loader& load);
    // The page that could not be loaded; empties it.
    CString TakeText();

private:
    CString m_text;
    int m_triesLeft = 0;
    bool m_waiting = false;
};

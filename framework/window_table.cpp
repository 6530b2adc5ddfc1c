/*
 * Keeps one process-wide map from window handles to attachments, behind free functions that
 * forward to it. Lookups share the lock and can run side by side, while changes hold it alone. The
 * lock covers one call only, so a lookup followed by a change is not a single atomic step.
 */
#include "framework/window_table.h"

#include <unordered_map>

namespace {

// The table's lock, held by one writer or by readers for the life of the object.
class ExclusiveLock {
public:
    explicit ExclusiveLock(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
    ~ExclusiveLock() { ReleaseSRWLockExclusive(&m_lock); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    SRWLOCK& m_lock;
};

class SharedLock {
public:
    explicit SharedLock(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockShared(&m_lock); }
    ~SharedLock() { ReleaseSRWLockShared(&m_lock); }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;

private:
    SRWLOCK& m_lock;
};

class WindowTable {
public:
    void Add(HWND hWnd, const WindowAttachment& attachment) {
        const ExclusiveLock lock(m_lock);
        m_entries[hWnd] = attachment;
    }

    // Returns a copy made under the lock, so the caller's result stays intact when another thread
    // changes or removes the entry.
    WindowAttachment Find(HWND hWnd) {
        const SharedLock lock(m_lock);
        const auto it = m_entries.find(hWnd);
        return it == m_entries.end() ? WindowAttachment{} : it->second;
    }

    // Changes the object only and keeps super; a window without an entry is not added.
    void SetObject(HWND hWnd, CWnd* wnd) {
        const ExclusiveLock lock(m_lock);
        const auto it = m_entries.find(hWnd);
        if (it != m_entries.end())
            it->second.wnd = wnd;
    }

    void Remove(HWND hWnd) {
        const ExclusiveLock lock(m_lock);
        m_entries.erase(hWnd);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::unordered_map<HWND, WindowAttachment> m_entries;
};

// Built on first use, which C++ guarantees happens once even when threads race here.
WindowTable& Table() {
    static WindowTable table;
    return table;
}

} // namespace

void AddWindowAttachment(HWND hWnd, const WindowAttachment& attachment) {
    Table().Add(hWnd, attachment);
}

WindowAttachment FindWindowAttachment(HWND hWnd) {
    return Table().Find(hWnd);
}

void SetAttachedObject(HWND hWnd, CWnd* wnd) {
    Table().SetObject(hWnd, wnd);
}

void RemoveWindowAttachment(HWND hWnd) {
    Table().Remove(hWnd);
}

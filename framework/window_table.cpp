#include "framework/window_table.h"

#include <unordered_map>

namespace {

class WindowTable {
public:
    void Add(HWND hWnd, const WindowAttachment& attachment) {
        AcquireSRWLockExclusive(&m_lock);
        try {
            m_entries[hWnd] = attachment;
        } catch (...) {
            ReleaseSRWLockExclusive(&m_lock);
            throw;
        }
        ReleaseSRWLockExclusive(&m_lock);
    }

    WindowAttachment Find(HWND hWnd) {
        AcquireSRWLockShared(&m_lock);
        const auto it = m_entries.find(hWnd);
        const WindowAttachment found = it == m_entries.end() ? WindowAttachment{} : it->second;
        ReleaseSRWLockShared(&m_lock);
        return found;
    }

    void SetObject(HWND hWnd, CWnd* wnd) {
        AcquireSRWLockExclusive(&m_lock);
        const auto it = m_entries.find(hWnd);
        if (it != m_entries.end())
            it->second.wnd = wnd;
        ReleaseSRWLockExclusive(&m_lock);
    }

    void Remove(HWND hWnd) {
        AcquireSRWLockExclusive(&m_lock);
        m_entries.erase(hWnd);
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::unordered_map<HWND, WindowAttachment> m_entries;
};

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

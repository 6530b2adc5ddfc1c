// The configuration window's m_bModified: the view's database was changed since it was opened
// or last copied back. It reads and assigns as a bool; each assignment of true also runs the
// window's hook, which marks the working copy on disk as holding unsaved changes.
#pragma once

#include <functional>
#include <utility>

class ModifiedFlag {
public:
    explicit ModifiedFlag(std::function<void()> onSet) : m_onSet(std::move(onSet)) {}
    ModifiedFlag(const ModifiedFlag&) = delete;
    ModifiedFlag& operator=(const ModifiedFlag&) = delete;

    ModifiedFlag& operator=(bool value) {
        m_value = value;
        if (value && m_onSet)
            m_onSet();
        return *this;
    }
    operator bool() const { return m_value; }

private:
    bool m_value = false;
    std::function<void()> m_onSet;
};

// Helpers of the store tests: a temporary folder for database files and a recorder of
// message boxes.
#pragma once

#include "framework/msgbox.h"

#include <ostream>
#include <vector>

// Lets GoogleTest show a CString's text in a failure.
inline void PrintTo(const CString& text, std::ostream* out) {
    *out << '"' << text.ToUtf8() << '"';
}

// A uniquely named folder under the user's temp folder; removed with its files at the end.
class TempDbFolder {
public:
    TempDbFolder();
    ~TempDbFolder();
    TempDbFolder(const TempDbFolder&) = delete;
    TempDbFolder& operator=(const TempDbFolder&) = delete;

    CString File(const wchar_t* name) const { return m_path + name; }

private:
    CString m_path; // with a trailing backslash
};

struct RecordedBox {
    CString text;
    UINT type;
};

// Records every message box while it lives and answers IDOK.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<RecordedBox>& Boxes() const { return m_boxes; }

private:
    std::vector<RecordedBox> m_boxes;
    MessageBoxHandler m_previous;
};

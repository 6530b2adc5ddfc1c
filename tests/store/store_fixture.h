// Helpers of the store tests: CStrings in failure messages, the test folders and files, and
// recorded message boxes.
#pragma once

#include "message_boxes.h"
#include "test_files.h"

#include <ostream>

// Lets GoogleTest show a CString's text in a failure.
inline void PrintTo(const CString& text, std::ostream* out) {
    *out << '"' << text.ToUtf8() << '"';
}

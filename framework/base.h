// Common definitions for every file of the framework and the program.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>

#include <cassert>

#define VB_ASSERT(expr) assert(expr)

// Base for classes that own a resource and must not be copied.
class NonCopyable {
protected:
    NonCopyable() = default;
    ~NonCopyable() = default;

public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

class CString;

// The system's text for an error code of GetLastError (without the trailing line break).
CString GetLastErrorText(DWORD error);

// Writes a diagnostic line with the text of GetLastError() to the debugger output.
void TraceLastError(const wchar_t* what);

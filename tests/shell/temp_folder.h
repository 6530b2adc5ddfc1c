// A uniquely named folder under the user's temp folder, removed with its files at the end.
#pragma once

#include "framework/cstring.h"

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing backslash.
    const CString& Path() const { return m_path; }
    CString File(const wchar_t* name) const { return m_path + name; }

private:
    CString m_path;
};

// Writes text to a file as UTF-16 LE with a byte-order mark (the form the profile functions
// read as Unicode).
void WriteUtf16File(const CString& path, const CString& text);

// Files for the tests: a temporary folder, whole-file reads and writes, and removal of trees.
#pragma once

#include "framework/cstring.h"

#include <memory>
#include <string>

// A uniquely named folder under the user's temp folder (or the given one, emptied first),
// removed with everything in it at the end unless kept.
class TestFolder {
public:
    TestFolder();
    explicit TestFolder(const CString& path);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder with a trailing backslash.
    const CString& Path() const { return m_path; }
    CString File(const wchar_t* name) const { return m_path + name; }
    // Creates a subfolder (and its parents) and returns it with a trailing backslash.
    CString Folder(const wchar_t* name) const;

    void Keep() { m_keep = true; }

private:
    CString m_path;
    bool m_keep = false;
};

// The folder that the environment variable names, plus the subfolder when given, emptied and
// kept for a check that reads it after the test; without the variable, a temporary folder.
std::unique_ptr<TestFolder> FolderForLaterCheck(const wchar_t* variable,
                                                const CString& subfolder = CString());

// Removes a folder with everything in it.
void RemoveFolderTree(const CString& folder);

void WriteFileBytes(const CString& path, const std::string& bytes);
// The whole file; a file that cannot be opened fails the test.
std::string ReadFileBytes(const CString& path);
// A file or a folder.
bool PathExists(const CString& path);

// Writes text to a file as UTF-16 LE with a byte-order mark (the form the profile functions
// read as Unicode).
void WriteUtf16File(const CString& path, const CString& text);

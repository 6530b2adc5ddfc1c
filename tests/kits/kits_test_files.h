// Files for the tests of the kits: a temporary folder and whole-file reads and writes.
#pragma once

#include "framework/cstring.h"

#include <string>

// A uniquely named folder under the user's temp folder, removed with its contents at the end.
class KitsTempDir {
public:
    KitsTempDir();
    ~KitsTempDir();
    KitsTempDir(const KitsTempDir&) = delete;
    KitsTempDir& operator=(const KitsTempDir&) = delete;

    // The folder with a trailing backslash.
    const CString& Path() const { return m_path; }
    CString File(const wchar_t* name) const { return m_path + name; }

private:
    CString m_path;
};

// Removes a folder with everything in it.
void RemoveTree(const CString& folder);

void WriteBytes(const CString& path, const std::string& bytes);
std::string ReadBytes(const CString& path);
bool PathExists(const CString& path);

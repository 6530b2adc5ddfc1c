/*
 * Keeps a small marker file beside a working copy, whose existence alone is the state: nothing
 * here reads its content back. The functions taking a path work on the copy they are given. Those
 * taking the local flag pick the global paths of that database and leave the disk alone unless it
 * has a separate copy.
 */
#include "store/unsaved_mark.h"

#include "settings/globals.h"
#include "store/file_names.h"

#include <string>

namespace {

const CString& WorkPath(bool local) {
    return local ? g_strLocalDbWorkPath : g_strCommonDbWorkPath;
}

const CString& DbPath(bool local) {
    return local ? g_strLocalDbPath : g_strCommonDbPath;
}

// An empty work path, or one naming the database file itself, counts as no copy.
bool HasWorkingCopy(bool local) {
    return !WorkPath(local).IsEmpty() && !FileNamesEqual(WorkPath(local), DbPath(local));
}

} // namespace

CString UnsavedMarkPath(const CString& workPath) {
    return workPath + L".unsaved";
}

bool HasUnsavedMark(const CString& workPath) {
    return !workPath.IsEmpty() &&
           GetFileAttributesW(UnsavedMarkPath(workPath)) != INVALID_FILE_ATTRIBUTES;
}

bool WriteUnsavedMark(const CString& workPath, const CString& dbPath) {
    // An existing mark is left untouched, so further changes cost only an attribute query instead
    // of a flushed write.
    if (HasUnsavedMark(workPath))
        return true;
    HANDLE file = CreateFileW(UnsavedMarkPath(workPath), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const std::string text = dbPath.ToUtf8() + "\r\n";
    DWORD written = 0;
    const bool ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size() && FlushFileBuffers(file);
    CloseHandle(file);
    return ok;
}

void RemoveUnsavedMark(const CString& workPath) {
    if (!workPath.IsEmpty())
        DeleteFileW(UnsavedMarkPath(workPath));
}

bool MarkWorkCopyChanged(bool local) {
    return HasWorkingCopy(local) && WriteUnsavedMark(WorkPath(local), DbPath(local));
}

bool WorkCopyHasUnsavedChanges(bool local) {
    return HasWorkingCopy(local) && HasUnsavedMark(WorkPath(local));
}

void ForgetWorkCopyChanges(bool local) {
    if (HasWorkingCopy(local))
        RemoveUnsavedMark(WorkPath(local));
}

/*
 * Wraps an argument in macro syntax, escaping end marks inside it.
 */
#include "config/macro_builders/macro_text_escape.h"

CString BuildMacroText(const wchar_t* name, const CString& argument) {
    CString escaped = argument;
    escaped.Replace(L")%", L"\\)%");
    return CString(L"%") + name + L"(" + escaped + L")%";
}

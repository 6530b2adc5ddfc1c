/*
 * Skips the program's name and the blanks after it: "C:\a b\p.exe" -a, with the name quoted, gives
 * -a, and null gives an empty text.
 */
#include "shell/command_line.h"

CString CommandLineTail(const wchar_t* fullCommandLine) {
    const wchar_t* p = fullCommandLine ? fullCommandLine : L"";
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            ++p;
        if (*p == L'"')
            ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            ++p;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return CString(p);
}

CString ProgramArguments() {
    return CommandLineTail(GetCommandLineW());
}

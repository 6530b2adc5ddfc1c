// The program's command line as the framework gives it: the text after the program's name.
#pragma once

#include "framework/cstring.h"

// The arguments part of a full command line (the program's name, quoted or not, and the
// blanks after it removed).
CString CommandLineTail(const wchar_t* fullCommandLine);

// CommandLineTail of this process's command line.
CString ProgramArguments();

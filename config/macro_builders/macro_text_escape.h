// The macro text that a builder dialog hands to the insert-macro menu.
#pragma once

#include "framework/cstring.h"

// "%name(argument)%", every ")%" of the argument written as "\)%" so that the macro ends
// where the builder means it to.
CString BuildMacroText(const wchar_t* name, const CString& argument);

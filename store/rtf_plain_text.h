// The plain text of an RTF string, as the selection dialog's hidden rich-edit control reads it.
#pragma once

#include "framework/cstring.h"

// Loads the RTF into the hidden control (replacing what it held) and returns its window text;
// "" while there is no such control.
CString RtfToPlainText(const CString& rtf);

// User-visible texts from the current language file, with the English default in the code.
#pragma once

#include "framework/cstring.h"

// The value of key in section of g_strLanguageFile, read into a buffer of maxChars characters
// (a longer value loses what does not fit, the terminator included), or the English default
// when the file, the section or the key is missing.
CString GetLangText(const wchar_t* section, const wchar_t* key, const wchar_t* englishDefault,
                    int maxChars = 256);

// Turns every "||" into a line break; only the call sites that show a text on several lines
// use it.
CString ExpandLineBreaks(const CString& text);

// Opens the help file's start page (page empty) or one of its pages through hh.exe.
void OpenHelp(const wchar_t* page = nullptr);

// User-visible texts from the current language file, with the English default in the code.
#pragma once

#include "framework/cstring.h"

#include <functional>

// The value of key in section of g_strLanguageFile, read into a buffer of maxChars characters
// (a longer value loses what does not fit, the terminator included), or the English default
// when the file, the section or the key is missing.
CString GetLangText(const wchar_t* section, const wchar_t* key, const wchar_t* englishDefault,
                    int maxChars = 256);

// Turns every "||" into a line break; only the call sites that show a text on several lines
// use it.
CString ExpandLineBreaks(const CString& text);

// Opens the help file's start page (page empty) or one of its pages through hh.exe: the
// parameters are g_strProgramFolder + "Verbantine.chm", followed by "::/Html/" + page for a
// page. Whether the viewer started is not examined.
void OpenHelp(const wchar_t* page = nullptr);
// Gives hh.exe a whole command line of its own (a help button's stored page path).
void RunHelpViewer(const CString& parameters);

// Starts the help viewer with its parameters (ShellExecuteW of "hh.exe" by default).
using HelpViewerRunner = std::function<void(const CString& parameters)>;
// Installs a runner (an empty one restores the shell's); returns the previous one.
HelpViewerRunner SetHelpViewerRunner(HelpViewerRunner runner);

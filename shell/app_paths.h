// The program's folders and files, and the command-line switches that move them.
#pragma once

#include "framework/cstring.h"

// Computes the folder and file globals, creates the per-user folders and applies the
// command-line switches of this process. Called once at start-up.
void SetupPaths();

// Replaces what SetupPaths does (tests give their own folders); null restores it.
void SetSetupPathsOverride(void (*setup)());

// The same from a given program path and command-line tail; the per-user folders are the
// given ones (each with a trailing backslash).
void SetupPathsFrom(const CString& programPath, const CString& arguments,
                    const CString& appDataFolder, const CString& localAppDataFolder);

// The value of a "-x=" switch in a command line padded with blanks: the text from after "="
// to the next blank. False when the switch is absent.
bool FindSwitchValue(const CString& paddedArguments, const wchar_t* sw, CString& value);

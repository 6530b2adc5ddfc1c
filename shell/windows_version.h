// Windows version tests, taken once by the String Selection dialog box.
#pragma once

// Windows Vista (6.0) or later.
bool IsVistaOrLater();

// Windows 2000 (5.0) or an older version.
bool IsWindows2000OrOlder();

// The program's 16x16 icons, loaded from its resources.
#pragma once

#include <windows.h>

// A new icon the caller destroys, or null.
HICON LoadSmallIcon(int id);

/*
 * Loads icon resources from the running program's own module, scaled to 16x16.
 */
#include "shell/small_icon.h"

HICON LoadSmallIcon(int id) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                         IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
}

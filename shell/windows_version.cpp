/*
 * Lets VerifyVersionInfoW compare the running system with a given version, field by field, under
 * the conditions set in a mask.
 */
#include "shell/windows_version.h"

#include "framework/base.h"

namespace {
bool VersionMatches(DWORD major, DWORD minor, BYTE majorCondition, bool withMinor) {
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    DWORD mask = VER_MAJORVERSION;
    ULONGLONG conditions = VerSetConditionMask(0, VER_MAJORVERSION, majorCondition);
    if (withMinor) {
        mask |= VER_MINORVERSION;
        conditions = VerSetConditionMask(conditions, VER_MINORVERSION, VER_EQUAL);
    }
    return VerifyVersionInfoW(&info, mask, conditions) != FALSE;
}
} // namespace

bool IsVistaOrLater() {
    // Comparing the major number is enough: 6.1 passes as 6.
    return VersionMatches(6, 0, VER_GREATER_EQUAL, false);
}

bool IsWindows2000OrOlder() {
    // The minor number must be 0 as well, which keeps out Windows XP (5.1).
    return VersionMatches(5, 0, VER_LESS_EQUAL, true);
}

// Rules of the start-up settings that need no window: database paths, the start counter and
// the automatic-backup schedule.
#pragma once

#include "framework/cstring.h"

#include <cstdint>

// The stored value that stands for "no path configured".
constexpr const wchar_t kNotSpecifiedPath[] = L"not_specified_path";

// "not_specified_path" becomes g_strAppDataFolder + textFileName; a path ending in exactly
// ".txt" or ".TXT" becomes the same path ending in ".db" (converted is then true).
CString ResolveDatabasePath(const CString& configured, const wchar_t* textFileName,
                            bool& converted);

// Reads the per-user start counter, adds one and stores it; 1 means the first start. A
// registry key that cannot be opened or created counts as 0 before the increment.
unsigned IncrementStartCounter();

// The key below HKEY_CURRENT_USER\Software that holds the counter ("Harrowind\Verbantine");
// tests point it elsewhere.
void SetStartCounterKey(const wchar_t* subKey);

// The default of [stat] LastBackupDate: 6 November 1980, 22:30:23 local time.
int DefaultLastBackupDate();

// Whether the automatic backup is due: at least `days` whole days since `last`, or `last`
// lies after `now`.
bool IsAutomaticBackupDue(int64_t now, uint32_t last, int days);

// The current time in seconds since 1 January 1970; replaceable for tests.
int64_t CurrentUnixTime();
void SetCurrentTimeSource(int64_t (*source)());

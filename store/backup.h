// The backup: one ZIP archive with the databases and the settings file, written into the
// folder of [main] BackupPath. Called by the start-up, the options page and the command alike.
#pragma once

#include "framework/base.h"

// Writes one archive; shows the success message only when asked (failures always). owner
// parents the folder creation's messages. True when the archive was written whole.
bool WriteBackupArchive(HWND owner, bool showMessage);

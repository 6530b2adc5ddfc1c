// Installs the windows of config/ into the shell's hooks and the engine's seams; the
// program's entry calls it once at start-up.
#pragma once

void InstallConfigHooks();

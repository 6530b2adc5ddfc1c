// Installs the functions through which the shell reaches the windows of config/.
#pragma once

void InstallConfigHooks();

// Installs the calls by which the shell reaches the windows of this layer (shell/config_hooks.h).
#pragma once

void InstallConfigHooks();

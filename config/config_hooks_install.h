// The one call by which the program's entry connects the shell to the windows of this folder.
#pragma once

// Fills GetConfigHooks() (shell/config_hooks.h) with this folder's windows.
void InstallConfigHooks();

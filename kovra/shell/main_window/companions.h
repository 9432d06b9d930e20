#pragma once

// The programs and files that may be installed beside Kovra. Each of these throws UserError when its own is missing,
// and none waits for it to end.

#include "kovra/procs/setup/installation.h"

namespace kovra {

void StartBackupProgram();
void StartRemoteSupport();
void OpenHelpFile();
void OpenReadMe();
void OpenWebSite(const Installation& installation);

}  // namespace kovra

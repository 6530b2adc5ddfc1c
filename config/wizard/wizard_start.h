// Opening and ending the first-run wizard from the String Selection dialog box (installed as
// its hooks), and the program's restart after a change of language.
#pragma once

#include "framework/cstring.h"

#include <functional>

class CWizard;

// Opens the wizard (g_pSelDlg->m_pWizard), or brings the open one to the front. A sheet that
// cannot be made leaves no object behind, so a later call tries again.
void StartWizard();
// The shut-down while the wizard is open: the wizard's question, and its end on Yes.
void CloseWizardForShutDown();
void DeleteWizard(CWizard* wizard);

// Starts a program file with parameters; true when it started.
using ProgramStarter = std::function<bool(const CString& path, const CString& parameters)>;
// Installs a starter (an empty one restores ShellExecuteW); returns the previous one.
ProgramStarter SetProgramStarter(ProgramStarter starter);
// The full path of the running program file, however long.
CString RunningProgramPath();
// Starts the running program again with "/Restart"; true when the new instance started.
bool StartProgramAgain();

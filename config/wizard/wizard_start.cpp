/*
 * Opens or raises the wizard for the selection dialog, ends it at shut-down, and starts the
 * running program again with "/Restart". The dialog's m_pWizard is the record of an existing
 * wizard, which StartWizard fills and checks to avoid a second one. The restart goes through a
 * replaceable function; while that is empty, ShellExecuteW does the work.
 */
#include "config/wizard/wizard_start.h"

#include "config/wizard/wizard.h"
#include "shell/seldlg.h"

#include <memory>
#include <shellapi.h>

namespace {
ProgramStarter& Starter() {
    static ProgramStarter starter;
    return starter;
}
} // namespace

void StartWizard() {
    CSelDlg* dlg = g_pSelDlg;
    if (!dlg)
        return;
    if (CWizard* open = dlg->m_pWizard) {
        if (open->m_hWnd) {
            // On Windows SC_HOTKEY activates the window; Wine ignores it.
            open->PostMessage(WM_SYSCOMMAND, SC_HOTKEY, reinterpret_cast<LPARAM>(open->m_hWnd));
            if (::IsIconic(open->m_hWnd))
                open->ShowWindow(SW_RESTORE);
            ::SetForegroundWindow(open->m_hWnd);
        }
        return;
    }
    auto wizard = std::make_unique<CWizard>();
    // The desktop's child: the wizard stands on its own beside the hidden selection dialog.
    if (!wizard->Create(nullptr))
        return;
    // Released only after Create succeeded: before that the unique_ptr deletes the object, from
    // here on the raw pointer needs an explicit delete.
    dlg->m_pWizard = wizard.release();
    ::SetForegroundWindow(dlg->m_pWizard->m_hWnd);
}

void CloseWizardForShutDown() {
    if (g_pSelDlg && g_pSelDlg->m_pWizard)
        g_pSelDlg->m_pWizard->CloseForShutDown();
}

void DeleteWizard(CWizard* wizard) {
    delete wizard;
}

ProgramStarter SetProgramStarter(ProgramStarter starter) {
    ProgramStarter previous = std::move(Starter());
    Starter() = std::move(starter);
    return previous;
}

CString RunningProgramPath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return CString();
        // The length leaves out the closing null, so a length equal to the buffer size means a cut
        // path. A path of 300 characters fills the first 260, the buffer grows to 520, and the
        // second call returns 300.
        if (length < buffer.size())
            return CString(buffer.c_str(), static_cast<int>(length));
        buffer.resize(buffer.size() * 2);
    }
}

bool StartProgramAgain() {
    const CString path = RunningProgramPath();
    if (path.IsEmpty())
        return false;
    const CString parameters = L"/Restart";
    if (const ProgramStarter& starter = Starter())
        return starter(path, parameters);
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, nullptr, path, parameters, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with values above 32.
    return result > 32;
}

/*
 * Looks up interface texts in the language file and opens help pages. OpenHelp builds the
 * parameters and hands them to RunHelpViewer, which calls the installed runner or, if there is
 * none, starts hh.exe through the shell.
 */
#include "settings/lang_text.h"

#include "settings/globals.h"
#include "settings/profile_text.h"

#include <shellapi.h>

CString GetLangText(const wchar_t* section, const wchar_t* key, const wchar_t* englishDefault,
                    int maxChars) {
    return ReadProfileText(g_strLanguageFile, section, key, englishDefault, maxChars);
}

CString ExpandLineBreaks(const CString& text) {
    CString result(text);
    result.Replace(L"||", L"\n");
    return result;
}

namespace {

// The runner is built on the first call, so it is ready even during static initialisation.
HelpViewerRunner& InstalledHelpViewerRunner() {
    static HelpViewerRunner runner;
    return runner;
}

} // namespace

HelpViewerRunner SetHelpViewerRunner(HelpViewerRunner runner) {
    HelpViewerRunner previous = std::move(InstalledHelpViewerRunner());
    InstalledHelpViewerRunner() = std::move(runner);
    return previous;
}

void RunHelpViewer(const CString& parameters) {
    if (const HelpViewerRunner& runner = InstalledHelpViewerRunner()) {
        runner(parameters);
        return;
    }
    ShellExecuteW(nullptr, L"OPEN", L"hh.exe", parameters, nullptr, SW_SHOWNORMAL);
}

void OpenHelp(const wchar_t* page) {
    // The folder must end with a backslash, as the name is appended directly.
    CString parameters = g_strProgramFolder + L"Verbantine.chm";
    if (page && *page)
        parameters += CString(L"::/Html/") + page;
    RunHelpViewer(parameters);
}

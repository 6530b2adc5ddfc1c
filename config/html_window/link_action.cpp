#include "config/html_window/link_action.h"

#include <shlwapi.h>

namespace {

bool StartsWith(const CString& url, const wchar_t* prefix) {
    return wcsncmp(url, prefix, wcslen(prefix)) == 0;
}

bool StartsWithNoCase(const CString& url, const wchar_t* prefix) {
    return StrCmpNIW(url, prefix, static_cast<int>(wcslen(prefix))) == 0;
}

const wchar_t* const kShellSchemes[] = {L"http://", L"https://", L"mailto:"};

} // namespace

LinkAction ClassifyLink(const CString& url) {
    if (StartsWith(url, L"app:"))
        return LinkAction::AppCommand;
    if (StartsWith(url, L"res:"))
        return LinkAction::InControl;
    for (const wchar_t* scheme : kShellSchemes) {
        if (StartsWithNoCase(url, scheme) && url.GetLength() > static_cast<int>(wcslen(scheme)))
            return LinkAction::Shell;
    }
    return LinkAction::Refuse;
}

CString AppCommandName(const CString& url) {
    return StartsWith(url, L"app:") ? url.Mid(4) : CString();
}

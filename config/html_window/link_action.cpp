/*
 * Sorts links by their prefix into the window's actions and extracts the command name from app
 * links.
 */
#include "config/html_window/link_action.h"

#include "kits/hyperlink.h"

namespace {

bool StartsWith(const CString& url, const wchar_t* prefix) {
    return wcsncmp(url, prefix, wcslen(prefix)) == 0;
}

} // namespace

LinkAction ClassifyLink(const CString& url) {
    if (StartsWith(url, L"app:"))
        return LinkAction::AppCommand;
    if (StartsWith(url, L"res:"))
        return LinkAction::InControl;
    return IsOpenableLink(url) ? LinkAction::Shell : LinkAction::Refuse;
}

CString AppCommandName(const CString& url) {
    // "app:close" gives "close"; a link without the prefix gives an empty string.
    return StartsWith(url, L"app:") ? url.Mid(4) : CString();
}

/*
 * Sends a run request to the installed handler, or to ShellExecuteW when there is none.
 */
#include "config/shell_run.h"

#include <shellapi.h>

namespace {

ShellRunHandler& Handler() {
    static ShellRunHandler handler;
    return handler;
}

bool RunThroughShell(const ShellRunRequest& request) {
    const wchar_t* verb = request.verb.IsEmpty() ? nullptr : request.verb.GetString();
    const wchar_t* parameters =
        request.parameters.IsEmpty() ? nullptr : request.parameters.GetString();
    const HINSTANCE result =
        ::ShellExecuteW(request.owner, verb, request.file, parameters, nullptr, request.show);
    // ShellExecuteW reports success as a value above 32; the HINSTANCE is not a real handle.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace

ShellRunHandler SetShellRunHandler(ShellRunHandler handler) {
    // A moved-from function has no defined content, so the new handler is assigned straight away.
    ShellRunHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool ShellRun(const ShellRunRequest& request) {
    if (Handler())
        return Handler()(request);
    return RunThroughShell(request);
}

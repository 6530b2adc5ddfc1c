#include "engine/list_dialog.h"

namespace {

// This build has no list-pick dialog: it cannot be created.
int NoListDialog(CString& /*text*/, CWnd* /*parent*/) {
    return -1;
}

std::function<int(CString&, CWnd*)> g_listDialogRunner = NoListDialog;

} // namespace

int RunListDialog(CString& text, CWnd* parent) {
    const CString argument = text;
    const int result = g_listDialogRunner(text, parent);
    if (result != IDOK)
        text = argument; // whatever the runner did, only a confirmed pick changes the text
    return result;
}

void SetListDialogRunner(std::function<int(CString& text, CWnd* parent)> runner) {
    g_listDialogRunner = runner ? std::move(runner) : NoListDialog;
}

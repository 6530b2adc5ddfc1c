#include "engine/list_dialog.h"

namespace {
ListDialogRunner& Runner() {
    static ListDialogRunner runner;
    return runner;
}
} // namespace

void SetListDialogRunner(ListDialogRunner runner) {
    Runner() = std::move(runner);
}

int RunListDialog(CString& text, CWnd* parent) {
    const ListDialogRunner& runner = Runner();
    if (!runner)
        return -1; // no dialog installed: it cannot be created
    const CString argument = text;
    const int result = runner(text, parent);
    if (result != IDOK)
        text = argument;
    return result;
}

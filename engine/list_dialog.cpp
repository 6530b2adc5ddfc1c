#include "engine/list_dialog.h"

int RunListDialog(CString& /*text*/, CWnd* /*parent*/) {
    // This build has no list-pick dialog: it cannot be created.
    return -1;
}

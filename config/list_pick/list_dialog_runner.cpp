// The list-pick dialog as the paste's runner of %List()%.
#include "config/list_pick/list_dialog_runner.h"

#include "config/list_pick/list_of_string.h"

int RunListOfString(CString& text, CWnd* parent) {
    CListOfString dialog(text, parent);
    return static_cast<int>(dialog.DoModal());
}

// The text of one tree item, fetched from its database when it is needed (the tree holds
// names only).
#pragma once

#include "framework/cstring.h"

#include <commctrl.h>

class CppSQLite3DB;
class MyCTreeCtr;

// A string's data from table common (commonTable) or dictionary of the item's database (the
// local one for a local item), a history entry's captured text, "" for containers, unknown
// items and a null item. A failure is shown and gives "".
CString GetStringByHTREEITEM(const MyCTreeCtr& tree, HTREEITEM item, CppSQLite3DB& commonDb,
                             CppSQLite3DB& localDb, bool commonTable);

// The same into text; false when the text could not be read (the failure has been shown and
// text is empty), so that a caller can tell an empty text from one it does not know.
bool ReadStringByHTREEITEM(const MyCTreeCtr& tree, HTREEITEM item, CppSQLite3DB& commonDb,
                           CppSQLite3DB& localDb, bool commonTable, CString& text);

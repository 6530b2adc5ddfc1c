// Runs CListOfString modally on the lines of text (see RunListDialog in engine/list_dialog.h).
#pragma once

#include "framework/cstring.h"

class CWnd;

int RunListOfString(CString& text, CWnd* parent);

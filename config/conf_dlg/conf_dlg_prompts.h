// The small modal dialogs that the configuration window's commands ask, each behind a call
// that tests replace to answer them.
#pragma once

#include "framework/cstring.h"

#include <functional>

class CWnd;

struct AddItemAnswer {
    CString title;
    int type = 2; // ItemType: 0 folder, 1 RTF string, 2 plain text
    bool addToRoot = false;
};

struct SortAnswer {
    int target = 0; // 0 the level of the selection, 1 its children
    int sortBy = 0; // 0 by name, 1 by creation order
    bool recursive = false;
    bool foldersFirst = false;
    bool descending = false;
    bool dontSave = false;
};

struct ConfDlgPrompts {
    // CAddItem: true on OK.
    std::function<bool(CWnd* parent, AddItemAnswer& answer)> addItem;
    // CTextEntryDlg::Show: 1 OK, 2 Cancel, 0 failure; text holds the entered text.
    std::function<int(CWnd* parent, const CString& title, const CString& prompt,
                      const CString& initialText, CString& text)>
        enterText;
    // CSortOptionsDlg: true on OK.
    std::function<bool(CWnd* parent, bool hasChildren, SortAnswer& answer)> sortOptions;
    // The builder dialog of an insert-macro command (ID_MACRO_EXTIME_CUSTOM ...): the macro
    // text after OK, empty after Cancel.
    std::function<CString(UINT command, CWnd* parent)> buildMacro;
};

// The calls in use: the real dialogs unless a test replaced them.
const ConfDlgPrompts& GetConfDlgPrompts();
// Replaces the calls (an empty member restores the real dialog); returns the previous ones.
ConfDlgPrompts SetConfDlgPrompts(const ConfDlgPrompts& prompts);

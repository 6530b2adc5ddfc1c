#include "config/conf_dlg/conf_dlg_prompts.h"

#include "config/add_item_dlg.h"
#include "config/sort_options_dlg.h"
#include "config/text_entry_dlg.h"

namespace {

bool RunAddItem(CWnd* parent, AddItemAnswer& answer) {
    CAddItem dlg(parent, L"");
    if (dlg.DoModal() != IDOK)
        return false;
    answer.title = dlg.GetTitle();
    answer.type = dlg.m_nType;
    answer.addToRoot = dlg.m_bAddToRoot != FALSE;
    return true;
}

int RunTextEntry(CWnd* parent, const CString& title, const CString& prompt,
                 const CString& initialText, CString& text) {
    CTextEntryDlg dlg;
    const int result = dlg.Show(parent, title, prompt, initialText);
    text = dlg.GetText();
    return result;
}

bool RunSortOptions(CWnd* parent, bool hasChildren, SortAnswer& answer) {
    CSortOptionsDlg dlg(parent, hasChildren);
    if (dlg.DoModal() != IDOK)
        return false;
    answer.target = dlg.m_nTarget;
    answer.sortBy = dlg.m_nSortBy;
    answer.recursive = dlg.m_bRecursive != FALSE;
    answer.foldersFirst = dlg.m_bFoldersFirst != FALSE;
    answer.descending = dlg.m_bDescending != FALSE;
    answer.dontSave = dlg.m_bDontSave != FALSE;
    return true;
}

ConfDlgPrompts WithDefaults(ConfDlgPrompts prompts) {
    if (!prompts.addItem)
        prompts.addItem = RunAddItem;
    if (!prompts.enterText)
        prompts.enterText = RunTextEntry;
    if (!prompts.sortOptions)
        prompts.sortOptions = RunSortOptions;
    return prompts;
}

ConfDlgPrompts& Current() {
    static ConfDlgPrompts prompts = WithDefaults({});
    return prompts;
}

} // namespace

const ConfDlgPrompts& GetConfDlgPrompts() {
    return Current();
}

ConfDlgPrompts SetConfDlgPrompts(const ConfDlgPrompts& prompts) {
    ConfDlgPrompts previous = Current();
    Current() = WithDefaults(prompts);
    return previous;
}

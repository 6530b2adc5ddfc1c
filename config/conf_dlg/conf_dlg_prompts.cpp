/*
 * Runs the modal dialogs behind the configuration window's commands and hands back plain answers,
 * so the commands never touch a dialog class. One set of four calls is kept for the whole process;
 * commands fetch it with GetConfDlgPrompts and call the member they need. SetConfDlgPrompts swaps
 * the set and returns the old one, which the caller can pass back later to restore it. Whatever a
 * caller leaves empty is filled with the real dialog, so a member can be called without a check.
 */
#include "config/conf_dlg/conf_dlg_prompts.h"

#include "config/add_item_dlg.h"
#include "config/macro_builders/extime_param.h"
#include "config/macro_builders/mcontrol_dlg.h"
#include "config/macro_builders/mdictionary_dlg.h"
#include "config/macro_builders/mopen_dlg.h"
#include "config/macro_builders/mprint_dlg.h"
#include "res/config_window_ids.h"
#include "shell/seldlg.h"
#include "config/sort_options_dlg.h"
#include "config/text_entry_dlg.h"

namespace {

bool RunAddItem(CWnd* parent, AddItemAnswer& answer) {
    // The answer is written only after OK; on Cancel the caller's structure stays untouched.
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
    // The text is handed over whatever the result, so callers must look at the result first, as
    // OnInsertEnvMacro does.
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

CString RunBuilder(UINT command, CWnd* parent) {
    switch (command) {
    case ID_MACRO_EXTIME_CUSTOM:
        return BuildExTimeMacro(g_pSelDlg ? g_pSelDlg->m_strLocateForExTime : CString(), parent);
    case ID_MACRO_DICTIONARY:
        // The dictionary and control builders work on g_pSelDlg; without it they give an empty
        // text, which OnInsertBuiltMacro treats like Cancel. The date builder only loses its
        // locale.
        return g_pSelDlg ? BuildDictionaryMacro(*g_pSelDlg, parent) : CString();
    case ID_MACRO_CONTROL:
        return g_pSelDlg ? BuildControlMacro(g_pSelDlg->m_keyPlayer, parent) : CString();
    case ID_MACRO_PRINT:
        return BuildPrintMacro(parent);
    case ID_MACRO_OPEN:
        return BuildOpenMacro(parent);
    case ID_MACRO_LIST:
        return BuildListMacro(parent);
    case ID_MACRO_RANDOM_FROM_LIST:
        return BuildRandomFromListMacro(parent);
    default:
        return CString();
    }
}

ConfDlgPrompts WithDefaults(ConfDlgPrompts prompts) {
    if (!prompts.buildMacro)
        prompts.buildMacro = RunBuilder;
    if (!prompts.addItem)
        prompts.addItem = RunAddItem;
    if (!prompts.enterText)
        prompts.enterText = RunTextEntry;
    if (!prompts.sortOptions)
        prompts.sortOptions = RunSortOptions;
    return prompts;
}

ConfDlgPrompts& Current() {
    // Built on first use, so the order in which global objects are set up does not matter.
    static ConfDlgPrompts prompts = WithDefaults({});
    return prompts;
}

} // namespace

const ConfDlgPrompts& GetConfDlgPrompts() {
    return Current();
}

ConfDlgPrompts SetConfDlgPrompts(const ConfDlgPrompts& prompts) {
    // Copied before the assignment, which would otherwise overwrite the set to be returned.
    ConfDlgPrompts previous = Current();
    Current() = WithDefaults(prompts);
    return previous;
}

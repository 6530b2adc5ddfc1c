// The commands of the insert-macro popup: each inserts its macro's text at the caret of the
// shown editor.
#include "config/conf_dlg/conf_dlg.h"

#include "config/conf_dlg/conf_dlg_prompts.h"
#include "res/config_window_ids.h"
#include "settings/lang_text.h"
#include "store/item_record.h"

// The offset from the first ID is the only link between a menu item and its text, so the ranges
// must follow the order in which BuildInsertMacroMenu adds its items. An ID that fits no case
// gives an empty string, which OnInsertDirectMacro takes as nothing to insert.
CString DirectMacroText(UINT id) {
    if (id >= ID_MACRO_EXTIME_FIRST && id <= ID_MACRO_EXTIME_LAST) {
        const UINT index = id - ID_MACRO_EXTIME_FIRST;
        const CString preset = index < static_cast<UINT>(kExTimePresetCount)
                                   ? CString(kExTimePresets[index])
                                   : CString(L"Error");
        return L"%ExTime(" + preset + L")%";
    }
    if (id >= ID_MACRO_CLIP_FIRST && id <= ID_MACRO_CLIP_LAST) {
        const UINT index = id - ID_MACRO_CLIP_FIRST;
        CString text;
        // Offset 0 is the unnumbered plain-text macro, 1 to 5 carry their own number, 6 is the
        // bare %Clip()% and 7 to 11 count from 1 again: offset 8 gives %Clip(2)%. Format needs its
        // percent signs doubled, the plain assignments do not.
        if (index == 0)
            text = L"%ClipAsPlainText()%";
        else if (index <= 5)
            text.Format(L"%%ClipAsPlainText(%u)%%", index);
        else if (index == 6)
            text = L"%Clip()%";
        else if (index <= 11)
            text.Format(L"%%Clip(%u)%%", index - 6);
        else
            text = L"Error";
        return text;
    }
    if (id == ID_MACRO_RANDOM_NUMBER)
        return L"%RandomNumber(0,100)%";
    return CString();
}

void CVerbantineDlg::OnInsertDirectMacro(UINT id) {
    const CString text = DirectMacroText(id);
    if (!text.IsEmpty())
        InsertMacroText(text);
}

void CVerbantineDlg::OnInsertBuiltMacro(UINT id) {
    // The builders need a shown editor to insert into.
    if (m_nItemType != static_cast<int>(ItemType::TextString) &&
        m_nItemType != static_cast<int>(ItemType::RtfString))
        return;
    const CString text = GetConfDlgPrompts().buildMacro(id, this);
    if (!text.IsEmpty())
        InsertMacroText(text);
}

void CVerbantineDlg::OnInsertEnvMacro() {
    const bool plain = m_nItemType == static_cast<int>(ItemType::TextString);
    int start = 0;
    int end = 0;
    // The plain editor's selection is read before the prompt opens and set again after it,
    // whatever the answer, so the macro lands where the caret was.
    if (plain)
        m_edit.GetSel(start, end);
    const CString title =
        GetLangText(L"Menu", L"75", L"Environment variable", 255) + L": %Env(" + L"\u2026" + L")";
    const CString prompt = GetLangText(L"Menu", L"76", L"Variable name:", 127);
    CString name;
    const int result = GetConfDlgPrompts().enterText(this, title, prompt, CString(), name);
    if (plain)
        m_edit.SetSel(start, end);
    if (plain)
        m_edit.SetFocus();
    else if (m_nItemType == static_cast<int>(ItemType::RtfString))
        m_richEdit.GetRichEditCtrl().SetFocus();
    if (result == 1)
        InsertMacroText(L"%Env(" + name + L")%");
}

void CVerbantineDlg::UpdateInsertMacrosMenu() {
    CNewMenu* bar = GetMenu();
    HMENU strings = bar ? ::GetSubMenu(*bar, 1) : nullptr;
    if (!strings || !m_menuInsertMacros.m_hMenu)
        return;
    const bool editor = m_nItemType == static_cast<int>(ItemType::TextString) ||
                        m_nItemType == static_cast<int>(ItemType::RtfString);
    const bool enable = editor && !IsReadOnlyView() && !m_bTextUnread;
    const int count = ::GetMenuItemCount(strings);
    for (int i = 0; i < count; ++i) {
        if (::GetSubMenu(strings, i) == m_menuInsertMacros.m_hMenu)
            ::EnableMenuItem(strings, static_cast<UINT>(i),
                             MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    }
}

/*
 * Edits two linked modes, for the label keys and for the look of the labels, plus the label
 * colour. The fields are loaded from globals, shown by the base class, then read back whenever a
 * key radio button is clicked, which enables or disables the label controls. The modes wait for
 * SaveOptions, while the colour is applied at once; both end in the same rebuild of the selection
 * dialog's image lists and labels.
 */
#include "config/options/op_hklabel.h"

#include "framework/commondlg.h"
#include "res/options_ids.h"
#include "settings/globals.h"
#include "settings/settings_table.h"
#include "shell/seldlg.h"

BEGIN_MESSAGE_MAP(COPHKLabel, CDialog)
ON_BN_CLICKED(IDC_HKL_KEYS_OFF, OnHotKeyModeRadio)
ON_BN_CLICKED(IDC_HKL_KEYS_CTRL_PASTES, OnHotKeyModeRadio)
ON_BN_CLICKED(IDC_HKL_KEYS_CTRL_SELECTS, OnHotKeyModeRadio)
ON_BN_CLICKED(IDC_HKL_COLOR, OnLabelColor)
END_MESSAGE_MAP()

COPHKLabel::COPHKLabel() : COptionsPage(IDD_OP_HKLABEL) {}

void COPHKLabel::ExchangeValues(CDataExchange* pDX) {
    DDX_Radio(pDX, IDC_HKL_LABELS_OFF, m_nLabelMode);
    DDX_Radio(pDX, IDC_HKL_KEYS_OFF, m_nHotKeyMode);
}

BOOL COPHKLabel::OnInitDialog() {
    SetLangItemText(IDC_HKL_KEYS_GROUP, L"Options", L"69",
                    L"Hot Keys in String Selection Dialog Box");
    SetLangItemText(IDC_HKL_KEYS_OFF, L"Options", L"63", L"&Don't use");
    SetLangItemText(IDC_HKL_KEYS_CTRL_PASTES, L"Options", L"66",
                    L"Use Hot Key with CTRL for &PASTING and without ctrl to select item");
    SetLangItemText(IDC_HKL_KEYS_CTRL_SELECTS, L"Options", L"67",
                    L"Use Hot Key with CTRL to &SELECT item and without ctrl for pasting item");
    SetLangItemText(IDC_HKL_LABELS_GROUP, L"Options", L"62", L"Hot Key Labels");
    SetLangItemText(IDC_HKL_LABELS_OFF, L"Options", L"63", L"&Don't use");
    SetLangItemText(IDC_HKL_LABELS_ICONS, L"Options", L"64", L"&Use with icons");
    SetLangItemText(IDC_HKL_LABELS_ONLY, L"Options", L"65", L"Use only &Labels without Icons");
    SetLangItemText(IDC_HKL_COLOR, L"Options", L"68", L"Label &Color...");
    // The fields must be filled before the base call, which shows them; OnHotKeyModeRadio comes
    // after it because it reads the controls back into these fields.
    m_nLabelMode = g_nLabelMode;
    m_nHotKeyMode = g_nHotKeyMode;
    CDialog::OnInitDialog();
    OnHotKeyModeRadio();
    return TRUE;
}

void COPHKLabel::OnHotKeyModeRadio() {
    ReadValues();
    // Mode 0 is the first radio button, "Don't use": without label keys the label settings are
    // greyed, but m_nLabelMode keeps its value and is still saved.
    const bool on = m_nHotKeyMode != 0;
    for (int id : {IDC_HKL_LABELS_OFF, IDC_HKL_LABELS_ICONS, IDC_HKL_LABELS_ONLY, IDC_HKL_COLOR})
        EnableItem(id, on);
}

void COPHKLabel::OnLabelColor() {
    CColorDialog dialog(g_clrLabel, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    const COLORREF chosen = dialog.GetColor();
    g_clrLabel = chosen;
    WriteSetting(SettingId::LabelColor, static_cast<int>(chosen));
    if (g_pSelDlg) {
        g_pSelDlg->CreateImageLists();
        g_pSelDlg->RefreshLabels();
    }
}

void COPHKLabel::SaveOptions() {
    bool written = false;
    if (m_nLabelMode != g_nLabelMode) {
        g_nLabelMode = m_nLabelMode;
        if (g_nLabelMode == 0 && g_pSelDlg)
            g_pSelDlg->ClearLabelImages();
        WriteSetting(SettingId::LabelMode, g_nLabelMode);
        written = true;
    }
    if (m_nHotKeyMode != g_nHotKeyMode) {
        g_nHotKeyMode = m_nHotKeyMode;
        if (g_nHotKeyMode == 0 && g_pSelDlg)
            g_pSelDlg->ClearLabelImages();
        WriteSetting(SettingId::HotKeyMode, g_nHotKeyMode);
        written = true;
    }
    // One rebuild serves both modes: if they change together from 1 to 0, the images are cleared
    // twice but the lists are created once.
    if (written && g_pSelDlg) {
        g_pSelDlg->CreateImageLists();
        g_pSelDlg->RefreshLabels();
    }
}

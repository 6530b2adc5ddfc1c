/*
 * Edits the font, colours and caption style of the selection dialog, working on the stored
 * settings rather than on globals. OnInitDialog fills the two lists, reads the settings and then
 * lets the base class show them. The colour buttons change just the page's fields, which
 * SaveOptions writes with the font before telling both windows to apply it; the reset button does
 * its own writing and applying. An empty string stands for the default in the font and colour
 * settings.
 */
#include "config/options/op_interface.h"

#include "config/options/conf_window_services.h"
#include "framework/commondlg.h"
#include "res/options_ids.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"
#include "shell/seldlg.h"

namespace {
const wchar_t* const kFontSizes[] = {L"8",  L"9",  L"10", L"11", L"12", L"14", L"16",
                                     L"18", L"20", L"22", L"24", L"26", L"28", L"36"};

} // namespace

BEGIN_MESSAGE_MAP(COPInterface, CDialog)
ON_BN_CLICKED(IDC_IF_TEXT_COLOR, OnTextColor)
ON_BN_CLICKED(IDC_IF_BK_COLOR, OnBackgroundColor)
ON_BN_CLICKED(IDC_IF_RESET, OnResetToDefault)
END_MESSAGE_MAP()

COPInterface::COPInterface() : COptionsPage(IDD_OP_INTERFACE) {}

void COPInterface::ExchangeValues(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_IF_CLASSIC_VIEW, m_bShowCaption);
    DDX_Control(pDX, IDC_IF_FONT_NAME, m_comboFontName);
    DDX_CBString(pDX, IDC_IF_FONT_NAME, m_strFontName);
    DDX_Control(pDX, IDC_IF_FONT_SIZE, m_comboFontSize);
    DDX_CBString(pDX, IDC_IF_FONT_SIZE, m_strFontSize);
    DDX_Check(pDX, IDC_IF_MAIN_WINDOW, m_bCustomFontInMainWnd);
}

BOOL COPInterface::OnInitDialog() {
    SetLangItemText(IDC_IF_FONT_GROUP, L"Options", L"115", L"Font for string selection dialog box");
    SetLangItemText(IDC_IF_MAIN_WINDOW, L"Options", L"114", L"Also use it in Main Window");
    SetLangItemText(IDC_IF_TEXT_COLOR, L"Options", L"111", L"Text Color");
    SetLangItemText(IDC_IF_BK_COLOR, L"Options", L"112", L"Background Color");
    ::SetDlgItemTextW(
        m_hWnd, IDC_IF_CLASSIC_VIEW,
        GetLangText(L"Options", L"611", L"Classic view in string selection dialog box") +
            L" (F12)");
    SetLangItemText(IDC_IF_RESET, L"Options", L"113", L"Reset to default");

    m_bShowCaption = ReadSettingFlag(SettingId::ShowCaption);
    m_bShowCaptionFound = m_bShowCaption != FALSE;
    // The lists are filled before the base call, so that its exchange can find the stored font and
    // size in them; the size list has no attached control object yet and is reached by messages.
    for (const wchar_t* size : kFontSizes)
        SendDlgItemMessage(IDC_IF_FONT_SIZE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
    m_comboFontName.Attach(GetDlgItem(IDC_IF_FONT_NAME));
    m_comboFontName.FillWithInstalledFonts();
    // Let go again, so that DDX_Control can attach the same object during the base call.
    m_comboFontName.Detach();
    // This is a logical font name that Windows maps to a real face, so the list of installed fonts
    // may lack it; the search prevents a double entry.
    if (SendDlgItemMessage(IDC_IF_FONT_NAME, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(L"MS Shell Dlg 2")) == CB_ERR)
        SendDlgItemMessage(IDC_IF_FONT_NAME, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(L"MS Shell Dlg 2"));

    m_strFontName = ReadSettingText(SettingId::FontName);
    m_strFontSize = ReadSettingText(SettingId::FontSize);
    m_strFontColor = ReadSettingText(SettingId::FontColor);
    m_strFontBGColor = ReadSettingText(SettingId::FontBGColor);
    m_bCustomFontInMainWnd = ReadSettingFlag(SettingId::CustomFontInMainWnd);
    CDialog::OnInitDialog();
    return TRUE;
}

namespace {
// A COLORREF with its high byte set (-1, CLR_DEFAULT) names no colour.
bool IsRealColor(COLORREF color) {
    // Blue, 0x00FF0000, passes; -1 is 0xFFFFFFFF and fails.
    return (color & 0xFF000000) == 0;
}
} // namespace

void COPInterface::ChooseTreeColor(CString& stored, bool background) {
    // CLR_NONE fails IsRealColor, so an empty setting falls through to the tree's colour and, if
    // that is -1 as well, to the system colour. A stored "255" is 0x000000FF, red, and is used
    // directly.
    COLORREF initial = CLR_NONE;
    if (!stored.IsEmpty())
        initial = static_cast<COLORREF>(_wtoi(stored));
    if (!IsRealColor(initial) && g_pSelDlg && g_pSelDlg->m_tree.m_hWnd)
        initial = background ? g_pSelDlg->m_tree.GetBkColor() : g_pSelDlg->m_tree.GetTextColor();
    // A tree on its default colours reports -1: those are the system's.
    if (!IsRealColor(initial))
        initial = ::GetSysColor(background ? COLOR_WINDOW : COLOR_WINDOWTEXT);
    CColorDialog dialog(initial, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    stored.Format(L"%i", static_cast<int>(dialog.GetColor()));
}

void COPInterface::OnTextColor() {
    ChooseTreeColor(m_strFontColor, false);
}

void COPInterface::OnBackgroundColor() {
    ChooseTreeColor(m_strFontBGColor, true);
}

void COPInterface::OnResetToDefault() {
    // UpdateData(FALSE) below rewrites the classic view box too, which is not reset. Reading first
    // keeps a tick that has not been saved yet.
    ReadValues();
    m_strFontName.Empty();
    m_strFontSize.Empty();
    m_strFontColor.Empty();
    m_strFontBGColor.Empty();
    m_bCustomFontInMainWnd = FALSE;
    UpdateData(FALSE);
    WriteSetting(SettingId::FontName, L"");
    WriteSetting(SettingId::FontSize, L"");
    WriteSetting(SettingId::FontColor, L"");
    WriteSetting(SettingId::FontBGColor, L"");
    WriteSetting(SettingId::CustomFontInMainWnd, false);
    if (g_pSelDlg)
        g_pSelDlg->ApplyTreeFont(TRUE);
    GetConfWindowServices().ApplyFont(true);
}

void COPInterface::SaveOptions() {
    WriteSetting(SettingId::FontName, m_strFontName.GetString());
    WriteSetting(SettingId::FontSize, m_strFontSize.GetString());
    WriteSetting(SettingId::FontColor, m_strFontColor.GetString());
    WriteSetting(SettingId::FontBGColor, m_strFontBGColor.GetString());
    WriteSetting(SettingId::CustomFontInMainWnd, m_bCustomFontInMainWnd != FALSE);
    if (g_pSelDlg)
        g_pSelDlg->ApplyTreeFont(FALSE);
    // The argument asks for the default font, so it is the opposite of the box: a ticked box
    // passes false.
    GetConfWindowServices().ApplyFont(m_bCustomFontInMainWnd == FALSE);
    // Compared with the value last read or written, so the caption style is applied again just
    // when it changed.
    if ((m_bShowCaption != FALSE) != m_bShowCaptionFound) {
        WriteSetting(SettingId::ShowCaption, m_bShowCaption != FALSE);
        m_bShowCaptionFound = m_bShowCaption != FALSE;
        if (g_pSelDlg)
            g_pSelDlg->ApplyCaptionStyle();
    }
}

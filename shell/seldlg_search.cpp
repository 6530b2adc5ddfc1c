// The search box, the tooltip of the selected string, the tree's font and colours and the
// caption style of the String Selection dialog box.
#include "shell/seldlg.h"

#include "res/resource.h"
#include "settings/globals.h"
#include "settings/settings_table.h"
#include "store/databases.h"
#include "store/item_text.h"
#include "store/rtf_plain_text.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr int kMaxTipWidth = 450;
// Longer texts are cut at a blank between these positions.
constexpr int kCutLength = 1000;
constexpr int kCutMinimum = 500;
// A run of this many characters without a blank gets one.
constexpr int kMaxRun = 50;
// Lines are broken at this column, and the text stops after this many lines.
constexpr int kMaxColumn = 60;
constexpr int kMaxLines = 55;

// The Unicode text saved with a clipboard-history entry, never read beyond its saved size.
CString HistoryUnicodeText(const ItemRecord* record) {
    if (!record)
        return CString();
    const ClipboardFormatEntry* entry =
        FindClipboardFormatEntry(record->historyFormats, CF_UNICODETEXT);
    if (!entry || !entry->data)
        return CString();
    const auto* chars = reinterpret_cast<const wchar_t*>(entry->data.get());
    const size_t available = entry->size / sizeof(wchar_t);
    size_t length = 0;
    while (length < available && chars[length] != L'\0')
        ++length;
    return CString(chars, static_cast<int>(length));
}

CString CutLongText(const CString& text) {
    if (text.GetLength() <= kCutLength)
        return text;
    int cut = kCutMinimum;
    for (int p = kCutLength; p >= kCutMinimum; --p) {
        if (text[p] == L' ') {
            cut = p;
            break;
        }
    }
    return text.Left(cut) + L"\n \x2026[text is truncated]";
}

void BreakLongRuns(CString& text) {
    int run = 0;
    for (int i = 1; i < text.GetLength() - 1; ++i) {
        const wchar_t ch = text[i];
        if (ch == L' ' || ch == L'\t' || ch == L'\r') {
            run = 0;
            continue;
        }
        if (++run == kMaxRun) {
            text.Insert(i, L' ');
            ++i;
            run = 1;
        }
    }
}

CString BreakIntoLines(const CString& text) {
    CString out;
    int lineStart = 0;
    int column = 0;
    int lines = 0;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const wchar_t ch = text[i];
        if (ch == L'\t') {
            column += 8;
        } else if (ch == L'\n') {
            ++lines;
            column = 0;
        } else {
            ++column;
        }
        if (column >= kMaxColumn) {
            out += text.Mid(lineStart, i - lineStart) + L"\n";
            ++lines;
            column = 0;
            lineStart = i;
        }
        if (lines > kMaxLines) {
            // Right after a break this part is empty.
            out += text.Mid(lineStart, i - lineStart);
            out += L"\n ...[text is truncated] ";
            return out;
        }
    }
    out += text.Mid(lineStart);
    return out;
}

} // namespace

CString CSelDlg::ToolTipText(const CString& text, bool breakLines) {
    CString result = text.IsEmpty() ? CString(L"Empty string") : CutLongText(text);
    BreakLongRuns(result);
    if (breakLines)
        result = BreakIntoLines(result);
    return result;
}

void CSelDlg::OnChangeSearch() {
    RunSearch();
}

void CSelDlg::RunSearch() {
    CString search;
    m_editSearch.GetWindowText(search);
    if (search.IsEmpty()) {
        ClearSearch();
        return;
    }
    m_bSearchMode = true;
    BuildTree();
    m_searchToolbar.EnableButton(0, TRUE);
}

void CSelDlg::CreateToolTip() {
    if (m_hToolTip)
        return;
    m_hToolTip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    if (!m_hToolTip)
        return;
    m_toolInfo = {};
    // The structure without its last reserved member, which older controls refuse.
    m_toolInfo.cbSize = TTTOOLINFOW_V2_SIZE;
    m_toolInfo.uFlags = TTF_TRACK | TTF_ABSOLUTE | (g_bToolTipParseLinks ? TTF_PARSELINKS : 0);
    m_toolInfo.hwnd = m_hWnd;
    m_toolInfo.uId = 0;
    m_toolInfo.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&m_toolInfo));
    ::SendMessageW(m_hToolTip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    ::SendMessageW(m_hToolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_toolInfo));
}

void CSelDlg::ShowItemToolTip() {
    if (!m_hToolTip)
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;

    CString text;
    switch (m_tree.GetItemType(item)) {
    case ItemType::HistoryEntry:
        text = HistoryUnicodeText(m_tree.GetItemRecord(item));
        break;
    case ItemType::TextString:
        text = GetStringByHTREEITEM(m_tree, item, g_dbCommon, g_dbLocal, true);
        break;
    case ItemType::RtfString:
        text = RtfToPlainText(GetStringByHTREEITEM(m_tree, item, g_dbCommon, g_dbLocal, true));
        break;
    default:
        ::SendMessageW(m_hToolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_toolInfo));
        return;
    }
    text = ToolTipText(text, m_bVistaOrLater);

    RECT row = {};
    m_tree.GetItemRect(item, &row, FALSE);
    m_tree.ClientToScreen(&row);
    RECT dialog = {};
    GetWindowRect(&dialog);
    const int y = row.top;
    int x = dialog.right + 5;

    m_toolInfo.lpszText = const_cast<wchar_t*>(text.GetString());
    ::SendMessageW(m_hToolTip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&m_toolInfo));
    // The control keeps its own copy of the text.
    m_toolInfo.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(m_hToolTip, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
    ::SendMessageW(m_hToolTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&m_toolInfo));

    const LRESULT bubble =
        ::SendMessageW(m_hToolTip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&m_toolInfo));
    if (bubble != 0) {
        const int width = LOWORD(bubble);
        if (g_bSelDlgMaximized)
            x = dialog.right - width - 30;
        else if (dialog.right + 10 + width > m_monitorInfo.rcWork.right)
            x = dialog.left - width - 5;
        ::SendMessageW(m_hToolTip, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
    }
}

void CSelDlg::OnSelChangedTree(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    if (::GetForegroundWindow() != m_hWnd || !IsWindowVisible())
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    if (g_bShowToolTip)
        ShowItemToolTip();
    const BOOL enable = !m_tree.IsContainer(item);
    m_toolbar.EnableButton(1, enable);
    m_toolbar.EnableButton(2, enable);
    RefreshLabels();
}

void CSelDlg::ApplyTreeFont(BOOL reset) {
    if (reset) {
        m_tree.SetFont(GetFont(), TRUE);
        m_treeFont.DeleteObject();
        m_tree.SetTextColor(m_clrDefaultText);
        m_tree.SetBkColor(m_clrDefaultBk);
        return;
    }
    const CString name = ReadSettingText(SettingId::FontName);
    const CString size = ReadSettingText(SettingId::FontSize);
    if (!name.IsEmpty() || !size.IsEmpty()) {
        LOGFONTW font = {};
        font.lfHeight = -_wtoi(size);
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(font.lfFaceName, name, LF_FACESIZE);
        CFont created;
        if (created.CreateFontIndirect(&font)) {
            m_tree.SetFont(created, TRUE);
            // The font the tree had until now goes only after it has the new one.
            m_treeFont = std::move(created);
        }
    }
    const CString text = ReadSettingText(SettingId::FontColor);
    if (!text.IsEmpty())
        m_tree.SetTextColor(static_cast<COLORREF>(_wtoi(text)));
    const CString background = ReadSettingText(SettingId::FontBGColor);
    if (!background.IsEmpty())
        m_tree.SetBkColor(static_cast<COLORREF>(_wtoi(background)));
}

void CSelDlg::ApplyCaptionStyle() {
    const bool show = ReadSettingFlag(SettingId::ShowCaption);
    // By id: at start-up this runs before the controls are bound to their members.
    for (int id : {IDC_EDIT_SEARCH, IDC_TOOLBAR, IDC_SEARCH_TOOLBAR, IDC_CHECK_HIDE_AFTER}) {
        HWND control = ::GetDlgItem(m_hWnd, id);
        const bool visible = control && (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE);
        if (control && visible != show)
            ::ShowWindow(control, show ? SW_SHOWNORMAL : SW_HIDE);
    }
    // The frame changes only when the caption does (each change costs the window manager a
    // round of reconfiguring the window).
    if (show == ((GetStyle() & WS_CAPTION) == WS_CAPTION)) {
        if (m_tree.GetSafeHwnd())
            LayoutControls();
        return;
    }
    if (show)
        ModifyStyle(0, WS_CAPTION);
    else
        ModifyStyle(WS_CAPTION, 0);
    // Without activation: the dialog may be hidden, and a hidden window activated under Wine
    // becomes the foreground window.
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    // A size change makes the dialog lay its controls out for the new frame. A hidden dialog
    // is written hidden: the show command read back says "normal" and would show it.
    WINDOWPLACEMENT placement = {};
    GetWindowPlacement(&placement);
    if (!IsWindowVisible())
        placement.showCmd = SW_HIDE;
    placement.rcNormalPosition.top -= 1;
    SetWindowPlacement(&placement);
    placement.rcNormalPosition.top += 1;
    SetWindowPlacement(&placement);
    // A hidden maximized dialog keeps its size through the placement.
    if (m_tree.GetSafeHwnd())
        LayoutControls();
}

/*
 * Runs the options dialog: it creates nine pages as child windows in the same place and shows one
 * at a time. Page, HelpPage and the stored OptionsIndex all use the list position, so kPageList,
 * the enum and the switch in Page must keep the same order. OnInitDialog builds the window and
 * shows the last used page; a selection change swaps the page and the banner text. OnOK reads the
 * controls of every created page before it lets them save, while OnCancel does neither.
 */
#include "config/options/options3.h"

#include "res/options_ids.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"

namespace {
constexpr UINT_PTR kFocusListTimer = 2;
constexpr int kListItemHeight = 17;

struct PageListEntry {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* englishDefault;
    const wchar_t* helpPage;
};
// By OptionsPageIndex.
constexpr PageListEntry kPageList[kOptionsPageCount] = {
    {L"Options", L"13", L"General Options", L"Settings.html"},
    {L"Options", L"10", L"Hot Keys", L"HotKey.html"},
    {L"Options", L"18", L"Clipboard History", L"Clipboard-history.html"},
    {L"Options", L"62", L"Hot Key Labels", L"hot-key-label.html"},
    {L"Options", L"43", L"Databases", L"WorkBD.html"},
    {L"Menu", L"33", L"Backup", L"backup.html"},
    {L"Options", L"50", L"Paste options", L"paste-options.html"},
    {L"Options", L"110", L"Interface", L"Settings.html"},
    {L"Options", L"57", L"Other Options", L"Settings.html"},
};

CString WithoutAmpersands(CString text) {
    text.Remove(L'&');
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(COptions3, CDialog)
ON_WM_TIMER()
ON_LBN_SELCHANGE(IDC_OPT_PAGE_LIST, OnSelChangePageList)
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_OPT_HELP, OnHelp)
END_MESSAGE_MAP()

COptions3::COptions3(CWnd* parent) : CDialog(IDD_OPTIONS, parent) {}

COptions3::~COptions3() = default;

COptionsPage& COptions3::Page(int index) {
    switch (index) {
    case HotKeys:
        return m_pageHotKey;
    case ClipboardHistory:
        return m_pageClipboardHistory;
    case HotKeyLabels:
        return m_pageHKLabel;
    case Databases:
        return m_pageDatabases;
    case Backup:
        return m_pageBackup;
    case PasteOptions:
        return m_pagePasteOptions;
    case Interface:
        return m_pageInterface;
    case Other:
        return m_pageOther;
    default:
        return m_pageGeneral;
    }
}

const wchar_t* COptions3::HelpPage(int index) {
    if (index < 0 || index >= kOptionsPageCount)
        return kPageList[General].helpPage;
    return kPageList[index].helpPage;
}

void COptions3::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPT_PAGE_LIST, m_listPages);
}

BOOL COptions3::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(WithoutAmpersands(GetLangText(L"Menu", L"04", L"Options")));

    for (const PageListEntry& entry : kPageList)
        m_listPages.AddString(
            WithoutAmpersands(GetLangText(entry.section, entry.key, entry.englishDefault)));
    m_listPages.SendMessage(LB_SETITEMHEIGHT, 0, kListItemHeight);

    RECT list;
    m_listPages.GetWindowRect(&list);
    ScreenToClient(&list);
    // The list is moved first and then measured again, because the frame, the pages and the banner
    // are all placed from its new rectangle.
    m_listPages.SetWindowPos(nullptr, 7, 48, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_listPages.GetWindowRect(&list);
    ScreenToClient(&list);
    RECT client;
    GetClientRect(&client);

    // With the list ending at 127 and a client width of 500, x is 134 and width is 359, which
    // leaves 7 pixels free on the right.
    const int x = list.right + 7;
    const int width = client.right - 7 - x;
    ::SetWindowPos(GetDlgItem(IDC_OPT_PAGE_FRAME), nullptr, x, list.top - 6, width,
                   list.bottom - list.top + 6, SWP_NOZORDER | SWP_NOACTIVATE);

    // Created in this order, each page's OnInitDialog running during its creation.
    COptionsPage* const creationOrder[] = {
        &m_pageGeneral,      &m_pageHotKey,    &m_pageClipboardHistory,
        &m_pageHKLabel,      &m_pageDatabases, &m_pageBackup,
        &m_pagePasteOptions, &m_pageInterface, &m_pageOther};
    for (COptionsPage* page : creationOrder) {
        // A page that cannot be created is skipped and has no window, which OnOK tests before it
        // reads or saves.
        if (!page->Create(page->TemplateId(), this))
            continue;
        // Above the group box, so the box never paints over the page.
        page->SetWindowPos(HWND_TOP, x, list.top, width, list.bottom - list.top, SWP_NOACTIVATE);
    }

    // The stored index may be out of range, such as -1 from a list without a selection, and then
    // falls back to 0.
    int index = ReadSettingNumber(SettingId::OptionsIndex);
    if (index < 0 || index >= m_listPages.GetCount())
        index = 0;
    m_listPages.SetCurSel(index);

    const RECT bannerRect = {list.left, 7, client.right - 7, list.top - 7};
    if (m_banner.Create(bannerRect, this)) {
        m_listPages.GetText(index, m_banner.m_strText);
        m_banner.ShowWindow(SW_SHOW);
    }

    Page(index).ShowWindow(SW_SHOW);
    // Returning TRUE lets the system set the focus itself after this function, so the list takes
    // it a little later, from the timer.
    SetTimer(kFocusListTimer, 100);
    return TRUE;
}

void COptions3::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kFocusListTimer) {
        m_listPages.SetFocus();
        // The timer is needed once; left running, it would pull the focus back to the list every
        // 100 ms.
        KillTimer(kFocusListTimer);
    }
    CDialog::OnTimer(nIDEvent);
}

void COptions3::OnSelChangePageList() {
    for (int i = 0; i < kOptionsPageCount; ++i)
        Page(i).ShowWindow(SW_HIDE);
    const int index = m_listPages.GetCurSel();
    if (m_banner.m_hWnd) {
        // With no selection the banner keeps its text, while Page(-1) below gives the General
        // page.
        if (index >= 0)
            m_listPages.GetText(index, m_banner.m_strText);
        m_banner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    Page(index).ShowWindow(SW_SHOW);
}

void COptions3::OnOK() {
    // Every page's controls are read before any page saves (see COptionsPage).
    COptionsPage* const saveOrder[] = {&m_pageGeneral,   &m_pageHotKey,    &m_pageClipboardHistory,
                                       &m_pageDatabases, &m_pageBackup,    &m_pagePasteOptions,
                                       &m_pageHKLabel,   &m_pageInterface, &m_pageOther};
    COptionsPage* refused = nullptr;
    // ReadControls stands before the test of refused, so later pages are still read after a
    // failure. Only the first refused page is remembered.
    for (COptionsPage* page : saveOrder)
        if (page->m_hWnd && !page->ReadControls() && !refused)
            refused = page;
    // The message does not stop the saving: the refused number keeps its earlier value, and all
    // created pages go on to SaveOptions.
    if (refused)
        refused->ReportReadFailure();
    for (COptionsPage* page : saveOrder)
        if (page->m_hWnd)
            page->SaveOptions();
    EndDialog(IDOK);
}

void COptions3::OnCancel() {
    EndDialog(IDCANCEL);
}

// Child windows are destroyed after their parent's WM_DESTROY, so the list can still be asked
// here. This runs after OK and Cancel alike, so the page position is stored even when the options
// are not.
void COptions3::OnDestroy() {
    CDialog::OnDestroy();
    if (m_listPages.m_hWnd)
        WriteSetting(SettingId::OptionsIndex, m_listPages.GetCurSel());
}

void COptions3::OnHelp() {
    OpenHelp(HelpPage(m_listPages.m_hWnd ? m_listPages.GetCurSel() : -1));
}

#include "config/list_pick/list_of_string.h"

#include "config/list_pick/list_pick_settings.h"
#include "engine/macro_evaluators.h"
#include "engine/modifier_release.h"
#include "framework/ddx.h"
#include "framework/raii.h"
#include "res/resource.h"
#include "settings/globals.h"
#include "settings/lang_text.h"

#include <algorithm>
#include <cstdlib>

namespace {

const wchar_t kLabels[] = L"1234567890qwertyuiop";
constexpr int kLabelCount = 20;
constexpr int kSeparatorOther = 4;
DWORD g_modifierWaitLimit = kModifierReleaseLimitMs;

// GetKeyState follows the messages already read, so a shortcut is judged by the modifiers held
// when its key was pressed.
bool IsDown(int vk) {
    return (::GetKeyState(vk) & 0x8000) != 0;
}

// The label number of a key: 1 to 9 and 0 (10) on both rows of digits, Q to P 11 to 20;
// -1 for any other key.
int LabelNumberOfKey(WPARAM vk) {
    // Digit keys have the code of their character, so '7' gives 7. '0' gives 0, which SelectNth
    // takes as 10.
    if (vk >= '0' && vk <= '9')
        return static_cast<int>(vk - '0');
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<int>(vk - VK_NUMPAD0);
    // Letter keys have the code of their capital letter: Q at index 0 gives 11 and P at index 9
    // gives 20.
    static const char row[] = "QWERTYUIOP";
    for (int i = 0; i < 10; ++i)
        if (vk == static_cast<WPARAM>(row[i]))
            return 11 + i;
    return -1;
}

// The position in this table is the separator mode; the stored setting, ShowSeparatorMode and
// OnSeparator rely on this order.
const UINT kSeparatorButtons[] = {IDC_LIST_SEPARATOR_ENTER, IDC_LIST_SEPARATOR_2ENTER,
                                  IDC_LIST_SEPARATOR_SPACE, IDC_LIST_SEPARATOR_TAB,
                                  IDC_LIST_SEPARATOR_OTHER};

// The tree keeps the check box as a state image index from bit 12 up: 1 is unchecked, 2 is
// checked. A checked item therefore has 0x2000 under the mask.
bool IsChecked(const CTreeCtrl& tree, HTREEITEM item) {
    return (tree.GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2;
}

// A control's rectangle in the client coordinates of its dialog.
RECT ChildRect(const CWnd& dialog, int id) {
    RECT rect = {};
    ::GetWindowRect(dialog.GetDlgItem(id), &rect);
    // MoveWindow places a child in its parent's client coordinates, while GetWindowRect answers in
    // screen coordinates.
    dialog.ScreenToClient(&rect);
    return rect;
}

// Moves without repainting; LayoutControls invalidates the dialog once when everything is in
// place.
void PlaceChild(const CWnd& dialog, int id, int left, int top, int width, int height) {
    ::MoveWindow(dialog.GetDlgItem(id), left, top, width, height, FALSE);
}

} // namespace

BEGIN_MESSAGE_MAP(CListOfString, CDialog)
ON_COMMAND(IDC_LIST_RANDOM, OnRandom)
ON_NOTIFY(NM_DBLCLK, IDC_LIST_TREE, OnDblClkTree)
ON_COMMAND_RANGE(IDC_LIST_SEPARATOR_ENTER, IDC_LIST_SEPARATOR_TAB, OnSeparator)
ON_COMMAND_RANGE(IDC_LIST_SEPARATOR_OTHER, IDC_LIST_SEPARATOR_OTHER, OnSeparator)
END_MESSAGE_MAP()

CListOfString::CListOfString(CString& text, CWnd* parent)
    : CDialog(IDD_LIST_OF_STRING, parent), m_pText(&text) {}

CListOfString::~CListOfString() {
    // Until OnInitDialog has read the settings, the members hold mode 0 and an empty text, and
    // storing those would overwrite the user's choice.
    if (!m_bSettingsLoaded)
        return;
    WriteListSeparatorValue(m_strOther);
    WriteListSeparatorMode(m_nSeparatorMode);
}

void CListOfString::SetModifierWaitLimit(DWORD milliseconds) {
    g_modifierWaitLimit = milliseconds;
}

void CListOfString::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_TREE, m_tree);
    DDX_Control(pDX, IDC_LIST_OTHER_EDIT, m_editOther);
    DDX_Text(pDX, IDC_LIST_OTHER_EDIT, m_strOther);
}

BOOL CListOfString::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTree();
    if (m_nLines == 0) {
        // Nothing to choose: the macro gives the empty text.
        m_pText->Empty();
        // EndDialog does not leave this function: the setup below still runs, and the settings it
        // reads are the ones the destructor writes back.
        EndDialog(IDOK);
    }
    m_tree.SelectItem(m_tree.GetRootItem());

    SetDlgItemTextW(m_hWnd, IDC_LIST_PROMPT,
                    GetLangText(L"Service", L"61", L"Select string to paste:"));
    SetDlgItemTextW(m_hWnd, IDC_LIST_RANDOM, GetLangText(L"Service", L"62", L"&Random") + L"(Z)");
    SetDlgItemTextW(m_hWnd, IDC_LIST_SEPARATOR_GROUP,
                    GetLangText(L"Service", L"66", L"Separate string using"));
    SetDlgItemTextW(m_hWnd, IDC_LIST_SEPARATOR_OTHER, GetLangText(L"Service", L"67", L"Other"));

    LayoutControls();

    // Both values must be in the members before ShowSeparatorMode checks a button and
    // UpdateData(FALSE) fills the edit.
    m_strOther = ReadListSeparatorValue();
    m_nSeparatorMode = ReadListSeparatorMode();
    m_bSettingsLoaded = true;
    ShowSeparatorMode();
    UpdateData(FALSE);
    return TRUE;
}

void CListOfString::ShowSeparatorMode() {
    // The stored mode can be any number, and one outside 0 to 4 would index beyond the table. In
    // that case no button is checked and the edit keeps its enabled state.
    if (m_nSeparatorMode >= 0 && m_nSeparatorMode <= kSeparatorOther) {
        ::CheckRadioButton(m_hWnd, IDC_LIST_SEPARATOR_ENTER, IDC_LIST_SEPARATOR_OTHER,
                           kSeparatorButtons[m_nSeparatorMode]);
        m_editOther.EnableWindow(m_nSeparatorMode == kSeparatorOther);
    }
}

// Adds one root item for each line, with a label image on the first twenty when hot keys are on,
// and records m_nLines and m_nMaxTextWidth for the layout.
void CListOfString::FillTree() {
    HDC dc = ::GetDC(m_tree.GetSafeHwnd());
    // The widths are measured in the tree's own font; the device context starts out with a
    // different default one.
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_tree.SendMessage(WM_GETFONT)));
    m_imageList.Create(16, 16, ILC_COLOR32 | ILC_MASK, 50, 10);
    HFONT labelFont = ::CreateFontW(12, 0, 0, 0, 1000, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                    0, 0, L"MS Shell Dlg");
    const bool labels = g_nHotKeyMode != 0;
    HDC memory = labels ? ::CreateCompatibleDC(dc) : nullptr;
    int labelled = 0;
    for (const CString& line : SplitListLines(*m_pText)) {
        // I_IMAGENONE, not -1: -1 is I_IMAGECALLBACK, which asks this dialog for an image.
        int image = I_IMAGENONE;
        if (labels && labelled < kLabelCount) {
            // Each line loads its own copy of the blank label, since the character is drawn into
            // the bitmap itself.
            HBITMAP bitmap = static_cast<HBITMAP>(
                ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_LABEL_BLANK),
                             IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
            HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
            HGDIOBJ oldLabelFont = ::SelectObject(memory, labelFont);
            ::SetBkMode(memory, TRANSPARENT);
            ::SetTextColor(memory, g_clrLabel);
            ::TextOutW(memory, 5, 2, &kLabels[labelled], 1);
            ::SelectObject(memory, oldLabelFont);
            ::SelectObject(memory, oldBitmap);
            // White becomes the transparent colour. The bitmap has to be out of the memory context
            // by now, and it can be deleted afterwards because the image list keeps a copy.
            image = m_imageList.Add(bitmap, RGB(255, 255, 255));
            ::DeleteObject(bitmap);
            ++labelled;
        }
        m_tree.InsertItem(line, image, image);
        ++m_nLines;
        SIZE size = {};
        ::GetTextExtentPoint32W(dc, line, line.GetLength(), &size);
        m_nMaxTextWidth = std::max(m_nMaxTextWidth, static_cast<int>(size.cx));
    }
    if (labels)
        m_tree.SetImageList(m_imageList.GetSafeHandle(), TVSIL_NORMAL);
    if (memory)
        ::DeleteDC(memory);
    ::DeleteObject(labelFont);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_tree.GetSafeHwnd(), dc);
}

// Works from top to bottom: the tree gets its size from the lines, the group, radio buttons, edit
// and buttons are stacked below it, and the dialog is finally sized around them.
void CListOfString::LayoutControls() {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    // The structure was zeroed, so an empty work area means that the query gave nothing usable;
    // the monitor nearest to a fixed point is asked instead.
    if (::IsRectEmpty(&monitor.rcWork)) {
        const POINT corner = {10, 10};
        ::GetMonitorInfoW(::MonitorFromPoint(corner, MONITOR_DEFAULTTONEAREST), &monitor);
    }
    const RECT& work = monitor.rcWork;
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;

    // A widest text of 500 asks for 560. On a work area 1920 wide the cap is 2 * 640 = 1280, so
    // 560 stays. The cap comes last and so wins over the minimum of 350.
    int width = std::max(m_nMaxTextWidth + 60, 350);
    width = std::min(width, 2 * (workWidth / 3));
    // Forty lines with an item height of 16 count 20 each and ask for 40 * 20 + 20 = 820; a work
    // area 1040 high cuts that to 780, leaving 260 for the rest of the dialog.
    const int itemHeight = static_cast<int>(m_tree.GetItemHeight() * 1.3);
    int height = std::max(m_nLines * itemHeight + 20, 200);
    height = std::min(height, workHeight - 260);

    RECT dialogRect = {}, clientRect = {};
    GetWindowRect(&dialogRect);
    GetClientRect(&clientRect);
    const RECT tree = ChildRect(*this, IDC_LIST_TREE);
    // The room beside the tree is measured before the tree is moved, so that the same margins can
    // be added to its new width.
    const int widthBeside = (dialogRect.right - dialogRect.left) - (tree.right - tree.left);
    const int frameHeight =
        (dialogRect.bottom - dialogRect.top) - (clientRect.bottom - clientRect.top);

    ::LockWindowUpdate(m_hWnd);
    PlaceChild(*this, IDC_LIST_TREE, tree.left, tree.top, width, height);
    const int treeRight = tree.left + width;
    const int groupTop = tree.top + height + 14;
    PlaceChild(*this, IDC_LIST_SEPARATOR_GROUP, tree.left, groupTop, width, 145);
    int radioBottom = groupTop + 30;
    // The buttons keep their left edge and size and share one top edge; the bottom of the last one
    // decides where the edit goes.
    for (UINT id : kSeparatorButtons) {
        const RECT radio = ChildRect(*this, static_cast<int>(id));
        const int radioHeight = radio.bottom - radio.top;
        PlaceChild(*this, static_cast<int>(id), radio.left, groupTop + 30, radio.right - radio.left,
                   radioHeight);
        radioBottom = groupTop + 30 + radioHeight;
    }
    PlaceChild(*this, IDC_LIST_OTHER_EDIT, tree.left + 14, radioBottom + 14, width - 28, 70);

    const int buttonTop = groupTop + 145 + 14;
    const RECT cancel = ChildRect(*this, IDCANCEL);
    const RECT ok = ChildRect(*this, IDOK);
    const RECT random = ChildRect(*this, IDC_LIST_RANDOM);
    const int cancelWidth = cancel.right - cancel.left;
    const int buttonHeight = cancel.bottom - cancel.top;
    PlaceChild(*this, IDCANCEL, treeRight - cancelWidth, buttonTop, cancelWidth, buttonHeight);
    // OK takes the width of Cancel, which makes its left edge computable from the right: two
    // widths and a gap of 5.
    PlaceChild(*this, IDOK, treeRight - cancelWidth - 5 - cancelWidth, buttonTop, cancelWidth,
               ok.bottom - ok.top);
    PlaceChild(*this, IDC_LIST_RANDOM, tree.left, buttonTop, random.right - random.left,
               random.bottom - random.top);

    // The frame's height (caption and borders) is added to the client height wanted.
    const int dialogWidth = width + widthBeside;
    const int dialogHeight = buttonTop + buttonHeight + 14 + frameHeight;
    RECT desktop = {};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    SetWindowPos(nullptr, desktop.left + (desktop.right - desktop.left - dialogWidth) / 2,
                 desktop.top + (desktop.bottom - desktop.top - dialogHeight) / 2, dialogWidth,
                 dialogHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    ::LockWindowUpdate(nullptr);
    Invalidate();
}

BOOL CListOfString::PreTranslateMessage(MSG* pMsg) {
    const bool keyDown = pMsg->message == WM_KEYDOWN;
    // Keys typed into the "Other" separator are text, not picks.
    const bool forOther = pMsg->hwnd == m_editOther.GetSafeHwnd();
    // Z works in every hot-key mode, even when no labels are shown.
    if (keyDown && pMsg->wParam == 'Z' && !forOther) {
        OnRandom();
        return TRUE;
    }
    if (keyDown && !forOther && (g_nHotKeyMode == 1 || g_nHotKeyMode == 2) && !IsDown(VK_MENU) &&
        !IsDown(VK_SHIFT)) {
        const int n = LabelNumberOfKey(pMsg->wParam);
        if (n >= 0) {
            // In mode 1 a plain label key only selects its line and Ctrl with the key takes it; in
            // mode 2 it is the other way round.
            const bool accept = IsDown(VK_CONTROL) ? g_nHotKeyMode == 1 : g_nHotKeyMode == 2;
            if (SelectNth(n, accept))
                return TRUE; // the line was taken and the dialog has closed
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

bool CListOfString::SelectNth(int n, bool accept) {
    if (n == 0)
        n = 10;
    HTREEITEM item = m_tree.GetRootItem();
    // For n = 3 the loop steps twice from the first item. When the siblings run out, item becomes
    // null and the selection stays as it was.
    for (int i = 1; item && i < n; ++i)
        item = m_tree.GetNextSiblingItem(item);
    if (!item)
        return false;
    m_tree.SelectItem(item);
    if (accept)
        Accept(true);
    return accept;
}

void CListOfString::OnRandom() {
    if (m_nLines == 0)
        return;
    // On Windows rand() gives 0 to 32767, so the factor stays below 1. With 5 lines, 0 gives 1 and
    // 32767 gives 5.9998, cut to 5. The index must start at 1, since SelectNth reads 0 as the
    // tenth line.
    const int index =
        std::min(static_cast<int>(rand() * (1.0 / 32768.0) * m_nLines + 1.0), m_nLines);
    SelectNth(index, true);
}

void CListOfString::OnDblClkTree(NMHDR*, LRESULT* pResult) {
    // The double click has already selected the line under the pointer.
    Accept(true);
    *pResult = 0;
}

void CListOfString::OnSeparator(UINT id) {
    for (int mode = 0; mode <= kSeparatorOther; ++mode)
        if (kSeparatorButtons[mode] == id)
            m_nSeparatorMode = mode;
    m_editOther.EnableWindow(m_nSeparatorMode == kSeparatorOther);
}

// Only this path honours the check boxes; the other ways of picking pass true and take the
// selected line alone.
void CListOfString::OnOK() {
    Accept(false);
}

CString CListOfString::Separator() const {
    switch (m_nSeparatorMode) {
    case 0:
        return L"\r\n";
    case 1:
        return L"\r\n\r\n";
    case 2:
        return L" ";
    case 3:
        return L"\t";
    case kSeparatorOther:
        return m_strOther;
    // A stored mode that matches no button joins the lines with nothing between them.
    default:
        return CString();
    }
}

// Checked lines are joined in tree order: with a, b and c listed, a and c checked and mode 3, the
// result is a, a tab, c. With nothing checked, or with takeSelected, the selected line is the
// result, and no selection gives an empty text.
void CListOfString::Accept(bool takeSelected) {
    CString result;
    bool anyChecked = false;
    if (!takeSelected) {
        // m_strOther lags behind the edit until it is fetched here. If that fails, the dialog
        // stays open and the caller's text is untouched.
        if (m_nSeparatorMode == kSeparatorOther && !UpdateData(TRUE))
            return;
        const CString separator = Separator();
        for (HTREEITEM item = m_tree.GetRootItem(); item; item = m_tree.GetNextSiblingItem(item)) {
            if (!IsChecked(m_tree, item))
                continue;
            if (anyChecked)
                result += separator;
            result += m_tree.GetItemText(item);
            anyChecked = true;
        }
    }
    if (!anyChecked) {
        if (HTREEITEM selected = m_tree.GetSelectedItem())
            result = m_tree.GetItemText(selected);
    }
    *m_pText = result;
    // The base version is called directly, because this class's OnOK would lead back into Accept.
    CDialog::OnOK();
    WaitForReleasedModifiers();
}

void CListOfString::WaitForReleasedModifiers() {
    // The paste that follows should start with no modifier held; a key state that never
    // clears (a key held down for good) does not keep the dialog waiting for ever, and the
    // paste then stops rather than send its keys with the key held.
    ::WaitForReleasedModifiers(g_modifierWaitLimit);
}

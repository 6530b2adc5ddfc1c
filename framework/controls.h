// Non-owning wrappers of the standard and common controls: thin inline calls with explicit W
// messages. A wrapper never destroys its control; the control's parent does.
#pragma once

#include "framework/wnd.h"

#include <commctrl.h>
#include <richedit.h>

#include <vector>

class CEdit : public CWnd {
public:
    void SetSel(int start, int end, BOOL bNoScroll = FALSE) {
        SendMessage(EM_SETSEL, start, end);
        if (!bNoScroll)
            SendMessage(EM_SCROLLCARET);
    }
    void GetSel(int& start, int& end) const {
        DWORD s = 0, e = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = static_cast<int>(s);
        end = static_cast<int>(e);
    }
    void ReplaceSel(const wchar_t* text, BOOL bCanUndo = FALSE) {
        SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(text));
    }
    // 0: as many characters as the control can hold.
    void LimitText(int maxChars = 0) { SendMessage(EM_LIMITTEXT, maxChars); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    // Unchanged state sends nothing: the control would repaint itself.
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) {
        if (((GetStyle() & ES_READONLY) != 0) == (bReadOnly != FALSE))
            return TRUE;
        return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly));
    }
};

class CButton : public CWnd {
public:
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
};

class CStatic : public CWnd {};

class CComboBox : public CWnd {
public:
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, index)); }
    int AddString(const wchar_t* text) {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int FindStringExact(int startAfter, const wchar_t* text) const {
        return static_cast<int>(
            SendMessage(CB_FINDSTRINGEXACT, startAfter, reinterpret_cast<LPARAM>(text)));
    }
    void GetLBText(int index, CString& text) const;
};

class CListBox : public CWnd {
public:
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, index)); }
    int AddString(const wchar_t* text) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    void GetText(int index, CString& text) const;
    int FindStringExact(int startAfter, const wchar_t* text) const {
        return static_cast<int>(
            SendMessage(LB_FINDSTRINGEXACT, startAfter, reinterpret_cast<LPARAM>(text)));
    }
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, index));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, index, static_cast<LPARAM>(data)));
    }
};

class CTreeCtrl : public CWnd {
public:
    virtual HTREEITEM InsertItem(TVINSERTSTRUCTW* insert) {
        return reinterpret_cast<HTREEITEM>(
            QueryMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
    }
    HTREEITEM InsertItem(const wchar_t* text, int image, int selectedImage,
                         HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item) {
        return SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)) != 0;
    }
    BOOL DeleteAllItems() {
        return SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)) != 0;
    }
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(
            QueryMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    BOOL SelectItem(HTREEITEM item) {
        return SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0;
    }
    // The item drawn as the target of a drag (null: none).
    BOOL SelectDropTarget(HTREEITEM item) {
        return SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item)) != 0;
    }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    BOOL Expand(HTREEITEM item, UINT code) {
        return SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)) != 0;
    }
    BOOL EnsureVisible(HTREEITEM item) {
        return SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)) != 0;
    }

    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const wchar_t* text);
    BOOL GetItem(TVITEMW* item) const {
        return QueryMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)) != 0;
    }
    BOOL SetItem(TVITEMW* item) {
        return SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)) != 0;
    }
    UINT GetItemState(HTREEITEM item, UINT stateMask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT stateMask);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    BOOL ItemHasChildren(HTREEITEM item) const;
    // The item's check box (TVS_CHECKBOXES): state image 2 is checked, 1 unchecked.
    BOOL GetCheck(HTREEITEM item) const {
        return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2;
    }
    BOOL SetCheck(HTREEITEM item, BOOL bCheck = TRUE) {
        return SetItemState(item, INDEXTOSTATEIMAGEMASK(bCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
    }
    UINT GetCount() const { return static_cast<UINT>(QueryMessage(TVM_GETCOUNT, 0, 0)); }
    HIMAGELIST SetImageList(HIMAGELIST imageList, int type) {
        return reinterpret_cast<HIMAGELIST>(
            SendMessage(TVM_SETIMAGELIST, type, reinterpret_cast<LPARAM>(imageList)));
    }
    BOOL SortChildrenCB(TVSORTCB* sort) {
        return SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort)) != 0;
    }
    SHORT GetItemHeight() const { return static_cast<SHORT>(SendMessage(TVM_GETITEMHEIGHT)); }
    SHORT SetItemHeight(SHORT height) {
        return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(height)));
    }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETTEXTCOLOR)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETBKCOLOR)); }
    COLORREF SetTextColor(COLORREF color) {
        return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color)));
    }
    COLORREF SetBkColor(COLORREF color) {
        return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
    }
    // The item's rectangle in client coordinates: the text only or the whole line.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL bTextOnly) const;
    HTREEITEM HitTest(POINT pt, UINT* pFlags = nullptr) const;
    HWND GetEditControl() const { return reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL)); }

protected:
    // The messages that read the control, add items or order them: a derived tree may hand them
    // to the control in a cheaper way than through its subclass chain.
    virtual LRESULT QueryMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
        return SendMessage(message, wParam, lParam);
    }
};

// Where a tree's context menu comes up, given the point of WM_CONTEXTMENU (screen coordinates):
// for the menu key or Shift+F10 (-1, -1), the message position; for a click, the item under it,
// which is selected. False when the click is on no item.
bool ResolveTreeContextMenuPoint(CTreeCtrl& tree, CPoint& point);

class CRichEditCtrl : public CWnd {
public:
    // Creates a Rich Edit 2.0 control (RICHEDIT20W, riched20.dll is loaded on first use).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    long StreamIn(int format, EDITSTREAM& stream) {
        return static_cast<long>(
            SendMessage(EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream)));
    }
    long StreamOut(int format, EDITSTREAM& stream) {
        return static_cast<long>(
            SendMessage(EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream)));
    }
    void SetSel(long start, long end) {
        CHARRANGE range = {start, end};
        SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    void GetSel(long& start, long& end) const {
        CHARRANGE range = {0, 0};
        SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        start = range.cpMin;
        end = range.cpMax;
    }
    void ReplaceSel(const wchar_t* text, BOOL bCanUndo = FALSE) {
        SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(text));
    }
    long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }
    long GetTextLengthEx(DWORD flags, UINT codePage = 1200) const {
        GETTEXTLENGTHEX info = {flags, codePage};
        return static_cast<long>(SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&info)));
    }
    void LimitText(long maxChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, maxChars); }
    long GetLimitText() const { return static_cast<long>(SendMessage(EM_GETLIMITTEXT)); }
    // Unchanged state sends nothing: the control would repaint itself.
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) {
        if (((GetStyle() & ES_READONLY) != 0) == (bReadOnly != FALSE))
            return TRUE;
        return SendMessage(EM_SETREADONLY, bReadOnly) != 0;
    }
    void Cut() { SendMessage(WM_CUT); }
    void Copy() const { SendMessage(WM_COPY); }
    void Paste() { SendMessage(WM_PASTE); }
    BOOL GetModify() const { return SendMessage(EM_GETMODIFY) != 0; }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified); }
    // Returns the previous colour; bSysColor uses the window colour of the system.
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF color) {
        return static_cast<COLORREF>(
            SendMessage(EM_SETBKGNDCOLOR, bSysColor, static_cast<LPARAM>(color)));
    }
    BOOL SetDefaultCharFormat(CHARFORMAT2W& format) {
        format.cbSize = sizeof(format);
        return SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)) != 0;
    }
};

class CToolTipCtrl : public CWnd {
public:
    BOOL AddTool(TTTOOLINFOW* info) {
        return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(info)) != 0;
    }
    void SetToolInfo(TTTOOLINFOW* info) {
        SendMessage(TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(info));
    }
    void TrackActivate(BOOL bActivate, TTTOOLINFOW* info) {
        SendMessage(TTM_TRACKACTIVATE, bActivate, reinterpret_cast<LPARAM>(info));
    }
    void TrackPosition(int x, int y) { SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(x, y)); }
    int SetMaxTipWidth(int width) {
        return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width));
    }
};

// The hot-key control. It marks extended keys (arrows, Insert, Delete, Home, End, Page Up and
// Down) with HOTKEYF_EXT in its modifier byte; that flag is kept apart here, so that it is never
// taken for a modifier (its value 8 is MOD_WIN in the system's hot-key call).
class CHotKeyCtrl : public CWnd {
public:
    // modifiers: HOTKEYF_SHIFT, HOTKEYF_CONTROL, HOTKEYF_ALT only; extended: HOTKEYF_EXT.
    void GetHotKey(WORD& virtualKey, WORD& modifiers, bool* extended = nullptr) const {
        const LRESULT value = SendMessage(HKM_GETHOTKEY);
        virtualKey = LOBYTE(LOWORD(value));
        const WORD flags = HIBYTE(LOWORD(value));
        modifiers = flags & ~static_cast<WORD>(HOTKEYF_EXT);
        if (extended)
            *extended = (flags & HOTKEYF_EXT) != 0;
    }
    void SetHotKey(WORD virtualKey, WORD modifiers, bool extended = false) {
        WORD flags = modifiers & ~static_cast<WORD>(HOTKEYF_EXT);
        if (extended)
            flags |= HOTKEYF_EXT;
        SendMessage(HKM_SETHOTKEY, MAKEWORD(virtualKey, flags));
    }
    // Combinations the control refuses (HKCOMB_ flags) and the modifiers it uses in their place.
    void SetRules(WORD invalidCombinations, WORD replacementModifiers) {
        SendMessage(HKM_SETRULES, invalidCombinations, MAKELPARAM(replacementModifiers, 0));
    }
};

// The up-down control, usually beside a buddy edit that shows its position.
class CSpinButtonCtrl : public CWnd {
public:
    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, lower, upper); }
    void GetRange32(int& lower, int& upper) const {
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                    reinterpret_cast<LPARAM>(&upper));
    }
    int SetPos32(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
    // With a buddy, the position is read from the buddy's text; *error tells whether that text
    // was no number in range (the position returned is then the nearest valid one).
    int GetPos32(BOOL* error = nullptr) const {
        return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
    }
    HWND SetBuddy(HWND buddy) {
        return reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy)));
    }
    HWND GetBuddy() const { return reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)); }
};

// A combo box that lists the installed font faces.
class CFontComboBox : public CComboBox {
public:
    // Fills the list with the face name of every installed font family, each once, leaving out
    // vertical faces ("@..."); returns how many were added.
    int FillWithInstalledFonts();
};

// The face names of the installed font families, each once, sorted, without vertical faces.
std::vector<CString> InstalledFontFaces();

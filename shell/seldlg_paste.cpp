// The paste and copy sequence of the String Selection dialog box: a tree item goes into the
// target window through the clipboard and the paste keystroke, segment by segment between its
// action macros, and the user's clipboard is put back afterwards.
#include "engine/delayed_clipboard.h"
#include "engine/engine_globals.h"
#include "engine/paste_wait.h"
#include "engine/paste_sequence.h"
#include "framework/step_marks.h"
#include "settings/globals.h"
#include "shell/quiet_child_hide.h"
#include "shell/seldlg.h"
#include "store/databases.h"
#include "store/item_text.h"

#include <optional>

namespace {

// Keyboard messages, pumped after each segment of a plain-text string.
constexpr UINT kFirstKeyMessage = 0x100;
constexpr UINT kLastKeyMessage = 0x109;

bool IsPastable(ItemType type) {
    return type == ItemType::RtfString || type == ItemType::TextString ||
           type == ItemType::HistoryEntry;
}

// A paste or copy running: the dialog's busy flag set and the clipboard capture disarmed, both
// undone when the scope ends (or at End) unless an outer paste already held them.
class PasteBusyScope {
public:
    explicit PasteBusyScope(bool& busy) : m_busy(busy), m_nested(busy) {
        m_busy = true;
        g_bClipCaptureArmed = false;
    }
    PasteBusyScope(const PasteBusyScope&) = delete;
    PasteBusyScope& operator=(const PasteBusyScope&) = delete;
    ~PasteBusyScope() { End(); }

    // Inside another scope (a history entry pasted): the outer one ends it.
    bool Nested() const { return m_nested; }

    void End() {
        if (m_nested || m_ended)
            return;
        m_ended = true;
        g_bClipCaptureArmed = true;
        m_busy = false;
    }

private:
    bool& m_busy;
    const bool m_nested;
    bool m_ended = false;
};

// Every use of a string starts here: a plain-text string is fetched into text, an RTF string
// into the hidden rich edit, and its value macros are expanded. False only when a %List()%
// pick was not confirmed.
bool FetchExpanded(CSelDlg& dlg, HTREEITEM item, ItemType type, bool noInteraction, CString& text) {
    const CString stored = GetStringByHTREEITEM(dlg.m_tree, item, g_dbCommon, g_dbLocal, true);
    if (type == ItemType::RtfString) {
        dlg.m_richEdit.SetRtfText(stored);
        return dlg.ExpandValueMacrosRtf(noInteraction);
    }
    text = stored;
    return dlg.ExpandValueMacrosText(text, noInteraction);
}

// The same with the action macros flattened (a copy or a drag): a plain-text string's result
// in flat, an RTF string's in the hidden rich edit.
bool FetchFlattened(CSelDlg& dlg, HTREEITEM item, ItemType type, bool noInteraction,
                    CString& flat) {
    CString text;
    if (!FetchExpanded(dlg, item, type, noInteraction, text))
        return false;
    if (type == ItemType::RtfString) {
        long position = -1;
        dlg.SplitActionMacroRtf(position, true);
    } else {
        dlg.SplitActionMacroText(text, flat, true);
    }
    return true;
}

} // namespace

void CSelDlg::PasteItem(HTREEITEM item, bool asPlainText) {
    // One paste at a time: a hot key handled in one of the message pumps below would replace
    // the saved clipboard that this paste still has to put back.
    if (m_bBusy)
        return;
    const ItemType type = m_tree.GetItemType(item);
    if (!IsPastable(type))
        return;

    PasteBusyScope busy(m_bBusy);
    ClearPasteStop();
    m_bRestoreAfterPaste = false;
    MarkStep("paste start");
    // The user's clipboard could not be saved, so nothing may overwrite it.
    if (g_bRestoreClipboard && !m_clipSnapshot.Capture())
        return;
    MarkStep("clipboard saved");
    PumpMessages(0, 0);
    m_bInPaste = true;

    switch (type) {
    case ItemType::RtfString:
        PasteRtfItem(item);
        break;
    case ItemType::TextString:
        PasteTextItem(item);
        break;
    case ItemType::HistoryEntry:
        ++g_nClipInsertCount;
        ReturnFocusToTarget();
        g_hLastPastedItem = item;
        if (!ModifiersReleasedForPaste())
            break;
        CopyItemToClipboard(item, asPlainText);
        PasteWait(g_nSleep);
        if (PasteStopRequested() || !SendPasteKeys())
            break;
        PumpMessages(kFirstKeyMessage, kLastKeyMessage);
        break;
    default:
        break;
    }

    // Not before the target has read what was pasted (or the wait for it ran out); a
    // snapshot already put back at the end of the session is not put back again.
    if ((g_bRestoreClipboard || m_bRestoreAfterPaste) && m_clipSnapshot.Holds()) {
        PasteWait(g_nSleep);
        MarkStep("restore waited");
        WaitForOfferRead();
        MarkStep("offer read");
        m_clipSnapshot.RestoreAll(true);
        MarkStep("clipboard restored");
    }
    busy.End();

    if (!m_bHideWindowAfter) {
        if (!g_bUseOldFocusBehaviour)
            ShowWindow(g_bSelDlgMaximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
        else if (IsWindowVisible())
            ::SetForegroundWindow(m_hWnd);
    } else {
        HideSelDlg();
    }
    m_bInPaste = false;
    if (m_bHideWindowAfter) {
        if (m_bSearchMode)
            ClearSearch();
        else
            m_editSearch.SetWindowText(L"");
    }
    MarkStep("paste end");
}

void CSelDlg::PasteTextItem(HTREEITEM item) {
    ++g_nInsertCount;
    g_hLastPastedItem = item;
    CString text;
    const bool expanded = FetchExpanded(*this, item, ItemType::TextString, false, text);
    MarkStep("text fetched");
    ReturnFocusToTarget();
    MarkStep("dialog hidden");
    // A modifier still held from the pick of a %List()% would change every key sent.
    if (!expanded || !ModifiersReleasedForPaste())
        return;
    PrepareClipMacro(text);

    SegmentPasteActions actions;
    actions.pasteSegment = [this](const CString& segment) {
        // The previous segment must have been read before this one replaces it.
        WaitForOfferRead();
        if (PasteStopRequested() ||
            !PutPasteSegmentOnClipboard(segment, g_bAddClipboardViewerIgnoreFormat))
            return false;
        MarkStep("clipboard set");
        PasteWait(g_nSleep);
        MarkStep("sleep waited");
        if (PasteStopRequested() || !SendPasteKeys())
            return false;
        MarkStep("keys sent");
        return true;
    };
    // A stopped paste sends no more keys, also none of its macros.
    actions.runMacro = [this](const CString& macro) {
        if (!PasteStopRequested())
            RunActionMacro(macro);
    };
    actions.afterStep = [] {
        PumpMessages(kFirstKeyMessage, kLastKeyMessage);
        MarkStep("keys pumped");
    };
    PasteTextSegments(text, actions);
}

void CSelDlg::PasteRtfItem(HTREEITEM item) {
    ++g_nInsertCount;
    g_hLastPastedItem = item;
    CString unused;
    const bool expanded = FetchExpanded(*this, item, ItemType::RtfString, false, unused);
    ReturnFocusToTarget();
    if (!expanded || !ModifiersReleasedForPaste())
        return;
    PrepareClipMacro(m_richEdit.GetPlainText());

    for (;;) {
        long position = -1;
        const CString macro = SplitActionMacroRtf(position, false);
        if (position != 0) {
            // The previous segment must have been read before this cut replaces it.
            WaitForOfferRead();
            if (PasteStopRequested())
                break;
            CutAndPasteSegment(position, false);
        }
        if (!macro.IsEmpty() && !PasteStopRequested())
            RunActionMacro(macro);
        PumpMessages(0, 0);
        Sleep(20);
        if (m_richEdit.GetPlainText().IsEmpty() || position == -1 || PasteStopRequested())
            break;
    }
}

void CSelDlg::CutAndPasteSegment(long end, bool noPaste) {
    CRichEditCtrl& edit = m_richEdit.GetRichEditCtrl();
    long first = 0, last = 0;
    if (end == -1) {
        edit.SetSel(0, -1);
        edit.GetSel(first, last);
        edit.SetSel(first, last - 1);
    } else {
        edit.SetSel(0, end);
    }
    edit.GetSel(first, last);
    // Nothing to cut leaves the clipboard as it is; the paste keys would paste that instead.
    if (last <= first)
        return;
    edit.Cut();
    PasteWait(g_nSleep);
    PasteWaitAndPump();
    if (noPaste || PasteStopRequested())
        return;
    // Offered again by our own window, so that the target's read of the cut can be seen.
    OfferClipboardContents();
    if (!SendPasteKeys())
        return;
    PasteWait(g_nSleep);
    PasteWaitAndPump();
}

void CSelDlg::PrepareClipMacro(const CString& text) {
    if (g_bRestoreClipboard || !TextUsesSavedClipboard(text))
        return;
    // Only a clipboard that was saved is put back: an empty snapshot would empty it.
    if (m_clipSnapshot.Capture())
        m_bRestoreAfterPaste = true;
}

void CSelDlg::ReturnFocusToTarget() {
    if (!g_bUseOldFocusBehaviour) {
        QuietChildHide quietTree(m_tree);
        HandBackToTarget();
        ShowWindow(SW_HIDE);
        return;
    }
    if (::GetForegroundWindow() != m_hWnd)
        return;
    const bool hides = IsWindowVisible() && m_bHideWindowAfter;
    std::optional<QuietChildHide> quietTree;
    if (hides)
        quietTree.emplace(m_tree);
    const bool hideOnFocusLost = g_bHideOnFocusLost;
    g_bHideOnFocusLost = false;
    // Under Wine the target becomes the foreground window only once its own thread has taken
    // the activation, so the hide is told that it has been handed back.
    const bool handedBack =
        m_hTargetWnd && ::IsWindow(m_hTargetWnd) && ::SetForegroundWindow(m_hTargetWnd) != FALSE;
    g_bHideOnFocusLost = hideOnFocusLost;
    MarkStep("target activated");
    if (hides)
        HideSelDlg(handedBack);
    quietTree.reset();
    PumpMessages(0, 0);
}

void CSelDlg::RememberTarget() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(0, &info))
        return;
    ChooseTargetWindow(info, g_bUseCaretWindowOldMode, m_hTaskbarWnd, m_hWnd, m_hTargetWnd,
                       m_ptCaret);
}

void CSelDlg::CopyItemToClipboard(HTREEITEM item, bool asPlainText) {
    // Inside a paste (a history entry) the paste keeps its busy flag and disarmed capture.
    PasteBusyScope busy(m_bBusy);

    const ItemType type = m_tree.GetItemType(item);
    CString flat;
    switch (type) {
    case ItemType::HistoryEntry:
        if (const ItemRecord* record = m_tree.GetItemRecord(item)) {
            if (busy.Nested()) // pasted: offered, so that the restore can wait for the target's
                               // read
                OfferCopyOnClipboard(record->historyFormats, asPlainText,
                                     g_bAddClipboardViewerIgnoreFormat ? IgnoreMarker::Last
                                                                       : IgnoreMarker::None);
            else
                ClipboardSnapshot::Restore(record->historyFormats, asPlainText,
                                           g_bAddClipboardViewerIgnoreFormat);
        }
        break;
    case ItemType::TextString:
        if (FetchFlattened(*this, item, type, false, flat) && !flat.IsEmpty())
            PutCopyTextOnClipboard(flat, g_bAddClipboardViewerIgnoreFormat);
        break;
    case ItemType::RtfString:
        if (FetchFlattened(*this, item, type, false, flat))
            CutAndPasteSegment(-1, true);
        break;
    default:
        break;
    }
}

void CSelDlg::CopySelected(bool asPlainText) {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item || m_tree.IsContainer(item))
        return;
    CopyItemToClipboard(item, asPlainText);
    UpdateData(TRUE);
    if (m_bHideWindowAfter)
        HideSelDlg();
}

void CSelDlg::OnCopy() {
    CopySelected(false);
}

void CSelDlg::OnPaste() {
    OnOK();
}

bool CSelDlg::FillDataSource(HTREEITEM item, ClipboardEntryList& data) {
    data.clear();
    if (!item || m_tree.IsContainer(item))
        return false;
    const ItemType type = m_tree.GetItemType(item);
    CString flat;
    switch (type) {
    case ItemType::HistoryEntry: {
        const ItemRecord* record = m_tree.GetItemRecord(item);
        return record && CopyDragEntries(record->historyFormats, data);
    }
    case ItemType::TextString:
        // Without interaction no pick is asked, so the expansion always goes through.
        FetchFlattened(*this, item, type, true, flat);
        return MakeTextDragData(flat, data);
    case ItemType::RtfString:
        FetchFlattened(*this, item, type, true, flat);
        return MakeRtfDragData(m_richEdit.GetRtfWithoutFinalMark(), m_richEdit.GetPlainText(),
                               data);
    default:
        return false;
    }
}

// The clipboard history on the String Selection dialog box: joining and leaving the clipboard
// notifications, the capture of each change into the history folder of the selection tree, and
// the entries that the macros reach.
#include "engine/clip_history.h"
#include "engine/clipboard.h"
#include "engine/clipboard_listener_api.h"
#include "engine/engine_globals.h"
#include "framework/raii.h"
#include "settings/globals.h"
#include "shell/seldlg.h"
#include "settings/settings_table.h"
#include "settings/startup_settings.h"

#include <mmsystem.h>

#include <algorithm>
#include <memory>

namespace {

// Handles one clipboard change notification.
void OnClipboardChange(CSelDlg& dlg) {
    if (!g_bClipCaptureArmed)
        return;
    if (IsClipNotifyDue(ClipNotifyTick(), g_dwLastClipNotifyTick)) {
        g_bClipCaptureArmed = false;
        if (IsClipOwnerAllowed() && !dlg.m_bSearchMode)
            dlg.CaptureClipboard();
        g_bClipCaptureArmed = true;
    }
    g_dwLastClipNotifyTick = ClipNotifyTick();
}

// Deletes a history entry from the tree after clearing every handle that still names it.
void DeleteHistoryItem(CSelDlg& dlg, HTREEITEM item) {
    if (g_hLastPastedItem == item)
        g_hLastPastedItem = nullptr;
    if (dlg.m_hNewestHistoryItem == item)
        dlg.m_hNewestHistoryItem = nullptr;
    if (dlg.m_tree.m_hDragItem == item)
        dlg.m_tree.m_hDragItem = nullptr;
    if (dlg.m_tree.m_hDropTarget == item)
        dlg.m_tree.m_hDropTarget = nullptr;
    if (dlg.m_hLabelFirst == item)
        dlg.ClearLabelImages();
    dlg.m_tree.DeleteItem(item);
}

// The record of the newest entry, in the tree or parked.
const ItemRecord* NewestHistoryRecord(const CSelDlg& dlg) {
    if (dlg.m_hHistoryFolder) {
        HTREEITEM newest = dlg.m_tree.GetNthLastChild(dlg.m_hHistoryFolder, 1);
        return newest ? dlg.m_tree.GetItemRecord(newest) : nullptr;
    }
    return dlg.m_historyEntries.empty() ? nullptr : dlg.m_historyEntries.back();
}

// Adds an entry to the history folder, the oldest entries going first when it is full.
void AddToHistoryFolder(CSelDlg& dlg, const CString& text, ClipboardEntryList& formats) {
    // Labels on the history level would shift by the deletion: they are put on again.
    const bool labelsOnHistory =
        dlg.m_hLabelFirst && dlg.m_tree.GetParentItem(dlg.m_hLabelFirst) == dlg.m_hHistoryFolder;
    if (labelsOnHistory)
        dlg.ClearLabelImages();

    for (int drop = HistoryEntriesToDrop(dlg.m_nHistoryCount, g_nCHItemCount); drop > 0; --drop) {
        HTREEITEM oldest = dlg.m_tree.GetChildItem(dlg.m_hHistoryFolder);
        if (!oldest)
            break;
        DeleteHistoryItem(dlg, oldest);
        --dlg.m_nHistoryCount;
    }
    if (!dlg.m_tree.GetChildItem(dlg.m_hHistoryFolder))
        dlg.m_nHistoryCount = 0;

    if (HTREEITEM item = dlg.m_tree.AddHistoryItem(text, formats)) {
        dlg.m_hNewestHistoryItem = item;
        ++dlg.m_nHistoryCount;
    }
    dlg.RefreshLabels();
}

// Without a history folder (the history was switched on after the tree was built) the entry
// waits among the parked records, which the next build puts into a new folder.
void AddToParkedHistory(CSelDlg& dlg, const CString& text, ClipboardEntryList& formats) {
    auto& parked = dlg.m_historyEntries;
    const int drop = HistoryEntriesToDrop(static_cast<int>(parked.size()), g_nCHItemCount);
    for (int i = 0; i < drop; ++i)
        delete parked[static_cast<size_t>(i)];
    parked.erase(parked.begin(), parked.begin() + drop);

    auto record = std::make_unique<ItemRecord>();
    record->type = static_cast<BYTE>(ItemType::HistoryEntry);
    record->id = -1;
    record->historyText = text;
    record->historyFormats = std::move(formats);
    formats.clear();
    parked.push_back(record.release());
    dlg.m_bTreeStale = true;
}

} // namespace

void CSelDlg::JoinClipboardChain() {
    g_bClipCaptureArmed = true;
    m_clipboardChain.Join(m_hWnd, g_bUseVistaClipboardAPI, &m_hNextViewer);
}

void CSelDlg::LeaveClipboardChain() {
    g_bClipCaptureArmed = false;
    m_clipboardChain.Leave();
}

void CSelDlg::ReconnectClipboard() {
    if (!g_bNeedClipHistory)
        return;
    LeaveClipboardChain();
    JoinClipboardChain();
}

void CSelDlg::OnToggleClipHistory() {
    g_bNeedClipHistory = !g_bNeedClipHistory;
    WriteSetting(SettingId::NeedClipHistory, g_bNeedClipHistory);
    if (g_bNeedClipHistory)
        JoinClipboardChain();
    else
        LeaveClipboardChain();
    BuildTree();
}

void CSelDlg::OnClipboardUpdate() {
    CNewDialog::OnClipboardUpdate();
    OnClipboardChange(*this);
}

void CSelDlg::OnDrawClipboard() {
    CNewDialog::OnDrawClipboard();
    OnClipboardChange(*this);
    // Every change goes on along the viewer chain, whatever this window made of it.
    if (m_hNextViewer && m_hNextViewer != m_hWnd && ::IsWindow(m_hNextViewer))
        ::PostMessageW(m_hNextViewer, WM_DRAWCLIPBOARD, 0, 0);
}

void CSelDlg::OnChangeCbChain(HWND hWndRemove, HWND hWndAfter) {
    if (m_hNextViewer == hWndRemove)
        m_hNextViewer = hWndAfter;
    if (m_hNextViewer)
        ::SendMessageW(m_hNextViewer, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(hWndRemove),
                       reinterpret_cast<LPARAM>(hWndAfter));
    CNewDialog::OnChangeCbChain(hWndRemove, hWndAfter);
}

void CSelDlg::CaptureClipboard() {
    // A history of no entries records nothing.
    if (!HistoryKeepsEntries(g_nCHItemCount))
        return;
    ::Sleep(static_cast<DWORD>(std::max(g_nSleep, 0)));
    if (::IsClipboardFormatAvailable(g_cfViewerIgnore))
        return;

    ClipboardEntryList formats;
    CString text;
    {
        // Once: a clipboard that another program holds is not waited for.
        CClipboardOpen clipboard(m_hWnd);
        if (!clipboard.IsOpen())
            return;
        ReadHistoryFormats(formats, text);
    }
    if (text.IsEmpty()) {
        CString module, title;
        GetClipOwnerInfo(module, title);
        text = HistoryCaption(title, module, CurrentUnixTime());
    }
    if (const ItemRecord* newest = NewestHistoryRecord(*this)) {
        if (IsSameHistoryText(newest->historyText, text))
            return;
    }

    if (g_bPlaySound)
        ::PlaySoundW(g_strSoundsFolder + g_strSoundFileName, nullptr, SND_FILENAME | SND_ASYNC);

    if (m_hHistoryFolder)
        AddToHistoryFolder(*this, text, formats);
    else
        AddToParkedHistory(*this, text, formats);

    if (IsWindowVisible())
        m_tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

const ClipboardEntryList* CSelDlg::GetClipHistoryEntry(int n) const {
    if (n < 1)
        return nullptr;
    if (m_hHistoryFolder) {
        HTREEITEM item = m_tree.GetNthLastChild(m_hHistoryFolder, n);
        const ItemRecord* record = item ? m_tree.GetItemRecord(item) : nullptr;
        return record ? &record->historyFormats : nullptr;
    }
    const int count = static_cast<int>(m_historyEntries.size());
    if (n > count)
        return nullptr;
    const ItemRecord* record = m_historyEntries[static_cast<size_t>(count - n)];
    return record ? &record->historyFormats : nullptr;
}

// What the store asks of the String Selection dialog box, which sits above it: the dialog's
// shell installs an implementation; without one the store works on its own (nothing is marked,
// no working copy is kept, errors are reported).
#pragma once

#include "framework/base.h"
#include "kits/clipboard_format_entry.h"

#include <commctrl.h>

class CRulerRichEditCtrl;

class SelectionHost {
public:
    virtual ~SelectionHost() = default;

    // The selection tree no longer shows the databases: it is rebuilt before it is shown.
    virtual void MarkTreeStale() = 0;
    // The folder that new clipboard-history items go into (null: the tree's root).
    virtual HTREEITEM HistoryFolder() const = 0;
    // The hidden rich-edit control that turns RTF into plain text, or null.
    virtual CRulerRichEditCtrl* PlainTextEdit() = 0;
    // The user chose to go on with the existing working copy of the common database.
    virtual bool KeepsCommonWorkCopy() const = 0;
    virtual void KeepCommonWorkCopy() = 0;
    // A failed refresh of the common working copy goes on silently.
    virtual bool QuietCachingErrors() const = 0;
    // The data of a drag of the item out of the selection tree, one entry per format; false
    // when there is nothing to drag.
    virtual bool FillDragData(HTREEITEM item, ClipboardEntryList& data) {
        (void)item;
        data.clear();
        return false;
    }
};

// The installed host, or null.
SelectionHost* GetSelectionHost();
void SetSelectionHost(SelectionHost* host);

// Tells the host, when there is one, that its tree must be rebuilt.
void MarkSelectionTreeStale();

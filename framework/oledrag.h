// COleDataSource: data offered to OLE drag and drop (or the OLE clipboard) as a list of
// (format, bytes) entries, each handed out as an HGLOBAL copy, and the drag that offers it.
//
// The object itself is a plain C++ object; each drag gets a reference-counted IDataObject over
// a copy of the entries, so the source may live on the stack and be destroyed after the drag.
#pragma once

#include "framework/base.h"

#include <ole2.h>

#include <memory>
#include <vector>

class COleDataSource {
public:
    COleDataSource();
    ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Offers the global memory's bytes in the format; the source takes the memory and frees
    // it. A format offered again replaces the earlier entry.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL data);
    // Offers a copy of the bytes in the format; false when memory ran out.
    bool CacheData(CLIPFORMAT format, const void* bytes, size_t size);
    // Drops every entry.
    void Empty();
    bool IsEmpty() const;

    // An IDataObject over the entries offered now (its reference for the caller to release).
    IDataObject* GetDataObject() const;

    // Runs the OLE drag (modal, until the button is released or Esc pressed) with the allowed
    // DROPEFFECT_ flags; returns the effect the drop target chose (DROPEFFECT_NONE when the
    // drag was cancelled or nobody took it). A null drop source: the framework's own, which
    // drops on the left button's release and cancels on Esc.
    DWORD DoDragDrop(DWORD allowedEffects = DROPEFFECT_COPY, IDropSource* dropSource = nullptr);

    struct Entry; // one format and its bytes

private:
    std::shared_ptr<std::vector<Entry>> m_entries;
};

/*
 * Keeps offered data in a shared list of (format, bytes) entries and lends that list to the COM
 * data objects it makes. GetDataObject copies only the shared pointer, and CacheData clones the
 * list before changing it while another holder exists, so a data object goes on seeing the entries
 * it was made with. DoDragDrop makes such an object, hands it to OLE with a drop source and
 * releases it when the drag returns.
 */
#include "framework/oledrag.h"

#include <shlobj.h>

#include <cstring>

struct COleDataSource::Entry {
    CLIPFORMAT format;
    std::vector<unsigned char> bytes;
};

namespace {
using Entries = std::vector<COleDataSource::Entry>;

// A copy of the bytes in new movable global memory, or null.
HGLOBAL CopyToGlobal(const std::vector<unsigned char>& bytes) {
    // A movable block of zero bytes is created discarded and cannot be locked, so an empty entry
    // gets one byte. The receiver then sees a GlobalSize of at least 1 for an entry of 0 bytes.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    if (!memory)
        return nullptr;
    if (void* target = ::GlobalLock(memory)) {
        if (!bytes.empty())
            memcpy(target, bytes.data(), bytes.size());
        ::GlobalUnlock(memory);
        return memory;
    }
    ::GlobalFree(memory);
    return nullptr;
}

// IDataObject over a shared, unchanging list of entries.
class DataObject final : public IDataObject {
public:
    explicit DataObject(std::shared_ptr<const Entries> entries) : m_entries(std::move(entries)) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
            *ppv = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ::InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is kept in a local because the object may be gone by the return. The
        // destructor is private and runs from here, so the object has to be made with new.
        const LONG refs = ::InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium)
            return E_INVALIDARG;
        const HRESULT query = QueryGetData(format);
        if (query != S_OK)
            return query;
        for (const COleDataSource::Entry& entry : *m_entries) {
            if (entry.format != format->cfFormat)
                continue;
            HGLOBAL copy = CopyToGlobal(entry.bytes);
            if (!copy)
                return E_OUTOFMEMORY;
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = copy;
            medium->pUnkForRelease = nullptr; // the receiver frees the copy
            return S_OK;
        }
        return DV_E_FORMATETC;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override {
        if (!format)
            return E_INVALIDARG;
        if (format->dwAspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        // tymed is a set of flags: a request for TYMED_HGLOBAL | TYMED_ISTREAM passes, one for
        // TYMED_ISTREAM alone does not.
        if (!(format->tymed & TYMED_HGLOBAL))
            return DV_E_TYMED;
        for (const COleDataSource::Entry& entry : *m_entries) {
            if (entry.format == format->cfFormat)
                return S_OK;
        }
        return DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out)
            out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** ppEnum) override {
        if (!ppEnum)
            return E_POINTER;
        *ppEnum = nullptr;
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        // One description for each entry, in list order, with the aspect and medium that
        // QueryGetData accepts; lindex -1 stands for the whole of the data.
        for (const COleDataSource::Entry& entry : *m_entries)
            formats.push_back({entry.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), ppEnum);
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    ~DataObject() = default;
    // Starts at 1: that reference belongs to whoever called new, so GetDataObject needs no AddRef.
    LONG m_refs = 1;
    std::shared_ptr<const Entries> m_entries;
};

// The framework's drop source: drops when the left button is released, cancels on Esc.
class DropSource final : public IDropSource {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
            *ppv = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of DoDragDrop, which outlasts every use.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
        if (escapePressed)
            return DRAGDROP_S_CANCEL;
        if (!(keyState & MK_LBUTTON))
            return DRAGDROP_S_DROP;
        return S_OK;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};
} // namespace

COleDataSource::COleDataSource() : m_entries(std::make_shared<Entries>()) {}

COleDataSource::~COleDataSource() = default;

// Takes the memory over even when it cannot be locked: it is freed either way, and only a null
// handle is ignored. The size comes from GlobalSize, which may exceed the size first asked for, so
// an entry can carry extra bytes at its end.
void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL data) {
    if (!data)
        return;
    const SIZE_T size = ::GlobalSize(data);
    const void* bytes = ::GlobalLock(data);
    if (bytes) {
        CacheData(format, bytes, size);
        ::GlobalUnlock(data);
    }
    ::GlobalFree(data);
}

bool COleDataSource::CacheData(CLIPFORMAT format, const void* bytes, size_t size) {
    Entry entry{format, {}};
    try {
        const auto* first = static_cast<const unsigned char*>(bytes);
        // The bytes are copied before the list is touched, so running out of memory here leaves
        // the earlier entry as it was.
        entry.bytes.assign(first, first + size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A drag in progress keeps the list it started with.
    if (m_entries.use_count() > 1)
        m_entries = std::make_shared<Entries>(*m_entries);
    // The list holds one entry per format, and a repeat takes the earlier entry's place. Caching
    // text, a bitmap and then text again leaves text first, with the new bytes.
    for (Entry& existing : *m_entries) {
        if (existing.format == format) {
            existing = std::move(entry);
            return true;
        }
    }
    m_entries->push_back(std::move(entry));
    return true;
}

void COleDataSource::Empty() {
    // A new list rather than a cleared one: data objects already handed out may still share the
    // old one.
    m_entries = std::make_shared<Entries>();
}

bool COleDataSource::IsEmpty() const {
    return m_entries->empty();
}

IDataObject* COleDataSource::GetDataObject() const {
    return new DataObject(m_entries);
}

DWORD COleDataSource::DoDragDrop(DWORD allowedEffects, IDropSource* dropSource) {
    DropSource ownSource;
    IDataObject* data = GetDataObject();
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result =
        ::DoDragDrop(data, dropSource ? dropSource : &ownSource, allowedEffects, &effect);
    // Gives up only this function's reference; a target that kept its own keeps the object and its
    // list alive.
    data->Release();
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

// CMyHtmlWnd: the web browser control.
#include "config/html_window/html_window.h"

#include <exdispid.h>
#include <mshtmdid.h>
#include <ocidl.h>

namespace {

constexpr LONG kDownloadControl = 0x50; // DLCTL_DLIMAGES | DLCTL_BGSOUNDS

// One factory serves all windows of the process. As a function-local static it is constructed on
// first use, so it can be set at any time during start-up.
std::function<HRESULT(IOleObject**)>& BrowserFactory() {
    static std::function<HRESULT(IOleObject**)> factory;
    return factory;
}

HRESULT MakeBrowser(IOleObject** object) {
    // An empty function counts as no factory, so passing one to SetBrowserFactory brings back the
    // real control.
    if (BrowserFactory())
        return BrowserFactory()(object);
    return ::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              reinterpret_cast<void**>(object));
}

} // namespace

void CMyHtmlWnd::SetBrowserFactory(std::function<HRESULT(IOleObject** object)> factory) {
    BrowserFactory() = std::move(factory);
}

// Builds the control step by step: host window, OLE object, client site, in-place activation,
// browser interface, events, blank page. The site is set before DoVerb because activation works
// through it. A false return leaves the members made so far in place, and the caller must run
// ReleaseBrowser.
bool CMyHtmlWnd::CreateBrowser() {
    RECT rc;
    GetClientRect(&rc);
    if (!m_wndBrowser.CreateEx(0, nullptr, L"WebBrowser Window",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, rc, this,
                               kWindowId))
        return false;
    // The pointer is tested as well as the result, since a replaced factory may report success
    // without giving an object.
    if (FAILED(MakeBrowser(&m_pOleObject)) || !m_pOleObject)
        return false;
    m_pSite = new BrowserSite(this);
    if (FAILED(m_pOleObject->SetClientSite(static_cast<IOleClientSite*>(m_pSite))))
        return false;
    ::OleSetContainedObject(m_pOleObject, TRUE);
    if (FAILED(m_pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr,
                                    static_cast<IOleClientSite*>(m_pSite), 0, m_wndBrowser.m_hWnd,
                                    &rc)))
        return false;
    if (FAILED(m_pOleObject->QueryInterface(IID_IWebBrowser2,
                                            reinterpret_cast<void**>(&m_pBrowser))) ||
        !m_pBrowser)
        return false;

    // Failing to connect the events does not fail the creation: m_adviseCookie stays 0, and a
    // waiting page is then retried by the timer alone.
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(m_pOleObject->QueryInterface(IID_IConnectionPointContainer,
                                               reinterpret_cast<void**>(&container)))) {
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) {
            point->Advise(m_pSite->EventSink(), &m_adviseCookie);
            point->Release();
        }
        container->Release();
    }

    // Set before Navigate because the event for the blank page may arrive during the call. That
    // page provides the document LoadHtml later fills.
    m_bFirstNavigation = true;
    BSTR blank = ::SysAllocString(L"about:blank");
    HRESULT hr = m_pBrowser->Navigate(blank, nullptr, nullptr, nullptr, nullptr);
    ::SysFreeString(blank);
    if (FAILED(hr))
        return false;
    ::Sleep(0);
    return true;
}

// Takes the control down in reverse: events are disconnected while the object still exists, then
// the interfaces go, and the site comes last because the object refers to it until
// SetClientSite(nullptr). Members are cleared on the way, so it may be called on a half-built
// browser or repeatedly.
void CMyHtmlWnd::ReleaseBrowser() {
    if (m_pOleObject && m_adviseCookie) {
        IConnectionPointContainer* container = nullptr;
        if (SUCCEEDED(m_pOleObject->QueryInterface(IID_IConnectionPointContainer,
                                                   reinterpret_cast<void**>(&container)))) {
            IConnectionPoint* point = nullptr;
            if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) {
                point->Unadvise(m_adviseCookie);
                point->Release();
            }
            container->Release();
        }
    }
    m_adviseCookie = 0;
    if (m_pBrowser) {
        m_pBrowser->Release();
        m_pBrowser = nullptr;
    }
    if (m_pOleObject) {
        m_pOleObject->Close(OLECLOSE_NOSAVE);
        m_pOleObject->SetClientSite(nullptr);
        m_pOleObject->Release();
        m_pOleObject = nullptr;
    }
    if (m_pSite) {
        // Release may not drop the last reference, so Detach is called first, while the pointer is
        // certainly valid.
        m_pSite->Detach();
        m_pSite->Release();
        m_pSite = nullptr;
    }
}

HRESULT CMyHtmlWnd::LoadHtml(const CString& text) {
    if (!m_pBrowser)
        return E_FAIL;
    // Two extra units hold the byte order mark and a closing zero: "abc" takes 5 units, or 10
    // bytes. The zero comes from GMEM_ZEROINIT.
    const SIZE_T units = static_cast<SIZE_T>(text.GetLength()) + 2;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, units * sizeof(wchar_t));
    if (!memory)
        return E_FAIL;
    if (auto* p = static_cast<wchar_t*>(::GlobalLock(memory))) {
        // The mark tells the HTML loader that the text is UTF-16, so it need not guess a code
        // page.
        p[0] = 0xFEFF;
        wmemcpy(p + 1, text, static_cast<size_t>(text.GetLength()));
        ::GlobalUnlock(memory);
    } else {
        ::GlobalFree(memory);
        return E_FAIL;
    }
    IStream* stream = nullptr;
    // TRUE hands the memory to the stream, whose Release then frees it; it is freed by hand only
    // if no stream was made.
    if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream)) || !stream) {
        ::GlobalFree(memory);
        return E_FAIL;
    }
    // Stays E_FAIL until the document has taken the whole stream, so a document that is not there
    // yet simply leads to another try.
    HRESULT result = E_FAIL;
    IDispatch* document = nullptr;
    if (SUCCEEDED(m_pBrowser->get_Document(&document)) && document) {
        IPersistStreamInit* persist = nullptr;
        if (SUCCEEDED(document->QueryInterface(IID_IPersistStreamInit,
                                               reinterpret_cast<void**>(&persist))) &&
            persist) {
            if (SUCCEEDED(persist->InitNew()) && SUCCEEDED(persist->Load(stream)))
                result = S_OK;
            persist->Release();
        }
        document->Release();
    }
    stream->Release();
    return result;
}

BOOL CMyHtmlWnd::OnAmbientProperty(DISPID dispid, VARIANT* pvar) {
    // FALSE for any other property leaves pvar untouched and the answer to the site.
    if (dispid != DISPID_AMBIENT_DLCONTROL)
        return FALSE;
    ::VariantInit(pvar);
    pvar->vt = VT_I4;
    pvar->lVal = kDownloadControl;
    return TRUE;
}

void CMyHtmlWnd::OnDocumentComplete() {
    // When no page is waiting, the try ends as Idle, so further document events change nothing.
    TryPendingLoad();
}

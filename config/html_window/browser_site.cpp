/*
 * Answers the web browser control as its container: interface queries, the in-place window context
 * and ambient properties go to BrowserSite, the control's events to the nested Events sink.
 * Window, property and event requests are passed to m_owner, and once Detach has cleared it they
 * fail or are ignored. The sink is a COM object with its own identity but counts its references on
 * the site, so a reference to either keeps both alive.
 */
#include "config/html_window/browser_site.h"

#include <exdispid.h>

STDMETHODIMP BrowserSite::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    // IUnknown is answered through the IOleClientSite base each time, because COM compares
    // IUnknown pointers to tell whether two interfaces belong to one object. The explicit casts
    // also settle which of the several IUnknown bases is meant.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *ppv = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
        *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
        *ppv = static_cast<IOleInPlaceFrame*>(this);
    else if (riid == IID_IDispatch)
        *ppv = static_cast<IDispatch*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) BrowserSite::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_refs));
}

STDMETHODIMP_(ULONG) BrowserSite::Release() {
    // The count is kept in a local because m_refs no longer exists after the delete. It starts at
    // 1, so the creator owns a reference and must release it.
    LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0)
        delete this;
    return static_cast<ULONG>(refs);
}

STDMETHODIMP BrowserSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
    if (ppmk)
        *ppmk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP BrowserSite::GetContainer(IOleContainer** ppContainer) {
    if (ppContainer)
        *ppContainer = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP BrowserSite::GetWindow(HWND* phwnd) {
    if (!phwnd)
        return E_POINTER;
    *phwnd = m_owner ? m_owner->SiteWindow() : nullptr;
    return *phwnd ? S_OK : E_FAIL;
}

STDMETHODIMP BrowserSite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                           LPRECT lprcPosRect, LPRECT lprcClipRect,
                                           LPOLEINPLACEFRAMEINFO lpFrameInfo) {
    if (!ppFrame || !ppDoc || !lprcPosRect || !lprcClipRect || !lpFrameInfo)
        return E_POINTER;
    HWND hWnd = m_owner ? m_owner->SiteWindow() : nullptr;
    *ppFrame = static_cast<IOleInPlaceFrame*>(this);
    // The frame pointer is handed out as a counted reference, which the caller releases.
    AddRef();
    *ppDoc = nullptr;
    ::GetClientRect(hWnd, lprcPosRect);
    *lprcClipRect = *lprcPosRect;
    lpFrameInfo->fMDIApp = FALSE;
    lpFrameInfo->hwndFrame = hWnd ? ::GetAncestor(hWnd, GA_ROOT) : nullptr;
    lpFrameInfo->haccel = nullptr;
    lpFrameInfo->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP BrowserSite::GetTypeInfoCount(UINT* pctinfo) {
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP BrowserSite::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS*,
                                 VARIANT* result, EXCEPINFO*, UINT*) {
    // Ambient properties are asked for as property reads, so other kinds of call are turned down,
    // as is any request after Detach.
    if (!(flags & DISPATCH_PROPERTYGET) || !result || !m_owner)
        return DISP_E_MEMBERNOTFOUND;
    return m_owner->OnAmbientProperty(dispid, result) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP BrowserSite::Events::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    // The id of the event interface is accepted besides IDispatch, since a connection point may
    // ask for it when the sink is advised.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP BrowserSite::Events::GetTypeInfoCount(UINT* pctinfo) {
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

namespace {

// The string inside a variant passed by reference or by value; empty when it holds none.
CString VariantText(const VARIANT& var) {
    const VARIANT* v = &var;
    // A variant may point to another variant, so the references are followed down to the one that
    // holds the value.
    while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal)
        v = v->pvarVal;
    if (v->vt == VT_BSTR && v->bstrVal)
        return CString(v->bstrVal);
    if (v->vt == (VT_BYREF | VT_BSTR) && v->pbstrVal && *v->pbstrVal)
        return CString(*v->pbstrVal);
    return CString();
}

} // namespace

STDMETHODIMP BrowserSite::Events::Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params,
                                         VARIANT*, EXCEPINFO*, UINT*) {
    BrowserSiteOwner* owner = m_site->m_owner;
    // After Detach the owner is null, and events that still arrive are acknowledged and dropped.
    if (!owner || !params)
        return S_OK;
    try {
        // The arguments come last first: BeforeNavigate2(pDisp, URL, Flags, TargetFrameName,
        // PostData, Headers, Cancel).
        if (dispid == DISPID_BEFORENAVIGATE2 && params->cArgs == 7) {
            // With the order reversed, argument n of 7, counted from 0, is at index 6 - n: Cancel
            // (6) is at 0 and URL (1) at 5.
            VARIANT& cancelArg = params->rgvarg[0];
            bool cancel = false;
            owner->OnBeforeNavigate2(VariantText(params->rgvarg[5]), cancel);
            // The type is checked before the write, because pboolVal shares its storage with the
            // variant's other members.
            if (cancelArg.vt == (VT_BYREF | VT_BOOL) && cancelArg.pboolVal)
                *cancelArg.pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
        } else if (dispid == DISPID_DOCUMENTCOMPLETE) {
            owner->OnDocumentComplete();
        }
    } catch (...) {
        // Nothing may cross back into the control.
    }
    return S_OK;
}

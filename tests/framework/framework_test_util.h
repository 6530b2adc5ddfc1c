// Helpers of the framework tests: pumping with a deadline, recording message boxes and a drop
// target that takes copies.
#pragma once

#include "message_boxes.h"

#include <ole2.h>

#include <functional>

// Pumps this thread's messages until the condition holds or the deadline passes.
inline bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// A drop target of the tests, on the stack or static (no reference counting): it takes copies
// only, and tells its subclass of each entry and each drop.
class CopyDropTarget : public IDropTarget {
public:
    virtual ~CopyDropTarget() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
            *ppv = static_cast<IDropTarget*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        OnEnter(*effect);
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    STDMETHODIMP DragLeave() override { return S_OK; }
    STDMETHODIMP Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        OnDrop(data);
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }

protected:
    // allowed: the effects the source offers.
    virtual void OnEnter(DWORD allowed) = 0;
    virtual void OnDrop(IDataObject* data) = 0;
};

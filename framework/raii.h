// Small owners of Win32 resources: each releases its resource on every path that took it.
#pragma once

#include "framework/cstring.h"

#include <utility>

// The clipboard, open for the lifetime of the object (or until Close).
class CClipboardOpen {
public:
    CClipboardOpen() = default;
    explicit CClipboardOpen(HWND owner) { Open(owner); }
    ~CClipboardOpen() { Close(); }
    CClipboardOpen(CClipboardOpen&& other) noexcept : m_open(std::exchange(other.m_open, false)) {}
    CClipboardOpen& operator=(CClipboardOpen&& other) noexcept {
        if (this != &other) {
            Close();
            m_open = std::exchange(other.m_open, false);
        }
        return *this;
    }
    CClipboardOpen(const CClipboardOpen&) = delete;
    CClipboardOpen& operator=(const CClipboardOpen&) = delete;

    // Opens the clipboard (once); true when it is open.
    bool Open(HWND owner) {
        if (!m_open)
            m_open = ::OpenClipboard(owner) != FALSE;
        return m_open;
    }
    bool IsOpen() const { return m_open; }
    void Close() {
        if (m_open)
            ::CloseClipboard();
        m_open = false;
    }

private:
    bool m_open = false;
};

// A block of GlobalAlloc memory, freed unless Release()d (SetClipboardData does that when the
// clipboard has taken the block).
class CGlobalMem {
public:
    CGlobalMem() = default;
    CGlobalMem(UINT flags, SIZE_T bytes) : m_h(::GlobalAlloc(flags, bytes)) {}
    explicit CGlobalMem(HGLOBAL h) : m_h(h) {}
    ~CGlobalMem() { Free(); }
    CGlobalMem(CGlobalMem&& other) noexcept : m_h(other.Release()) {}
    CGlobalMem& operator=(CGlobalMem&& other) noexcept {
        if (this != &other) {
            Free();
            m_h = other.Release();
        }
        return *this;
    }
    CGlobalMem(const CGlobalMem&) = delete;
    CGlobalMem& operator=(const CGlobalMem&) = delete;

    HGLOBAL Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    // Gives up ownership.
    HGLOBAL Release() { return std::exchange(m_h, nullptr); }
    // Hands the block to the open clipboard; the block then belongs to the clipboard. On
    // failure the object still owns (and later frees) it.
    bool SetClipboardData(UINT format) {
        if (!m_h || !::SetClipboardData(format, m_h))
            return false;
        m_h = nullptr;
        return true;
    }

private:
    void Free() {
        if (m_h)
            ::GlobalFree(m_h);
        m_h = nullptr;
    }
    HGLOBAL m_h = nullptr;
};

// GlobalLock for the lifetime of the object. ByteSize is the block's size in bytes, Count the
// number of whole T elements in it.
template <class T> class CGlobalLock {
public:
    explicit CGlobalLock(HGLOBAL h) : m_h(h), m_p(h ? static_cast<T*>(::GlobalLock(h)) : nullptr) {}
    ~CGlobalLock() { Unlock(); }
    CGlobalLock(CGlobalLock&& other) noexcept
        : m_h(std::exchange(other.m_h, nullptr)), m_p(std::exchange(other.m_p, nullptr)) {}
    CGlobalLock& operator=(CGlobalLock&&) = delete;
    CGlobalLock(const CGlobalLock&) = delete;
    CGlobalLock& operator=(const CGlobalLock&) = delete;

    T* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    SIZE_T ByteSize() const { return m_p ? ::GlobalSize(m_h) : 0; }
    SIZE_T Count() const { return ByteSize() / sizeof(T); }
    void Unlock() {
        if (m_p)
            ::GlobalUnlock(m_h);
        m_p = nullptr;
    }

private:
    HGLOBAL m_h;
    T* m_p;
};

// Selects a GDI object (not a region) into a DC and selects the previous one back.
class CSelectObject {
public:
    CSelectObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(::SelectObject(dc, object)) {}
    ~CSelectObject() { Restore(); }
    CSelectObject(CSelectObject&& other) noexcept
        : m_dc(std::exchange(other.m_dc, nullptr)), m_old(std::exchange(other.m_old, nullptr)) {}
    CSelectObject& operator=(CSelectObject&&) = delete;
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

    HGDIOBJ Old() const { return m_old; }
    void Restore() {
        if (m_dc && m_old && m_old != HGDI_ERROR)
            ::SelectObject(m_dc, m_old);
        m_dc = nullptr;
        m_old = nullptr;
    }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// An owned GDI object, deleted with DeleteObject.
template <class T> class CGdiObject {
public:
    CGdiObject() = default;
    explicit CGdiObject(T h) : m_h(h) {}
    ~CGdiObject() { DeleteObject(); }
    CGdiObject(CGdiObject&& other) noexcept : m_h(other.Detach()) {}
    CGdiObject& operator=(CGdiObject&& other) noexcept {
        if (this != &other)
            Attach(other.Detach());
        return *this;
    }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    T GetSafeHandle() const { return m_h; }
    operator T() const { return m_h; }
    // Takes ownership of h; the object held before is deleted.
    void Attach(T h) {
        DeleteObject();
        m_h = h;
    }
    T Detach() { return std::exchange(m_h, nullptr); }
    bool DeleteObject() {
        if (!m_h)
            return false;
        ::DeleteObject(m_h);
        m_h = nullptr;
        return true;
    }

protected:
    // Attach that reports whether a handle came.
    bool Take(T h) {
        Attach(h);
        return m_h != nullptr;
    }

private:
    T m_h = nullptr;
};

class CFont : public CGdiObject<HFONT> {
public:
    bool CreateFontIndirect(const LOGFONTW* font) { return Take(::CreateFontIndirectW(font)); }
    // Height in tenths of a point, converted for the screen.
    bool CreatePointFont(int pointSize10, const wchar_t* faceName) {
        LOGFONTW font = {};
        HDC dc = ::GetDC(nullptr);
        font.lfHeight = -::MulDiv(pointSize10, ::GetDeviceCaps(dc, LOGPIXELSY), 720);
        ::ReleaseDC(nullptr, dc);
        font.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(font.lfFaceName, faceName, LF_FACESIZE);
        return CreateFontIndirect(&font);
    }
};

class CBrush : public CGdiObject<HBRUSH> {
public:
    bool CreateSolidBrush(COLORREF color) { return Take(::CreateSolidBrush(color)); }
};

using CBitmap = CGdiObject<HBITMAP>;
using CPen = CGdiObject<HPEN>;

// A kernel handle closed with CloseHandle; null and INVALID_HANDLE_VALUE both mean none.
class CHandle {
public:
    CHandle() = default;
    explicit CHandle(HANDLE h) : m_h(h) {}
    ~CHandle() { Close(); }
    CHandle(CHandle&& other) noexcept : m_h(other.Detach()) {}
    CHandle& operator=(CHandle&& other) noexcept {
        if (this != &other) {
            Close();
            m_h = other.Detach();
        }
        return *this;
    }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;

    HANDLE Get() const { return m_h; }
    operator HANDLE() const { return m_h; }
    bool IsValid() const { return m_h && m_h != INVALID_HANDLE_VALUE; }
    void Attach(HANDLE h) {
        Close();
        m_h = h;
    }
    HANDLE Detach() { return std::exchange(m_h, nullptr); }
    void Close() {
        if (IsValid())
            ::CloseHandle(m_h);
        m_h = nullptr;
    }

private:
    HANDLE m_h = nullptr;
};

// An open registry key, closed with RegCloseKey. The functions return the Win32 error code.
class CRegKey {
public:
    CRegKey() = default;
    ~CRegKey() { Close(); }
    CRegKey(CRegKey&& other) noexcept : m_hKey(other.Detach()) {}
    CRegKey& operator=(CRegKey&& other) noexcept {
        if (this != &other) {
            Close();
            m_hKey = other.Detach();
        }
        return *this;
    }
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;

    operator HKEY() const { return m_hKey; }
    HKEY Detach() { return std::exchange(m_hKey, nullptr); }

    LONG Open(HKEY parent, const wchar_t* subKey, REGSAM access = KEY_READ | KEY_WRITE);
    LONG Create(HKEY parent, const wchar_t* subKey, REGSAM access = KEY_READ | KEY_WRITE);
    LONG Close();

    LONG QueryDWORDValue(const wchar_t* name, DWORD& value) const;
    LONG SetDWORDValue(const wchar_t* name, DWORD value);
    LONG QueryStringValue(const wchar_t* name, CString& value) const;
    LONG SetStringValue(const wchar_t* name, const wchar_t* value);
    LONG DeleteValue(const wchar_t* name);

    HKEY m_hKey = nullptr;
};

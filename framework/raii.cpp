/*
 * Wraps registry calls around the single key handle held in m_hKey. Open or Create must succeed
 * before the value functions have a key to work on, and a later success replaces that key. Results
 * are Win32 error codes, and the query functions write to their output parameter only on success.
 */
#include "framework/raii.h"

#include <algorithm>

LONG CRegKey::Open(HKEY parent, const wchar_t* subKey, REGSAM access) {
    HKEY key = nullptr;
    const LONG result = ::RegOpenKeyExW(parent, subKey, 0, access, &key);
    // The old key is closed only now, so a failed call leaves it usable, and parent may be the key
    // this object already holds.
    if (result == ERROR_SUCCESS) {
        Close();
        m_hKey = key;
    }
    return result;
}

LONG CRegKey::Create(HKEY parent, const wchar_t* subKey, REGSAM access) {
    HKEY key = nullptr;
    const LONG result = ::RegCreateKeyExW(parent, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                          access, nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS) {
        Close();
        m_hKey = key;
    }
    return result;
}

LONG CRegKey::Close() {
    LONG result = ERROR_SUCCESS;
    if (m_hKey)
        result = ::RegCloseKey(m_hKey);
    m_hKey = nullptr;
    return result;
}

LONG CRegKey::QueryDWORDValue(const wchar_t* name, DWORD& value) const {
    DWORD type = 0, data = 0, size = sizeof(data);
    const LONG result =
        ::RegQueryValueExW(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    if (result != ERROR_SUCCESS)
        return result;
    // The type and size are checked before value is touched, so a string of four bytes is refused
    // too.
    if (type != REG_DWORD || size != sizeof(DWORD))
        return ERROR_INVALID_DATA;
    value = data;
    return ERROR_SUCCESS;
}

LONG CRegKey::SetDWORDValue(const wchar_t* name, DWORD value) {
    return ::RegSetValueExW(m_hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof(value));
}

LONG CRegKey::QueryStringValue(const wchar_t* name, CString& value) const {
    DWORD type = 0, size = 0;
    LONG result = ::RegQueryValueExW(m_hKey, name, nullptr, &type, nullptr, &size);
    if (result != ERROR_SUCCESS)
        return result;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return ERROR_INVALID_DATA;
    // The size is in bytes: 10 bytes make 5 characters, and the buffer gets 6 to leave room for a
    // zero.
    const int chars = static_cast<int>(size / sizeof(wchar_t));
    CString text;
    wchar_t* buffer = text.GetBuffer(chars + 1);
    // size still holds the first answer, so a value that has grown since then fails instead of
    // overrunning the buffer.
    result =
        ::RegQueryValueExW(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (result != ERROR_SUCCESS) {
        text.ReleaseBuffer(0);
        return result;
    }
    // The stored value need not end with a zero.
    buffer[std::min<DWORD>(size / sizeof(wchar_t), static_cast<DWORD>(chars))] = L'\0';
    text.ReleaseBuffer();
    value = text;
    return ERROR_SUCCESS;
}

LONG CRegKey::SetStringValue(const wchar_t* name, const wchar_t* value) {
    // The terminating zero is stored as well: "ab" takes (2 + 1) * 2 = 6 bytes.
    const DWORD size = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), size);
}

LONG CRegKey::DeleteValue(const wchar_t* name) {
    return ::RegDeleteValueW(m_hKey, name);
}

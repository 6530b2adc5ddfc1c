/*
 * Produces the text of the about page from an HTML resource of the program and a set of values
 * found at run time. LoadAboutPage supplies the template, CurrentAboutValues the values, and
 * FillAboutPlaceholders joins them. Missing data is reported as an empty string or false rather
 * than as an error.
 */
#include "config/about/about_page.h"

#include "res/html_window_ids.h"
#include "settings/globals.h"

#include <vector>

CString LoadAboutPage() {
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(IDR_ABOUT_PAGE), MAKEINTRESOURCEW(23));
    if (!info)
        return CString();
    HGLOBAL data = ::LoadResource(module, info);
    const auto* text = static_cast<const wchar_t*>(data ? ::LockResource(data) : nullptr);
    // The size comes in bytes and resource text has no terminator, so the length in UTF-16 units
    // has to travel with the pointer.
    DWORD units = ::SizeofResource(module, info) / sizeof(wchar_t);
    if (!text || units == 0)
        return CString();
    if (text[0] == 0xFEFF) {
        ++text;
        --units;
    }
    std::wstring page(text, units);
    // Whatever follows the closing tag is cut off; without the tag the whole text is kept.
    size_t end = page.find(L"</html>");
    if (end != std::wstring::npos)
        page.resize(end + wcslen(L"</html>"));
    return CString(page.c_str());
}

CString FillAboutPlaceholders(const CString& page, const AboutValues& values) {
    CString text = page;
    text.Replace(L"%Year%", values.year);
    text.Replace(L"%Date%", values.date);
    text.Replace(L"%Logo%", values.logo);
    text.Replace(L"%Ver%", values.version);
    return text;
}

CString FormatAboutDate(const SYSTEMTIME& date) {
    static const wchar_t* const kMonths[] = {L"January",   L"February", L"March",    L"April",
                                             L"May",       L"June",     L"July",     L"August",
                                             L"September", L"October",  L"November", L"December"};
    // The month is used as an array index below, so a value outside 1 to 12 must stop here.
    if (date.wMonth < 1 || date.wMonth > 12)
        return CString();
    CString text;
    text.Format(L"%s %02u'%02u", kMonths[date.wMonth - 1], date.wDay, date.wYear % 100);
    return text;
}

CString ModuleVersion(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    if (!::GetModuleFileNameW(module, path, MAX_PATH))
        return CString();
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0)
        return CString();
    std::vector<BYTE> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!::GetFileVersionInfoW(path, 0, size, data.data()) ||
        !::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info)
        return CString();
    CString text;
    // The high word is the major and the low word the minor number: 0x00020005 gives "2.5".
    text.Format(L"%u.%u", HIWORD(info->dwProductVersionMS), LOWORD(info->dwProductVersionMS));
    return text;
}

bool ModuleLinkDate(HMODULE module, SYSTEMTIME& date) {
    // A module handle is the address at which the image is mapped, so its headers can be read
    // straight from memory.
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (!base || dos->e_magic != IMAGE_DOS_SIGNATURE)
        return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->FileHeader.TimeDateStamp == 0)
        return false;
    // Seconds since 1970 to a FILETIME (100 ns since 1601), then to local time.
    ULONGLONG ticks =
        (static_cast<ULONGLONG>(nt->FileHeader.TimeDateStamp) + 11644473600ULL) * 10000000ULL;
    // A stamp of 86400 gives 116445600000000000 ticks, which is 2 January 1970 UTC; FILETIME wants
    // them as two 32-bit halves.
    FILETIME utc = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    FILETIME local;
    return ::FileTimeToLocalFileTime(&utc, &local) && ::FileTimeToSystemTime(&local, &date);
}

AboutValues CurrentAboutValues() {
    HMODULE module = ::GetModuleHandleW(nullptr);
    AboutValues values;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    values.year.Format(L"%04u", now.wYear);
    SYSTEMTIME built;
    // Without a usable link date, today's date is shown; built is read only after success, as it
    // is otherwise unset.
    values.date = ModuleLinkDate(module, built) ? FormatAboutDate(built) : FormatAboutDate(now);
    values.logo = g_strProgramFolder + L"logo.png";
    values.version = ModuleVersion(module);
    return values;
}

/*
 * Works out what the history keeps of a clipboard change: the formats, the text, and the program
 * and window it came from. ReadHistoryFormats drives the copying: it enumerates the open
 * clipboard, asks HistoryFormatUseOf about the formats after a leading CF_TEXT, and lets
 * CopyClipboardFormat append the bytes and read the text. The owner lookups go from window to
 * process to file name, which is then matched against the list of excepted programs. Timing,
 * captions, repeats and the number of entries to drop are small separate rules.
 */
#include "engine/clip_history.h"

#include "engine/clipboard.h"
#include "framework/raii.h"
#include "settings/globals.h"

#include <tlhelp32.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <vector>

namespace {

DWORD (*s_tickSource)() = nullptr;

// Window texts of the owner are read into buffers of this size.
constexpr int kTitleBuffer = 128;
// A walk up the parents stops after this many steps.
constexpr int kMaxParentSteps = 64;

using QueryImageNameFn = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);

// QueryFullProcessImageNameW exists from Windows 6.0 on; looked up so that the program still
// starts on older versions.
QueryImageNameFn LookUpQueryImageName() {
    // GetModuleHandleW adds no reference, so there is nothing to free; kernel32 stays loaded as
    // long as the process runs.
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel)
        return nullptr;
    return reinterpret_cast<QueryImageNameFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "QueryFullProcessImageNameW")));
}

// Keeps what follows the last separator: "C:\Windows\notepad.exe" gives "notepad.exe". A path
// without a separator comes back whole.
CString FileNameOf(const wchar_t* path) {
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p) {
        if (*p == L'\\' || *p == L'/')
            name = p + 1;
    }
    return name;
}

CString ImageFileName(DWORD processId) {
    // Looked up on the first call and then kept, a null result included.
    static const QueryImageNameFn query = LookUpQueryImageName();
    if (!query)
        return CString();
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return CString();
    std::vector<wchar_t> path(32768, L'\0');
    // On the way in, size is the capacity of the buffer; on the way out, it is the number of
    // characters without the terminating zero.
    DWORD size = static_cast<DWORD>(path.size());
    const BOOL ok = query(process, 0, path.data(), &size);
    CloseHandle(process);
    if (!ok || size == 0 || size >= path.size())
        return CString();
    path[size] = L'\0';
    return FileNameOf(path.data());
}

// The first module of a 64-bit process cannot be read from a 32-bit one (error 998), which is
// why this comes second.
CString FirstModuleName(DWORD processId) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return CString();
    MODULEENTRY32W module = {};
    // Module32FirstW fails unless dwSize is set beforehand.
    module.dwSize = sizeof(module);
    CString name;
    if (Module32FirstW(snapshot, &module))
        name = module.szModule;
    CloseHandle(snapshot);
    return name;
}

CString OwnerModuleName(HWND owner) {
    DWORD processId = 0;
    if (!owner || !GetWindowThreadProcessId(owner, &processId))
        return CString();
    return ProcessModuleName(processId);
}

CString WindowTitle(HWND window) {
    // The zeroed buffer makes a null window, a failed call and an empty title all give "".
    wchar_t buffer[kTitleBuffer] = {};
    if (window)
        GetWindowTextW(window, buffer, kTitleBuffer);
    return buffer;
}

} // namespace

CString TextOfAnsiBytes(const BYTE* data, SIZE_T size) {
    if (!data || !size)
        return CString();
    const char* chars = reinterpret_cast<const char*>(data);
    // The search is bounded by size, so data without a zero byte is taken whole and nothing behind
    // it is read.
    const SIZE_T length = static_cast<SIZE_T>(std::find(chars, chars + size, '\0') - chars);
    if (!length || length > static_cast<SIZE_T>(INT_MAX))
        return CString();
    // Given an explicit length, the conversion neither needs nor counts a terminating zero, so
    // count is exactly the length of the text.
    const int count = MultiByteToWideChar(CP_ACP, 0, chars, static_cast<int>(length), nullptr, 0);
    if (count <= 0)
        return CString();
    std::wstring text(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_ACP, 0, chars, static_cast<int>(length), &text[0], count);
    return CString(std::move(text));
}

DWORD ClipNotifyTick() {
    return s_tickSource ? s_tickSource() : GetTickCount();
}

void SetClipNotifyTickSource(DWORD (*source)()) {
    s_tickSource = source;
}

bool IsClipNotifyDue(DWORD now, DWORD last) {
    // With last = 0xFFFFFFF0 and now = 0x60, the unsigned difference is 0x70 = 112, which is due
    // although now is the smaller number. A difference of exactly 100 is not due.
    return static_cast<DWORD>(now - last) > kClipNotifyGapMs;
}

bool IsKeptHistoryFormat(UINT format) {
    // A failed RegisterClipboardFormat gives 0, so without this check a format of 0 could match
    // such an id in the list below.
    if (format == 0)
        return false;
    switch (format) {
    case CF_LOCALE:
    case CF_DIF:
    case CF_DIBV5:
    case CF_SYLK:
    case CF_DSPTEXT:
    case CF_TEXT:
        return true;
    default:
        break;
    }
    // The array is not static, so each call sees the current values of the ids.
    const UINT registered[] = {
        g_cfRichTextFormat, g_cfHtmlFormat, g_cfStarEmbedSource, g_cfStarObjectDescriptor,
        g_cfXmlSpreadsheet, g_cfCsv,        g_cfBiff8,           g_cfBiff12};
    return std::find(std::begin(registered), std::end(registered), format) != std::end(registered);
}

HistoryFormatUse HistoryFormatUseOf(UINT format, bool textCameFirst, bool fixNotUnicodeText) {
    // Text is read from CF_UNICODETEXT unless CF_TEXT came first and has already supplied it. A
    // CF_TEXT that comes later is copied for its bytes alone.
    if (format == CF_UNICODETEXT) {
        if (!textCameFirst)
            return HistoryFormatUse::CopyWithText;
        // The entry already holds a Unicode text converted from CF_TEXT.
        return fixNotUnicodeText ? HistoryFormatUse::Skip : HistoryFormatUse::Copy;
    }
    return IsKeptHistoryFormat(format) ? HistoryFormatUse::Copy : HistoryFormatUse::Skip;
}

bool IsExceptedApp(const CString& moduleName, const CString& exceptApps) {
    if (moduleName.IsEmpty())
        return false;
    // The semicolons keep "pad.exe" from matching inside ";notepad.exe;". They also mean that the
    // first and last names match only if the list itself begins and ends with a semicolon.
    CString key = L";" + moduleName + L";";
    key.MakeLower();
    CString list = exceptApps;
    list.MakeLower();
    return list.Find(key) >= 0;
}

CString ProcessModuleName(DWORD processId) {
    if (!processId)
        return CString();
    CString name = ImageFileName(processId);
    if (name.IsEmpty())
        name = FirstModuleName(processId);
    return name;
}

void GetClipOwnerInfo(CString& moduleName, CString& title) {
    HWND owner = GetClipboardOwner();
    title.Empty();
    HWND window = owner;
    // Each titled window replaces the title found below it, so the top-most one wins. The limit on
    // steps ends the walk even if the chain of parents does not.
    for (int step = 0; window && step < kMaxParentSteps; ++step, window = GetParent(window)) {
        CString text = WindowTitle(window);
        if (!text.IsEmpty())
            title = text;
    }
    if (title.IsEmpty())
        title = WindowTitle(GetForegroundWindow());
    moduleName = OwnerModuleName(owner);
}

bool IsClipOwnerAllowed() {
    HWND owner = GetClipboardOwner();
    // A clipboard without an owner counts as allowed, and so does an owner whose program cannot be
    // named, since IsExceptedApp returns false for an empty name.
    if (!owner)
        return true;
    return !IsExceptedApp(OwnerModuleName(owner), g_strExceptApps);
}

bool CopyClipboardFormat(UINT format, ClipboardEntryList& list, CString* text) {
    if (!IsClipboardFormatAvailable(format))
        return false;
    HANDLE data = GetClipboardData(format);
    if (!data)
        return false;
    const SIZE_T size = GlobalSize(data);
    if (size >= kHistoryFormatSizeLimit)
        return false;
    CGlobalLock<BYTE> lock(data);
    // An empty block may fail to lock, which is no error here: the format is still recorded with
    // size 0.
    if (size && !lock)
        return false;
    auto entry = MakeClipboardFormatEntry(format, lock.Get(), size);
    lock.Unlock();
    if (!entry)
        return false;

    std::unique_ptr<ClipboardFormatEntry> converted;
    if (text && format == CF_TEXT) {
        *text = TextOfAnsiBytes(entry->data.get(), entry->size);
        if (g_bFixNotUnicodeTextInClipboard) {
            // The size includes the terminating zero: "abc" takes (3 + 1) * 2 = 8 bytes.
            const SIZE_T bytes = (static_cast<SIZE_T>(text->GetLength()) + 1) * sizeof(wchar_t);
            converted = MakeClipboardFormatEntry(CF_UNICODETEXT, text->GetString(), bytes);
        }
    } else if (text && format == CF_UNICODETEXT) {
        *text = TextOfUnicodeBytes(entry->data.get(), entry->size);
    }
    // The original goes in first and its Unicode conversion directly behind it. If the conversion
    // could not be made, the original is kept and the result is still true.
    list.push_back(std::move(entry));
    if (converted)
        list.push_back(std::move(converted));
    return true;
}

void ReadHistoryFormats(ClipboardEntryList& list, CString& text) {
    UINT format = EnumClipboardFormats(0);
    // With CF_TEXT first and FixNotUnicodeTextInClipboard on, the list gets CF_TEXT and its
    // conversion, and the clipboard's own CF_UNICODETEXT is skipped so that there are not two.
    // With the setting off, the clipboard's version is copied, but the entry's text still comes
    // from CF_TEXT.
    const bool textCameFirst = format == CF_TEXT;
    if (textCameFirst) {
        CopyClipboardFormat(CF_TEXT, list, &text);
        format = EnumClipboardFormats(format);
    }
    // EnumClipboardFormats returns 0 at the end and also on an error, so either one ends the loop.
    // The text is not emptied here; if no text format is read, it keeps what the caller passed in.
    for (; format; format = EnumClipboardFormats(format)) {
        switch (HistoryFormatUseOf(format, textCameFirst, g_bFixNotUnicodeTextInClipboard)) {
        case HistoryFormatUse::Copy:
            CopyClipboardFormat(format, list, nullptr);
            break;
        case HistoryFormatUse::CopyWithText:
            CopyClipboardFormat(format, list, &text);
            break;
        case HistoryFormatUse::Skip:
            break;
        }
    }
}

CString HistoryCaption(const CString& title, const CString& moduleName, int64_t unixTime) {
    const time_t when = static_cast<time_t>(unixTime);
    wchar_t clock[64] = {};
    // localtime returns null for a time it cannot represent; the caption then ends after the
    // module name and a space.
    if (const struct tm* local = localtime(&when)) {
        // When wcsftime returns 0 the contents of the buffer are undefined, so it is made empty
        // again.
        if (!wcsftime(clock, 64, L"%X", local))
            clock[0] = L'\0';
    }
    return L"From: " + title + L" (" + moduleName + L") " + clock;
}

bool IsSameHistoryText(const CString& newest, const CString& text) {
    // MakeLower changes the string in place, so it works on copies.
    CString a = newest;
    CString b = text;
    return a.MakeLower() == b.MakeLower();
}

bool HistoryKeepsEntries(int limit) {
    return limit >= 1;
}

int HistoryEntriesToDrop(int count, int limit) {
    if (count <= 0)
        return 0;
    if (!HistoryKeepsEntries(limit))
        return count;
    // The + 1 makes room for the entry about to be added. With a limit of 10, a count of 10 drops
    // 1 and a count of 12 drops 3, leaving 9 both times; a count of 3 gives -6, which becomes 0.
    return std::max(0, count - limit + 1);
}

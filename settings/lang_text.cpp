#include "settings/lang_text.h"

#include "settings/globals.h"

#include <shellapi.h>
#include <vector>

CString GetLangText(const wchar_t* section, const wchar_t* key, const wchar_t* englishDefault,
                    int maxChars) {
    if (maxChars < 1)
        maxChars = 1;
    std::vector<wchar_t> buffer(static_cast<size_t>(maxChars), L'\0');
    DWORD n =
        GetPrivateProfileStringW(section, key, englishDefault ? englishDefault : L"", buffer.data(),
                                 static_cast<DWORD>(maxChars), g_strLanguageFile);
    return CString(buffer.data(), static_cast<int>(n));
}

CString ExpandLineBreaks(const CString& text) {
    CString result(text);
    result.Replace(L"||", L"\n");
    return result;
}

void OpenHelp(const wchar_t* page) {
    CString parameters = g_strProgramFolder + L"Verbantine.chm";
    if (page && *page)
        parameters += CString(L"::/Html/") + page;
    ShellExecuteW(nullptr, L"OPEN", L"hh.exe", parameters, nullptr, SW_SHOWNORMAL);
}

/*
 * Derives the program's folder and file globals from the executable's path, the shell's per-user
 * folders and the command line. SetupPaths gathers these inputs and SetupPathsFrom applies them,
 * setting defaults first and then letting switches replace them. The language comes last, because
 * its name is read from the settings file the switches may have moved.
 */
#include "shell/app_paths.h"

#include "shell/command_line.h"
#include "settings/globals.h"
#include "settings/settings_table.h"

#include <clocale>
#include <shlobj.h>

namespace {

using SHGetFolderPathWFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);

CString ModulePath() {
    CString path;
    DWORD size = MAX_PATH;
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.GetBuffer(static_cast<int>(size)), size);
        // GetModuleFileNameW returns the full buffer size when the path was cut off, so the buffer
        // doubles, from 260 to 520 and on, until the result is smaller.
        if (n < size) {
            path.ReleaseBuffer(static_cast<int>(n));
            return path;
        }
        size *= 2;
    }
}

bool IsNtFamily() {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    BOOL ok = GetVersionExW(&info);
#pragma GCC diagnostic pop
    return ok && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// The product folder below a shell folder, or fallback when the shell cannot name it.
CString ProductFolder(SHGetFolderPathWFn getFolderPath, int csidl, const CString& fallback) {
    // The pointer is null when the system or shell32 does not offer the function; the program's
    // own folder then serves.
    if (!getFolderPath)
        return fallback;
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(getFolderPath(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return fallback;
    return CString(folder) + L"\\Verbantine\\";
}

} // namespace

bool FindSwitchValue(const CString& paddedArguments, const wchar_t* sw, CString& value) {
    int at = paddedArguments.Find(sw);
    if (at < 0)
        return false;
    // For " -l=D:\x.db " the text begins after the four characters of " -l=" and ends before the
    // next blank.
    int start = at + static_cast<int>(wcslen(sw));
    int end = paddedArguments.Find(L' ', start);
    if (end < 0)
        end = paddedArguments.GetLength();
    value = paddedArguments.Mid(start, end - start);
    return true;
}

void SetupPathsFrom(const CString& programPath, const CString& arguments,
                    const CString& appDataFolder, const CString& localAppDataFolder) {
    // Without a backslash the result is -1, which leaves the folder empty and takes the whole path
    // as the file name.
    int lastSlash = programPath.ReverseFind(L'\\');
    g_strProgramFolder = programPath.Left(lastSlash + 1);
    CString programFileName = programPath.Mid(lastSlash + 1);

    g_strAppDataFolder = appDataFolder;
    g_strLocalAppDataFolder = localAppDataFolder;
    g_strSettingsFile = g_strAppDataFolder + L"verbantine.cfg";

    SHCreateDirectoryExW(nullptr, g_strAppDataFolder, nullptr);
    SHCreateDirectoryExW(nullptr, g_strLocalAppDataFolder + L"Cache", nullptr);

    g_strLocalDbPath.Empty();
    g_strCommonDbPath.Empty();
    g_bCustomPaths = false;

    // The added blanks let a switch at either end match, and keep " -a " from matching inside a
    // longer word.
    const CString padded = L" " + arguments + L" ";
    if (padded.Find(L" -a ") >= 0) {
        g_strSettingsFile = g_strProgramFolder + L"verbantine.cfg";
        g_bCustomPaths = true;
    }
    // Portable mode moves the databases as well as the settings file, and a program file name
    // containing "-portable" is enough to turn it on.
    if (padded.Find(L" -b ") >= 0 || padded.Find(L" -portable ") >= 0 ||
        programFileName.Find(L"-portable") >= 0) {
        g_strSettingsFile = g_strProgramFolder + L"verbantine.cfg";
        g_strCommonDbPath = g_strProgramFolder + L"Common.db";
        g_strLocalDbPath = g_strProgramFolder + L"Local.db";
        g_bCustomPaths = true;
    }
    // These come after the portable block so that a single path given here wins over the portable
    // one.
    CString value;
    if (FindSwitchValue(padded, L" -c=", value)) {
        g_strCommonDbPath = value;
        g_bCustomPaths = true;
    }
    if (FindSwitchValue(padded, L" -l=", value)) {
        g_strLocalDbPath = value;
        g_bCustomPaths = true;
    }
    if (FindSwitchValue(padded, L" -s=", value)) {
        g_strSettingsFile = value;
        g_bCustomPaths = true;
    }

    g_strLanguageFileName = ReadSettingText(SettingId::Lang);
    g_strLanguageFile = g_strProgramFolder + L"Language\\" + g_strLanguageFileName;
    // An empty locale name selects the user's own locale in place of the C runtime's initial "C"
    // locale.
    if (g_strLanguageFileName.CompareNoCase(L"Russian.lng") == 0)
        _wsetlocale(LC_ALL, L"");
    g_strSoundsFolder = g_strProgramFolder + L"sounds\\";
}

namespace {
void (*g_setupOverride)() = nullptr;
}

void SetSetupPathsOverride(void (*setup)()) {
    g_setupOverride = setup;
}

void SetupPaths() {
    // The override replaces everything below, so it has to set the globals itself.
    if (g_setupOverride) {
        g_setupOverride();
        return;
    }
    const CString programPath = ModulePath();
    const CString programFolder = programPath.Left(programPath.ReverseFind(L'\\') + 1);

    SHGetFolderPathWFn getFolderPath = nullptr;
    if (IsNtFamily()) {
        HMODULE shell32 = LoadLibraryW(L"shell32.dll");
        if (shell32)
            getFolderPath = reinterpret_cast<SHGetFolderPathWFn>(
                reinterpret_cast<void*>(GetProcAddress(shell32, "SHGetFolderPathW")));
    }
    SetupPathsFrom(programPath, ProgramArguments(),
                   ProductFolder(getFolderPath, CSIDL_APPDATA, programFolder),
                   ProductFolder(getFolderPath, CSIDL_LOCAL_APPDATA, programFolder));
}

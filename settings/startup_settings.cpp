/*
 * Works out start-up values from the configured text, the registry and the clock.
 * ResolveDatabasePath needs g_strAppDataFolder set for an unconfigured path. The time source and
 * the counter key are process-wide variables whose setters restore the standard value on null.
 */
#include "settings/startup_settings.h"

#include "settings/globals.h"

#include <ctime>

namespace {
int64_t SystemUnixTime() {
    return static_cast<int64_t>(_time64(nullptr));
}
int64_t (*g_timeSource)() = SystemUnixTime;

CString g_counterKey = L"Harrowind\\Verbantine";
const wchar_t kCounterValue[] = L"runs";
} // namespace

CString ResolveDatabasePath(const CString& configured, const wchar_t* textFileName,
                            bool& converted) {
    converted = false;
    CString path = configured;
    // The placeholder is replaced first, so a textFileName ending in .txt is also turned into a
    // .db path below.
    if (path == kNotSpecifiedPath)
        path = g_strAppDataFolder + textFileName;
    CString ending = path.Right(4);
    // "notes.txt" becomes "notes.db", while "notes.Txt" stays as it is.
    if (path.GetLength() >= 4 && (ending == L".txt" || ending == L".TXT")) {
        path = path.Left(path.GetLength() - 4) + L".db";
        converted = true;
    }
    return path;
}

unsigned IncrementStartCounter() {
    DWORD runs = 0;
    HKEY software = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ | KEY_WRITE, &software) !=
        ERROR_SUCCESS)
        return 1;
    HKEY key = nullptr;
    if (RegCreateKeyExW(software, g_counterKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof(value);
        // The stored value counts only as a four-byte REG_DWORD; otherwise counting starts from 0
        // and this run is 1.
        if (RegQueryValueExW(key, kCounterValue, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                             &size) == ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof(value))
            runs = value;
        ++runs;
        RegSetValueExW(key, kCounterValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&runs),
                       sizeof(runs));
        RegCloseKey(key);
    } else {
        runs = 1;
    }
    RegCloseKey(software);
    return runs;
}

void SetStartCounterKey(const wchar_t* subKey) {
    g_counterKey = subKey ? subKey : L"Harrowind\\Verbantine";
}

int DefaultLastBackupDate() {
    std::tm t = {};
    // tm_year counts from 1900 and tm_mon from 0, so 80 and 10 mean November 1980.
    t.tm_year = 80;
    t.tm_mon = 10;
    t.tm_mday = 6;
    t.tm_hour = 22;
    t.tm_min = 30;
    t.tm_sec = 23;
    t.tm_isdst = -1;
    return static_cast<int>(std::mktime(&t));
}

bool IsAutomaticBackupDue(int64_t now, uint32_t last, int days) {
    const int64_t lastTime = static_cast<int64_t>(last);
    if (lastTime > now)
        return true;
    // Division drops the part day: with days at 3, 259199 seconds give 2 and are not due, 259200
    // give 3 and are.
    return (now - lastTime) / 86400 >= days;
}

int64_t CurrentUnixTime() {
    return g_timeSource();
}

void SetCurrentTimeSource(int64_t (*source)()) {
    g_timeSource = source ? source : SystemUnixTime;
}

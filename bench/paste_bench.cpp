// End-to-end timings of the program under Wine: start-up with 100,000 strings, hot key to
// visible dialog, and pick to text in notepad, over 50 pastes. Run it on a display with the
// test settings of test.sh (Wine's windows unmanaged, so activation moves the X focus).
//
// Usage: paste_bench.exe <verbantine.exe> <work folder>
#include "framework/cstring.h"
#include "shell/seldlg_ids.h"
#include "store/cppsqlite3.h"
#include "store/schema.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStrings = 100000;
constexpr int kFolderSize = 100;
constexpr int kPastes = 50;
const wchar_t kText[] = L"benchmark text";

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <class Condition> bool WaitFor(Condition condition, double timeoutMs) {
    const double start = Now();
    while (!condition()) {
        if (Now() - start > timeoutMs)
            return false;
        Sleep(0);
    }
    return true;
}

// A plain string first at the top level (Enter pastes it at once), then the folders.
void MakeDatabase(const CString& path) {
    DeleteFileW(path);
    CppSQLite3DB db;
    db.Open(path);
    CreateTables(db);
    db.ExecuteCommand(L"begin transaction;");
    CString sql;
    sql.Format(L"INSERT INTO common VALUES(NULL,0,1,2,'Bench','%s',0,0,0,0,'','')", kText);
    db.ExecuteCommand(sql);
    int folder = 0;
    for (int i = 0; i < kStrings; ++i) {
        if (i % kFolderSize == 0) {
            sql.Format(L"INSERT INTO common VALUES(NULL,0,%d,0,'Folder %d','',0,0,0,0,'','')",
                       i / kFolderSize + 2, i / kFolderSize);
            db.ExecuteCommand(sql);
            folder = static_cast<int>(db.LastInsertId());
        }
        sql.Format(L"INSERT INTO common VALUES(NULL,%d,%d,2,'String %d','Text of string %d',0,0,"
                   L"0,0,'','')",
                   folder, i % kFolderSize + 1, i, i);
        db.ExecuteCommand(sql);
    }
    db.ExecuteCommand(L"commit transaction;");
}

void Key(WORD vk, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof(INPUT));
}

HWND StartNotepad(PROCESS_INFORMATION& process) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    wchar_t command[] = L"notepad.exe";
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        fprintf(stderr, "notepad: error %lu\n", GetLastError());
        return nullptr;
    }
    HWND notepad = nullptr;
    WaitFor([&] { return (notepad = FindWindowW(L"Notepad", nullptr)) != nullptr; }, 20000);
    WaitFor([&] { return IsWindowVisible(notepad) != FALSE; }, 20000);
    return notepad;
}

LRESULT TextLength(HWND edit) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length);
    return static_cast<LRESULT>(length);
}

void Report(const char* what, std::vector<double> values) {
    if (values.empty()) {
        printf("%-40s no samples\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    printf("%-40s median %8.1f ms   min %8.1f   max %8.1f   (%zu runs)\n", what,
           values[values.size() / 2], values.front(), values.back(), values.size());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: paste_bench <verbantine.exe> <work folder>\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IONBF, 0);
    const CString exe = argv[1];
    const CString folder = CString(argv[2]) + L"\\";
    CreateDirectoryW(folder, nullptr);
    const CString db = folder + L"Bench.db";
    const CString settings = folder + L"bench.cfg";
    printf("Making a database of %d strings...\n", kStrings);
    MakeDatabase(db);
    // No compatibility delay, no backup, no history: what is left is the program's own work
    // and the fixed waits of the paste sequence.
    const char ini[] = "[Main]\r\nSleep=0\r\nMakeAutomaticBackup=0\r\nNeedClipHistory=0\r\n"
                       "ShowToolTip=0\r\nUseCachingDB=0\r\nWizard=2\r\n";
    HANDLE file = CreateFileW(settings, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, ini, sizeof(ini) - 1, &written, nullptr);
    CloseHandle(file);

    PROCESS_INFORMATION notepadProcess = {};
    HWND notepad = StartNotepad(notepadProcess);
    HWND edit = notepad ? FindWindowExW(notepad, nullptr, L"Edit", nullptr) : nullptr;
    if (!edit) {
        fprintf(stderr, "notepad did not start\n");
        return 1;
    }

    CString command;
    command.Format(L"\"%s\" -s=%s -c=%s -l=%sLocal.db", exe.GetString(), settings.GetString(),
                   db.GetString(), folder.GetString());
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION program = {};
    const double started = Now();
    if (!CreateProcessW(nullptr, command.GetBuffer(command.GetLength() + 1), nullptr, nullptr,
                        FALSE, 0, nullptr, nullptr, &startup, &program)) {
        fprintf(stderr, "the program did not start\n");
        return 1;
    }
    command.ReleaseBuffer();
    HWND dialog = nullptr;
    WaitFor(
        [&] {
            dialog = FindWindowW(nullptr, kSelDlgTitle);
            DWORD_PTR result = 0;
            return dialog &&
                   SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &result);
        },
        120000);
    const double startUp = Now() - started;
    printf("Start-up to ready, %d strings:             %8.1f ms\n", kStrings, startUp);
    if (!dialog) {
        fprintf(stderr, "the program's window did not appear\n");
        return 1;
    }

    std::vector<double> showTimes, pasteTimes;
    for (int i = 0; i < kPastes; ++i) {
        SetForegroundWindow(notepad);
        WaitFor([&] { return GetForegroundWindow() == notepad; }, 5000);
        // The hot key's message as the system posts it: the time is the program's own part.
        const double hotKey = Now();
        PostMessageW(dialog, WM_HOTKEY, IDHOT_SELDLG, MAKELPARAM(MOD_CONTROL, 'U'));
        if (!WaitFor([&] { return IsWindowVisible(dialog) != FALSE; }, 10000)) {
            printf("the dialog did not show\n");
            break;
        }
        showTimes.push_back(Now() - hotKey);
        if (!WaitFor([&] { return GetForegroundWindow() == dialog; }, 5000)) {
            printf("the dialog did not come to the front\n");
            break;
        }
        const LRESULT before = TextLength(edit);
        const double pick = Now();
        Key(VK_RETURN, false);
        Key(VK_RETURN, true);
        if (!WaitFor([&] { return TextLength(edit) > before; }, 10000))
            break;
        pasteTimes.push_back(Now() - pick);
        WaitFor([&] { return !IsWindowVisible(dialog); }, 5000);
    }

    Report("Hot key to dialog visible and in front", showTimes);
    Report("Pick (Enter) to text in notepad", pasteTimes);
    printf("(Sleep=0; the paste sequence's own fixed waits are included in the pick figure.)\n");

    PostMessageW(dialog, WM_QUIT_PROGRAM, 0, 0);
    WaitForSingleObject(program.hProcess, 15000);
    TerminateProcess(notepadProcess.hProcess, 0);
    CloseHandle(program.hProcess);
    CloseHandle(program.hThread);
    CloseHandle(notepadProcess.hProcess);
    CloseHandle(notepadProcess.hThread);
    return 0;
}

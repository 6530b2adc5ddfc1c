// End-to-end timings of the program under Wine with 100,000 strings: start-up until the first
// hot key is answered, hot key to the dialog visible and ready for keys, and pick (Enter) to
// the text in notepad, over 50 pastes. The waits that the settings prescribe (Sleep before the
// paste keys) are taken off the pick figure. The floor of the start-up is the load floor of the
// store benchmark, measured in this run on the same database, plus the start of an empty
// Windows program. Run it on a display with the test settings of test.sh (Wine's windows
// unmanaged, so that activation moves the X focus). Prints the figures; it judges nothing.
//
// Usage: paste_bench.exe <verbantine.exe> <work folder>
#include "bench/bench_tree.h"
#include "engine/clipboard.h"
#include "res/resource.h"
#include "shell/seldlg_ids.h"
#include "store/cppsqlite3.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kStrings = 100000;
constexpr int kPastes = 50;
constexpr int kFloorRounds = 3;
constexpr int kSleepSetting = 50; // the settings' wait before the paste keys, in ms
const wchar_t kText[] = L"benchmark text";
const wchar_t kEmptyWindowTitle[] = L"paste_bench empty program";

template <class Condition> bool WaitFor(Condition condition, double timeoutMs) {
    const double start = Now();
    while (!condition()) {
        if (Now() - start > timeoutMs)
            return false;
        PumpMessages(0, 0);
        Sleep(0);
    }
    return true;
}

// The benchmark database with a plain string first at the top level: Enter pastes it at once.
void MakePasteDatabase(const CString& path) {
    MakeDatabase(path, kStrings);
    CppSQLite3DB db;
    db.Open(path);
    CString sql;
    sql.Format(L"INSERT INTO common VALUES(NULL,0,0,2,'Bench','%s',0,0,0,0,'','')", kText);
    db.ExecuteCommand(sql);
}

// The floor of loading the database: a names scan and inserting as many items into a bare
// tree view, the best of a few rounds.
double LoadFloor(const CString& path) {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_POPUP | TVS_HASLINES | TVS_HASBUTTONS, 0,
                                0, 300, 400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    std::vector<double> floors;
    for (int round = 0; round < kFloorRounds; ++round) {
        CppSQLite3DB db;
        db.Open(path);
        const double scan = ScanRows(db, false);
        floors.push_back(scan + InsertBare(tree, kStrings, true));
    }
    DestroyWindow(tree);
    return Best(floors);
}

bool Start(const CString& commandLine, PROCESS_INFORMATION& process) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    CString command = commandLine;
    const BOOL started =
        CreateProcessW(nullptr, command.GetBuffer(command.GetLength() + 1), nullptr, nullptr, FALSE,
                       0, nullptr, nullptr, &startup, &process);
    command.ReleaseBuffer();
    return started != FALSE;
}

void End(PROCESS_INFORMATION& process) {
    if (WaitForSingleObject(process.hProcess, 15000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

// This program started again with "empty": it shows a window and ends when it is closed.
int RunEmptyProgram() {
    HWND window = CreateWindowExW(0, L"STATIC", kEmptyWindowTitle, WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                  100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    MSG msg;
    while (IsWindow(window) && GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}

// Time from starting the empty program until its window answers: Wine's share of a start-up.
double EmptyProgramStart() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::vector<double> samples;
    for (int round = 0; round < kFloorRounds; ++round) {
        PROCESS_INFORMATION process = {};
        CString command;
        command.Format(L"\"%s\" empty", self);
        const double start = Now();
        if (!Start(command, process))
            return 0;
        HWND window = nullptr;
        WaitFor([&] { return (window = FindWindowW(nullptr, kEmptyWindowTitle)) != nullptr; },
                30000);
        samples.push_back(Now() - start);
        if (window)
            PostMessageW(window, WM_CLOSE, 0, 0);
        End(process);
    }
    return Best(samples);
}

HWND StartNotepad(PROCESS_INFORMATION& process) {
    if (!Start(L"notepad.exe", process))
        return nullptr;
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

// Notepad's own share of a paste: Ctrl+V typed into it with a text on the clipboard, until the
// text is there.
std::vector<double> NotepadPasteTimes(HWND notepad, HWND edit) {
    std::vector<double> samples;
    for (int round = 0; round < 10; ++round) {
        if (!OpenClipboard(nullptr))
            continue;
        EmptyClipboard();
        const SIZE_T bytes = sizeof(kText);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(GlobalLock(memory), kText, bytes);
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
        SetForegroundWindow(notepad);
        WaitFor([&] { return GetForegroundWindow() == notepad; }, 5000);
        const LRESULT before = TextLength(edit);
        INPUT input[4] = {};
        const WORD keys[4] = {VK_CONTROL, 'V', 'V', VK_CONTROL};
        for (int i = 0; i < 4; ++i) {
            input[i].type = INPUT_KEYBOARD;
            input[i].ki.wVk = keys[i];
            input[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(keys[i], MAPVK_VK_TO_VSC));
            input[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
        }
        const double start = Now();
        SendInput(4, input, sizeof(INPUT));
        if (WaitFor([&] { return TextLength(edit) > before; }, 5000))
            samples.push_back(Now() - start);
    }
    return samples;
}

void Report(const char* what, std::vector<double> values) {
    if (values.empty()) {
        printf("%-44s no samples\n", what);
        return;
    }
    printf("%-44s median %7.1f ms   min %7.1f   max %7.1f   (%zu runs)\n", what, Median(values),
           Best(values), *std::max_element(values.begin(), values.end()), values.size());
}

void WriteSettings(const CString& path) {
    // No backup and no history: what is left is the program's own work and the prescribed waits.
    char ini[256];
    snprintf(ini, sizeof(ini),
             "[Main]\r\nSleep=%d\r\nMakeAutomaticBackup=0\r\nNeedClipHistory=0\r\n"
             "ShowToolTip=0\r\nUseCachingDB=0\r\nWizard=2\r\n",
             kSleepSetting);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, ini, static_cast<DWORD>(strlen(ini)), &written, nullptr);
    CloseHandle(file);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && CString(argv[1]) == L"empty")
        return RunEmptyProgram();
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
    MakePasteDatabase(db);
    WriteSettings(settings);
    const double loadFloor = LoadFloor(db);
    const double emptyStart = EmptyProgramStart();

    PROCESS_INFORMATION notepadProcess = {};
    HWND notepad = StartNotepad(notepadProcess);
    HWND edit = notepad ? FindWindowExW(notepad, nullptr, L"Edit", nullptr) : nullptr;
    if (!edit) {
        fprintf(stderr, "notepad did not start\n");
        return 1;
    }

    const std::vector<double> notepadTimes = NotepadPasteTimes(notepad, edit);

    // Start-up: until the first hot key, posted as soon as the window exists, shows the dialog.
    CString command;
    command.Format(L"\"%s\" -s=%s -c=%s -l=%sLocal.db", exe.GetString(), settings.GetString(),
                   db.GetString(), folder.GetString());
    PROCESS_INFORMATION program = {};
    const double started = Now();
    if (!Start(command, program)) {
        fprintf(stderr, "the program did not start\n");
        return 1;
    }
    HWND dialog = nullptr;
    WaitFor([&] { return (dialog = FindWindowW(nullptr, kSelDlgTitle)) != nullptr; }, 120000);
    if (!dialog) {
        fprintf(stderr, "the program's window did not appear\n");
        return 1;
    }
    PostMessageW(dialog, WM_HOTKEY, IDHOT_SELDLG, MAKELPARAM(MOD_CONTROL, 'U'));
    WaitFor([&] { return IsWindowVisible(dialog) != FALSE; }, 120000);
    const double startUp = Now() - started;

    HWND tree = GetDlgItem(dialog, IDC_TREE);
    const DWORD dialogThread = GetWindowThreadProcessId(dialog, nullptr);
    auto ready = [&] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        return GetForegroundWindow() == dialog && GetGUIThreadInfo(dialogThread, &info) &&
               info.hwndFocus == tree;
    };
    // A key press as the user makes it, into the foreground window.
    auto press = [](WORD key) {
        INPUT input[2] = {};
        for (INPUT& one : input) {
            one.type = INPUT_KEYBOARD;
            one.ki.wVk = key;
            one.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        }
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
    };
    WaitFor(ready, 5000);
    press(VK_ESCAPE);
    WaitFor([&] { return !IsWindowVisible(dialog); }, 5000);
    std::vector<double> visibleTimes, readyTimes, pasteTimes;
    for (int i = 0; i < kPastes; ++i) {
        SetForegroundWindow(notepad);
        WaitFor([&] { return GetForegroundWindow() == notepad; }, 5000);
        // The hot key's message as the system posts it.
        const double hotKey = Now();
        PostMessageW(dialog, WM_HOTKEY, IDHOT_SELDLG, MAKELPARAM(MOD_CONTROL, 'U'));
        if (!WaitFor([&] { return IsWindowVisible(dialog) != FALSE; }, 10000)) {
            printf("the dialog did not show\n");
            break;
        }
        visibleTimes.push_back(Now() - hotKey);
        if (!WaitFor(ready, 5000)) {
            printf("the dialog did not come to the front\n");
            break;
        }
        readyTimes.push_back(Now() - hotKey);
        const LRESULT before = TextLength(edit);
        const double pick = Now();
        press(VK_RETURN);
        if (!WaitFor([&] { return TextLength(edit) > before; }, 10000)) {
            printf("the text did not arrive in notepad\n");
            break;
        }
        pasteTimes.push_back(Now() - pick - kSleepSetting);
        // The clipboard is put back after a second wait; then the dialog is done.
        WaitFor([&] { return !IsWindowVisible(dialog); }, 5000);
        Sleep(2 * kSleepSetting);
    }

    printf("\nWine and Xvfb; times in ms.\n");
    printf("Start-up to the first hot key answered:      %7.1f ms\n", startUp);
    printf("  floor: load %.1f (scan + bare tree) + empty program start %.1f = %.1f; "
           "ratio %.2f\n",
           loadFloor, emptyStart, loadFloor + emptyStart, startUp / (loadFloor + emptyStart));
    Report("Hot key to dialog visible", visibleTimes);
    Report("Hot key to dialog in front, tree focused", readyTimes);
    Report("Pick (Enter) to text in notepad, less Sleep", pasteTimes);
    Report("  of which notepad's own paste (Ctrl+V to text)", notepadTimes);
    if (!pasteTimes.empty() && !notepadTimes.empty())
        printf("  the program's own part of a paste:          median %7.1f ms\n",
               Median(pasteTimes) - Median(notepadTimes));
    printf("(Sleep=%d ms is taken off the pick figure; the clipboard is put back after a second "
           "wait, outside the figure.)\n",
           kSleepSetting);

    PostMessageW(dialog, WM_QUIT_PROGRAM, 0, 0);
    End(program);
    TerminateProcess(notepadProcess.hProcess, 0);
    End(notepadProcess);
    return 0;
}

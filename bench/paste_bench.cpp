// End-to-end timings of the program under Wine with 100,000 strings: start-up until the first
// hot key is answered, hot key to the dialog visible and ready for keys, and pick (Enter) to
// the text in notepad, over 50 pastes. The waits that the settings prescribe (Sleep before the
// paste keys) are taken off the pick figure. Each figure has a floor measured in the same run:
// the start-up's is the load floor of the store benchmark on the same database plus the start
// of an empty Windows program (each the median of three, as the program's start-up is); the hot
// key's and the paste's are bare_paste.exe, a bare window doing the same road, its rounds taken in
// turn with the program's. The program's step marks (framework/step_marks.h) give what each step of
// both roads costs. Run it on a display with the test settings of test.sh (Wine's windows
// unmanaged, so that activation moves the X focus). Prints the figures and their ratios to the
// floors; it judges nothing.
//
// Usage: paste_bench.exe <verbantine.exe> <work folder>
#include "bench/bench_tree.h"
#include "bench/step_mark_reader.h"
#include "engine/clipboard.h"
#include "res/resource.h"
#include "shell/seldlg_ids.h"
#include "store/cppsqlite3.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kStrings = 100000;
constexpr int kPastes = 50;
constexpr int kFloorRounds = 3;
constexpr int kSleepSetting = 50; // the settings' wait before the paste keys, in ms
const wchar_t kText[] = L"benchmark text";
const wchar_t kEmptyWindowTitle[] = L"paste_bench empty program";
const wchar_t kBareWindowTitle[] = L"paste_bench bare window";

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
// tree view, the median of a few rounds.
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
    return Median(floors);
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
    return Median(samples);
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

void Report(const char* what, const std::vector<double>& values) {
    if (values.empty()) {
        printf("%-46s no samples\n", what);
        return;
    }
    printf("%-46s median %6.1f ms  quartiles %6.1f-%-6.1f min %6.1f max %6.1f (%zu)\n", what,
           Median(values), Percentile(values, 25), Percentile(values, 75), Best(values),
           *std::max_element(values.begin(), values.end()), values.size());
}

void ReportRatio(const char* what, const std::vector<double>& values,
                 const std::vector<double>& floor) {
    if (values.empty() || floor.empty()) {
        printf("%-46s no samples\n", what);
        return;
    }
    printf("%-46s ratio %5.2f   (median %.1f ms / floor %.1f ms)\n", what,
           Median(values) / Median(floor), Median(values), Median(floor));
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

// One window's road, for the program's dialog and the bare window alike.
struct Road {
    HWND window = nullptr;
    HWND tree = nullptr;
    std::vector<double> visible, ready, paste;
};

// A key press as the user makes it, into the foreground window.
void Press(WORD key) {
    INPUT input[2] = {};
    for (INPUT& one : input) {
        one.type = INPUT_KEYBOARD;
        one.ki.wVk = key;
        one.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    }
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

bool IsReady(const Road& road) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    const DWORD thread = GetWindowThreadProcessId(road.window, nullptr);
    return GetForegroundWindow() == road.window && GetGUIThreadInfo(thread, &info) &&
           info.hwndFocus == road.tree;
}

BOOL CALLBACK MarkUpdateRegion(HWND child, LPARAM pending) {
    if (!GetUpdateRect(child, nullptr, FALSE))
        return TRUE;
    *reinterpret_cast<bool*>(pending) = true;
    return FALSE;
}

bool HasUpdateRegion(HWND window) {
    bool pending = GetUpdateRect(window, nullptr, FALSE) != FALSE;
    if (!pending)
        EnumChildWindows(window, MarkUpdateRegion, reinterpret_cast<LPARAM>(&pending));
    return pending;
}

// Until the window and its children have nothing left to paint, and the paint under way (its
// region is validated when it starts) has ended: a sent message waits for the window's thread
// to call for messages again.
void WaitPainted(HWND window) {
    const double start = Now();
    while (Now() - start < 2000) {
        DWORD_PTR unused = 0;
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &unused);
        if (!HasUpdateRegion(window))
            return;
        Sleep(1);
    }
}

// Notepad in front, the hot key's message as the system posts it, the window ready, Enter,
// the text in notepad. The marks, when given, are collected for both halves.
bool RunRound(Road& road, HWND notepad, HWND edit, int sleepMs, StepMarks* marks,
              StepMarks* pasteMarks) {
    SetForegroundWindow(notepad);
    WaitFor([&] { return GetForegroundWindow() == notepad; }, 5000);
    if (marks)
        marks->Reset();
    const double hotKey = Now();
    PostMessageW(road.window, WM_HOTKEY, IDHOT_SELDLG, MAKELPARAM(MOD_CONTROL, 'U'));
    if (!WaitFor([&] { return IsWindowVisible(road.window) != FALSE; }, 10000)) {
        printf("the window did not show\n");
        return false;
    }
    road.visible.push_back(Now() - hotKey);
    if (!WaitFor([&] { return IsReady(road); }, 5000)) {
        printf("the window did not come to the front\n");
        return false;
    }
    const double ready = Now();
    road.ready.push_back(ready - hotKey);
    const LRESULT before = TextLength(edit);
    // A user picks from a window that has been painted: the pick waits for that.
    WaitPainted(road.window);
    if (marks) {
        marks->Collect(hotKey, ready, "seen in front");
        pasteMarks->Reset();
    }
    const double pick = Now();
    Press(VK_RETURN);
    if (!WaitFor([&] { return TextLength(edit) > before; }, 10000)) {
        wchar_t title[128] = {}, focusClass[64] = {};
        HWND front = GetForegroundWindow();
        GetWindowTextW(front, title, 128);
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        if (GetGUIThreadInfo(GetWindowThreadProcessId(front, nullptr), &info))
            GetClassNameW(info.hwndFocus, focusClass, 64);
        printf("the text did not arrive in notepad (in front: \"%ls\", focus in %ls; "
               "dialog %s)\n",
               title, focusClass, IsWindowVisible(road.window) ? "shown" : "hidden");
        return false;
    }
    const double arrived = Now();
    road.paste.push_back(arrived - pick - sleepMs);
    // The clipboard is put back after a second wait; then the window is done.
    WaitFor([&] { return !IsWindowVisible(road.window); }, 5000);
    Sleep(2 * sleepMs);
    WaitFor([] { return false; }, 20); // messages pumped a while
    if (pasteMarks)
        pasteMarks->Collect(pick, arrived, "text in notepad");
    return true;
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

    StepMarks startMarks(L"paste_bench");
    StepMarks showMarks(L"paste_bench");
    StepMarks pasteMarks(L"paste_bench");
    // Start-up: until the first hot key, posted as soon as the window exists, shows the dialog;
    // the program is started a few times, ended between them, and the last one is kept.
    CString command;
    command.Format(L"\"%s\" -s=%s -c=%s -l=%sLocal.db", exe.GetString(), settings.GetString(),
                   db.GetString(), folder.GetString());
    PROCESS_INFORMATION program = {};
    Road own;
    std::vector<double> startUps;
    for (int round = 0; round < kFloorRounds; ++round) {
        startMarks.Reset();
        const double started = Now();
        if (!Start(command, program)) {
            fprintf(stderr, "the program did not start\n");
            return 1;
        }
        own.window = nullptr;
        WaitFor([&] { return (own.window = FindWindowW(nullptr, kSelDlgTitle)) != nullptr; },
                120000);
        if (!own.window) {
            fprintf(stderr, "the program's window did not appear\n");
            return 1;
        }
        PostMessageW(own.window, WM_HOTKEY, IDHOT_SELDLG, MAKELPARAM(MOD_CONTROL, 'U'));
        WaitFor([&] { return IsWindowVisible(own.window) != FALSE; }, 120000);
        const double startUp = Now() - started;
        startUps.push_back(startUp);
        startMarks.Collect(started, started + startUp, "seen shown");
        if (round + 1 == kFloorRounds)
            break;
        PostMessageW(own.window, WM_QUIT_PROGRAM, 0, 0);
        End(program);
    }

    own.tree = GetDlgItem(own.window, IDC_TREE);
    WaitFor([&] { return IsReady(own); }, 5000);
    Press(VK_ESCAPE);
    WaitFor([&] { return !IsWindowVisible(own.window); }, 5000);
    // The floors' bare window, beside this program, of the dialog's size and tree.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    CString bareExe = self;
    bareExe = bareExe.Left(bareExe.ReverseFind(L'\\') + 1) + L"bare_paste.exe";
    PROCESS_INFORMATION bareProcess = {};
    Road bare;
    // Its tree is made after its window: both are waited for.
    RECT dialogRect = {};
    GetWindowRect(own.window, &dialogRect);
    CString bareCommand;
    bareCommand.Format(L"\"%s\" %d %d %d %d", bareExe.GetString(),
                       dialogRect.right - dialogRect.left, dialogRect.bottom - dialogRect.top,
                       kStrings / kBenchFolderSize, kBenchFolderSize);
    if (Start(bareCommand, bareProcess))
        WaitFor(
            [&] {
                bare.window = FindWindowW(nullptr, kBareWindowTitle);
                bare.tree = bare.window ? FindWindowExW(bare.window, nullptr, WC_TREEVIEWW, nullptr)
                                        : nullptr;
                return bare.tree != nullptr;
            },
            30000);
    if (!bare.tree) {
        fprintf(stderr, "%ls did not start (window %p)\n", bareExe.GetString(),
                static_cast<void*>(bare.window));
        return 1;
    }

    // A first round of each, not counted: the first paste loads what later ones find ready.
    RunRound(bare, notepad, edit, 0, nullptr, nullptr);
    RunRound(own, notepad, edit, kSleepSetting, nullptr, nullptr);
    for (Road* road : {&bare, &own}) {
        road->visible.clear();
        road->ready.clear();
        road->paste.clear();
    }
    for (int i = 0; i < kPastes; ++i) {
        if (!RunRound(bare, notepad, edit, 0, nullptr, nullptr) ||
            !RunRound(own, notepad, edit, kSleepSetting, &showMarks, &pasteMarks))
            break;
    }

    printf("\nWine and Xvfb; times in ms; the floors' rounds taken in turn with the program's.\n");
    Report("Start-up to the first hot key answered", startUps);
    printf("  floor: load %.1f (scan + bare tree, median) + empty program start %.1f (median) = "
           "%.1f\n",
           loadFloor, emptyStart, loadFloor + emptyStart);
    Report("Hot key to dialog visible", own.visible);
    Report("Hot key to dialog in front, tree focused", own.ready);
    Report("  floor b: bare window in front, tree focused", bare.ready);
    Report("Pick (Enter) to text in notepad, less Sleep", own.paste);
    Report("  floor a: bare paste, Enter to text", bare.paste);
    Report("  notepad's own paste (Ctrl+V to text)", notepadTimes);
    if (!own.paste.empty() && !notepadTimes.empty())
        printf("  the program's part beyond notepad's:         median %6.1f ms\n",
               Median(own.paste) - Median(notepadTimes));
    printf("(Sleep=%d ms is taken off the pick figure; the clipboard is put back after a second "
           "wait, outside the figure.)\n\n",
           kSleepSetting);
    printf("Ratios to the floors of this run:\n");
    ReportRatio("  start-up / (load + empty program)", startUps, {loadFloor + emptyStart});
    ReportRatio("  hot key to front, tree focused / floor b", own.ready, bare.ready);
    ReportRatio("  a paste, less Sleep / floor a", own.paste, bare.paste);
    printf("\n");
    startMarks.Print("Steps of the start-up (from the start of its process):");
    showMarks.Print("Steps from the hot key's message (the program's marks):");
    pasteMarks.Print("Steps from the pick (Enter pressed):");

    PostMessageW(own.window, WM_QUIT_PROGRAM, 0, 0);
    End(program);
    PostMessageW(bare.window, WM_CLOSE, 0, 0);
    End(bareProcess);
    TerminateProcess(notepadProcess.hProcess, 0);
    End(notepadProcess);
    return 0;
}

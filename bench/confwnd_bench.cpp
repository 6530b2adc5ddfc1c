// Speed of the configuration window with 1,000, 10,000 and 100,000 strings in folders of 100
// (or the sizes given as arguments): opening it, switching the view, a search in its box and
// clearing it, moving from one string to the next with the editor showing the text, and saving
// an edited text. Each figure stands beside floors measured in the same run on the same
// database. The summary at the end gives each figure against its bare floor (bare_confwnd.h):
// a bare window of the same template, controls, menus, toolbar and image lists made by plain
// Win32 calls, opened with its tree filled by a plain scan and plain inserts; its tree emptied
// and filled again for the view switch, the search and the clear; the tree view's own moves
// plus a bare edit control for the next item; a text typed into a bare edit control and the
// bare UPDATE of its row for the save. The tables before it also give the older floors: the
// tree load (a plain scan of the names and as many items into a hidden bare tree view), the
// filtered load (the scan with the texts and the same insert) and the emptying of that tree.
// The program's step marks (framework/step_marks.h) show where each figure's time goes.
// VB_BENCH_TRACE set in the environment prints the paint messages of each figure and their
// times, by window class (the hooks slow every message, so the figures then do not count).
// The window runs in this process over a String Selection dialog box started against a folder
// of its own. Prints the figures and ratios; it judges nothing.
#include "bench/bare_confwnd.h"
#include "bench/bench_tree.h"
#include "bench/step_mark_reader.h"
#include "config/conf_dlg/conf_dlg.h"
#include "config/config_hooks_install.h"
#include "engine/clipboard.h"
#include "framework/msgbox.h"
#include "res/resource.h"
#include "settings/globals.h"
#include "settings/startup_settings.h"
#include "shell/app_paths.h"
#include "shell/config_hooks.h"
#include "shell/seldlg.h"
#include "store/cppsqlite3.h"
#include "store/databases.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <map>
#include <string>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 5;         // rounds of the window-wide figures
constexpr int kLargeRounds = 3;    // the same from 100,000 strings on
constexpr int kMoves = 40;         // moves from one string to the next, per size
constexpr int kSaves = 20;         // edited texts saved, per size
const wchar_t kSearch[] = L"-42:"; // in the text of one string per folder

CString g_root; // the bench's folder, with a trailing backslash

void SetupBenchPaths() {
    SetupPathsFrom(g_root + L"Program\\verbantine.exe", CString(), g_root + L"Roaming\\",
                   g_root + L"Local\\");
}

void WriteSettingsFile(const CString& path, const CString& text) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const wchar_t bom = 0xFEFF;
    DWORD written = 0;
    WriteFile(file, &bom, sizeof(bom), &written, nullptr);
    WriteFile(file, text.GetString(), static_cast<DWORD>(text.GetLength() * sizeof(wchar_t)),
              &written, nullptr);
    CloseHandle(file);
}

void RemoveFolder(const CString& folder) {
    CString from = folder.Left(folder.GetLength() - 1); // without its trailing backslash
    std::vector<wchar_t> list(from.GetString(), from.GetString() + from.GetLength());
    list.push_back(0);
    list.push_back(0);
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = list.data();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
}

// Runs what the window posted to itself (repaints, timers due) until the queue is empty.
void Settle() {
    PumpMessages(0, 0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A string of the tree that its folder's next sibling follows.
HTREEITEM FirstString(MyCTreeCtr& tree, HTREEITEM folder) {
    tree.Expand(folder, TVE_EXPAND);
    return tree.GetChildItem(folder);
}

// With VB_BENCH_TRACE set: the paint messages of the last round, by window class.
std::map<std::string, int> g_paints;
bool g_tracing = false;
std::map<std::string, double> g_paintTimes;
double g_paintStart = 0;
LRESULT CALLBACK TraceHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_tracing &&
        (msg->message == WM_PAINT || msg->message == WM_NCPAINT || msg->message == WM_ERASEBKGND ||
         msg->message == WM_SIZE || msg->message == WM_WINDOWPOSCHANGED)) {
        wchar_t name[64] = {};
        GetClassNameW(msg->hwnd, name, 64);
        char key[96];
        std::snprintf(key, sizeof(key), "%ls %04x %x", name, msg->message, GetDlgCtrlID(msg->hwnd));
        ++g_paints[key];
        if (msg->message == WM_PAINT || msg->message == WM_ERASEBKGND || msg->message == WM_NCPAINT)
            g_paintStart = Now();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
LRESULT CALLBACK TraceRetHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && g_tracing &&
        (msg->message == WM_PAINT || msg->message == WM_ERASEBKGND || msg->message == WM_NCPAINT)) {
        wchar_t name[64] = {};
        GetClassNameW(msg->hwnd, name, 64);
        char key[96];
        std::snprintf(key, sizeof(key), "%ls %x", name, msg->message);
        g_paintTimes[key] += Now() - g_paintStart;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
void TraceStart() {
    g_paintTimes.clear();
    g_paints.clear();
    g_tracing = GetEnvironmentVariableW(L"VB_BENCH_TRACE", nullptr, 0) > 0;
}
void TraceEnd(const char* what) {
    if (!g_tracing)
        return;
    g_tracing = false;
    std::printf("messages of %s:", what);
    for (const auto& [key, count] : g_paints)
        std::printf(" [%s]x%d", key.c_str(), count);
    for (const auto& [key, ms] : g_paintTimes)
        std::printf(" {%s %.2f ms}", key.c_str(), ms);
    std::printf("\n");
}

struct Figures {
    int strings = 0;
    std::vector<double> loadFloor, filterFloor, open, switchAway, switchBack, search, clear;
    std::vector<double> emptyFloor; // emptying a bare tree view of the whole tree
    // The bare window's: opened with its tree, and its tree emptied and filled again with all
    // strings (the view back, the search cleared) or with the search's matches.
    std::vector<double> bareOpen, bareBack, bareSearch, bareClear;
    std::vector<double> openRatio, backRatio, searchRatio, searchEmptyRatio;
    std::vector<double> moves, moveFloor, saves, updateFloor, ownSave;
    UINT items = 0, matches = 0;
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    OleInitialize(nullptr);
    SetMessageBoxHandler([](HWND, const CString& text, const CString&, UINT) {
        std::printf("message box: %s\n", text.ToUtf8().c_str());
        return IDOK;
    });

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    g_root.Format(L"%sconfwnd_bench_%lu\\", temp, GetCurrentProcessId());
    for (const wchar_t* sub : {L"", L"Program", L"Roaming", L"Local"})
        CreateDirectoryW(g_root + sub, nullptr);
    CString counterKey;
    counterKey.Format(L"Harrowind\\VerbantineBench-%lu", GetCurrentProcessId());
    SetStartCounterKey(counterKey);
    SetSetupPathsOverride(SetupBenchPaths);
    InstallConfigHooks();
    // Hooks slow every message sent: only while tracing.
    const bool trace = GetEnvironmentVariableW(L"VB_BENCH_TRACE", nullptr, 0) > 0;
    HHOOK traceHook =
        trace ? SetWindowsHookExW(WH_CALLWNDPROC, TraceHook, nullptr, GetCurrentThreadId())
              : nullptr;
    HHOOK traceRetHook =
        trace ? SetWindowsHookExW(WH_CALLWNDPROCRET, TraceRetHook, nullptr, GetCurrentThreadId())
              : nullptr;

    HWND bare = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_POPUP | TVS_HASLINES | TVS_HASBUTTONS, 0,
                                0, 300, 400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const CString commonDb = g_root + L"Roaming\\Common.db";
    std::vector<Figures> all;
    // One block of marks, read into a table per figure.
    StepMarks openMarks(L"confwnd_bench"), backMarks(L"confwnd_bench"),
        searchMarks(L"confwnd_bench"), clearMarks(L"confwnd_bench"), saveMarks(L"confwnd_bench"),
        bareOpenMarks(L"confwnd_bench"), bareBackMarks(L"confwnd_bench");
    // The sizes measured: the arguments, or 1,000, 10,000 and 100,000 strings.
    std::vector<int> sizes;
    for (int arg = 1; arg < argc; ++arg)
        if (const int size = _wtoi(argv[arg]); size >= kBenchFolderSize)
            sizes.push_back(size);
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    for (int strings : sizes) {
        MakeDatabase(commonDb, strings);
        {
            CppSQLite3DB warm;
            warm.Open(commonDb);
            ScanRows(warm, true); // the system's file cache
        }
        // Caching off: the window works on the database file itself, so that the figures
        // are of the window, not of a file copy. The first-run wizard has run.
        WriteSettingsFile(g_root + L"Roaming\\verbantine.cfg",
                          L"[Main]\r\nUseCachingDB=0\r\nWizard=2\r\n");
        auto selDlg = std::make_unique<CSelDlg>();
        if (!selDlg->Create(IDD_SELDLG, nullptr)) {
            std::printf("no selection dialog\n");
            return 1;
        }
        Settle();

        Figures f;
        f.strings = strings;
        auto floors = [&] {
            CppSQLite3DB db;
            db.Open(commonDb);
            const double names = ScanRows(db, false);
            db.Close();
            db.Open(commonDb);
            const double texts = ScanRows(db, true);
            double empty = 0;
            const double insert = InsertBare(bare, strings, true, &empty);
            f.loadFloor.push_back(names + insert);
            f.filterFloor.push_back(texts + insert);
            f.emptyFloor.push_back(empty);
            BareConfWindow window;
            openMarks.Reset();
            double bareStart = Now();
            f.bareOpen.push_back(window.Open(commonDb, strings, Settle));
            bareOpenMarks.Collect(bareStart, bareStart + f.bareOpen.back(), "drawn");
            // The buttons as the window sets them: add, down, up, delete (the first folder is
            // selected, except in the empty dictionary; a filter turns add and the moves off).
            window.Empty(Settle, L"Verbantine - Common Dictionary", {{1, false}, {3, false}});
            TraceStart();
            openMarks.Reset();
            bareStart = Now();
            f.bareBack.push_back(window.Reload(commonDb, strings, nullptr, Settle, nullptr,
                                               L"Verbantine - Common database",
                                               {{1, true}, {3, true}}));
            bareBackMarks.Collect(bareStart, bareStart + f.bareBack.back(), "drawn");
            TraceEnd("bare back");
            f.bareSearch.push_back(window.Reload(commonDb, strings, kSearch, Settle, kSearch,
                                                 nullptr, {{0, false}, {1, false}}));
            TraceStart();
            f.bareClear.push_back(window.Reload(commonDb, strings, nullptr, Settle, L"", nullptr,
                                                {{0, true}, {1, true}}));
            TraceEnd("bare clear");
            window.Close();
            Settle();
        };
        const int rounds = strings >= 100000 ? kLargeRounds : kRounds;
        for (int round = 0; round < rounds; ++round) {
            floors();
            openMarks.Reset();
            double start = Now();
            GetConfigHooks().openMainWindow();
            CVerbantineDlg* conf = selDlg->m_pConfDlg;
            if (!conf) {
                std::printf("no configuration window\n");
                return 1;
            }
            ::UpdateWindow(conf->m_hWnd);
            Settle();
            f.open.push_back(Now() - start);
            openMarks.Collect(start, f.open.back() + start, "drawn");
            f.items = conf->m_tree.GetCount();

            start = Now();
            conf->SwitchView(CommonDictionary);
            ::UpdateWindow(conf->m_hWnd);
            Settle();
            f.switchAway.push_back(Now() - start);
            openMarks.Reset();
            start = Now();
            TraceStart();
            conf->SwitchView(CommonDatabase);
            MarkStep("op returned");
            ::UpdateWindow(conf->m_hWnd);
            MarkStep("updated");
            Settle();
            TraceEnd("back");
            f.switchBack.push_back(Now() - start);
            backMarks.Collect(start, f.switchBack.back() + start, "drawn");

            openMarks.Reset();
            start = Now();
            TraceStart();
            conf->m_editSearch.SetWindowText(kSearch);
            MarkStep("op returned");
            ::UpdateWindow(conf->m_hWnd);
            MarkStep("updated");
            Settle();
            TraceEnd("search");
            f.search.push_back(Now() - start);
            searchMarks.Collect(start, f.search.back() + start, "drawn");
            f.matches = conf->m_tree.GetCount();
            openMarks.Reset();
            start = Now();
            TraceStart();
            conf->ClearSearch();
            MarkStep("op returned");
            ::UpdateWindow(conf->m_hWnd);
            MarkStep("updated");
            Settle();
            TraceEnd("clear");
            f.clear.push_back(Now() - start);
            clearMarks.Collect(start, f.clear.back() + start, "drawn");

            f.openRatio.push_back(f.open.back() / f.loadFloor.back());
            f.backRatio.push_back(f.switchBack.back() / f.loadFloor.back());
            f.searchRatio.push_back(f.search.back() / f.filterFloor.back());
            f.searchEmptyRatio.push_back(f.search.back() /
                                         (f.filterFloor.back() + f.emptyFloor.back()));

            if (round == rounds - 1) {
                // From one string to the next, down the last folder, as the Down key does.
                MyCTreeCtr& tree = conf->m_tree;
                HTREEITEM folder = tree.GetRootItem();
                for (HTREEITEM next = folder; next; next = tree.GetNextSiblingItem(next))
                    folder = next;
                HTREEITEM item = FirstString(tree, folder);
                tree.SelectItem(item);
                Settle();
                for (int move = 0; move < kMoves && item; ++move) {
                    HTREEITEM next = tree.GetNextSiblingItem(item);
                    if (!next)
                        break;
                    start = Now();
                    tree.SelectItem(next);
                    ::UpdateWindow(conf->m_edit.m_hWnd);
                    Settle();
                    f.moves.push_back(Now() - start);
                    item = next;
                }
                // Its floor: the same moves back up with the window's handling off (the tree
                // view's own selection and drawing) plus a text set into a bare edit control
                // of the editor's size and font and drawn.
                RECT editRect = {};
                ::GetWindowRect(conf->m_edit.m_hWnd, &editRect);
                HWND bareEdit = CreateWindowExW(
                    0, L"EDIT", L"", WS_POPUP | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 0, 0,
                    editRect.right - editRect.left, editRect.bottom - editRect.top, conf->m_hWnd,
                    nullptr, GetModuleHandleW(nullptr), nullptr);
                ::SendMessageW(bareEdit, WM_SETFONT,
                               ::SendMessageW(conf->m_edit.m_hWnd, WM_GETFONT, 0, 0), 0);
                conf->m_bSelChangeEnabled = false;
                for (int move = 0; move < kMoves && item; ++move) {
                    HTREEITEM previous = tree.GetPrevSiblingItem(item);
                    if (!previous)
                        break;
                    CString text;
                    text.Format(L"Text of string %d: Grüße aus Köln", move);
                    start = Now();
                    tree.SelectItem(previous);
                    ::SetWindowTextW(bareEdit, text);
                    ::UpdateWindow(bareEdit);
                    Settle();
                    f.moveFloor.push_back(Now() - start);
                    item = previous;
                }
                conf->m_bSelChangeEnabled = true;
                DestroyWindow(bareEdit);
                // An edited text saved, against its floor: a text typed into a bare edit
                // control, read back and written by the bare UPDATE of the row on the window's
                // connection.
                HWND saveEdit =
                    CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_MULTILINE, 0, 0, 200, 100,
                                    conf->m_hWnd, nullptr, GetModuleHandleW(nullptr), nullptr);
                for (int save = 0; save < kSaves; ++save) {
                    // The floor's text differs from the save's: SQLite writes nothing for a row
                    // that stays the same.
                    CString text, bareText;
                    text.Format(L"Edited text %03d of the bench: Grüße aus Köln", save);
                    bareText.Format(L"Edited text %03d of the bench: Grüße aus Köln", 500 + save);
                    conf->m_edit.SetSel(0, -1);
                    conf->m_edit.ReplaceSel(text, TRUE);
                    openMarks.Reset();
                    start = Now();
                    const bool saved = conf->SaveCurrentItemText(nullptr);
                    const double elapsed = Now() - start;
                    saveMarks.Collect(start, start + elapsed, "saved");
                    if (!saved)
                        std::printf("save failed\n");
                    Settle();
                    ::SendMessageW(saveEdit, EM_SETSEL, 0, -1);
                    ::SendMessageW(saveEdit, EM_REPLACESEL, TRUE,
                                   reinterpret_cast<LPARAM>(bareText.GetString()));
                    start = Now();
                    wchar_t typed[128] = {};
                    ::GetWindowTextW(saveEdit, typed, 128);
                    CString sql;
                    sql.Format(L"UPDATE common SET data='%s' WHERE id=%d", typed,
                               tree.GetItemId(tree.GetSelectedItem()));
                    conf->m_db.ExecuteCommand(sql);
                    const double update = Now() - start;
                    Settle();
                    f.saves.push_back(elapsed);
                    f.updateFloor.push_back(update);
                    f.ownSave.push_back(elapsed - update);
                }
                DestroyWindow(saveEdit);
            }
            GetConfigHooks().closeForShutDown();
            Settle();
        }
        selDlg->DestroyWindow();
        selDlg.reset();
        g_dbCommon.Close();
        g_dbLocal.Close();
        all.push_back(f);
        std::printf("Steps at %d strings (the program's marks, median of the rounds):\n", strings);
        for (auto [marks, name] : {std::pair{&openMarks, "open"},
                                   {&backMarks, "view back"},
                                   {&searchMarks, "search"},
                                   {&clearMarks, "clear search"},
                                   {&saveMarks, "save"},
                                   {&bareOpenMarks, "bare open"},
                                   {&bareBackMarks, "bare back"}}) {
            marks->Print(name);
            marks->Clear();
        }
    }
    DestroyWindow(bare);
    if (traceHook)
        UnhookWindowsHookEx(traceHook);
    if (traceRetHook)
        UnhookWindowsHookEx(traceRetHook);

    std::printf(
        "Configuration window, times in ms: the best of %d rounds (%d from 100,000 strings on); "
        "/load, /filter, +e: the "
        "median of the rounds' time / the older floor of the same round.\n"
        "load floor: plain scan of the names + as many items into a hidden bare tree view; "
        "filter floor: the scan with the texts + the same insert.\n"
        "open: the window opened and drawn; view: to the dictionary and back to the strings; "
        "search: \"%ls\" typed into the search box (1%% of the strings match), clear: back; "
        "empty: emptying a bare tree view of the whole tree, which a search must do first; "
        "+e: search / (filter floor + empty).\n\n",
        kRounds, kLargeRounds, kSearch);
    std::printf("strings   items | load floor   open /load | view away  back /load | "
                "filter floor  empty search /filter    +e matches  clear\n");
    for (const Figures& f : all) {
        std::printf("%7d %7u | %10.1f %6.1f %5.2f | %9.1f %5.1f %5.2f | %12.1f %6.1f %6.1f "
                    "%5.2f %7.2f %7u %6.1f\n",
                    f.strings, f.items, Best(f.loadFloor), Best(f.open), Median(f.openRatio),
                    Best(f.switchAway), Best(f.switchBack), Median(f.backRatio),
                    Best(f.filterFloor), Best(f.emptyFloor), Best(f.search), Median(f.searchRatio),
                    Median(f.searchEmptyRatio), f.matches, Best(f.clear));
    }
    std::printf("\nnext item: one string to the next with the editor drawn (%d moves); its "
                "floor: the tree view's own selection and drawing plus a bare edit control's "
                "text set and drawn; save: an edited text written (%d saves), floor: the text "
                "typed into a bare edit control, read back and written by the bare UPDATE of the "
                "row, ours: save - floor.\n",
                kMoves, kSaves);
    std::printf("strings | next median  worst  floor  ours | save median  worst | update floor | "
                "ours median  worst\n");
    for (const Figures& f : all) {
        std::printf("%7d | %11.2f %6.2f %6.2f %5.2f | %11.2f %6.2f | %12.2f | %11.2f %6.2f\n",
                    f.strings, Median(f.moves), *std::max_element(f.moves.begin(), f.moves.end()),
                    Median(f.moveFloor), Median(f.moves) - Median(f.moveFloor), Median(f.saves),
                    *std::max_element(f.saves.begin(), f.saves.end()), Median(f.updateFloor),
                    Median(f.ownSave), *std::max_element(f.ownSave.begin(), f.ownSave.end()));
    }

    // The summary: each figure against its bare floor, the median of the rounds' ratios.
    const auto ratios = [](const std::vector<double>& times, const std::vector<double>& floors) {
        std::vector<double> r;
        for (size_t i = 0; i < times.size() && i < floors.size(); ++i)
            r.push_back(floors[i] > 0 ? times[i] / floors[i] : 0);
        return r.empty() ? 0.0 : Median(r);
    };
    std::printf(
        "\nBare floors, ms (best of the rounds): the bare window opened; its tree "
        "emptied and filled again with every string (view back, from an empty tree, its "
        "title changed back; "
        "clear, from the matches, its search box emptied) and with the matches (search, the "
        "search text typed into its search box).\n");
    std::printf("strings |    open | view back |  search |   clear\n");
    for (const Figures& f : all)
        std::printf("%7d | %7.1f | %9.1f | %7.1f | %7.1f\n", f.strings, Best(f.bareOpen),
                    Best(f.bareBack), Best(f.bareSearch), Best(f.bareClear));
    std::printf("\n");
    for (const Figures& f : all) {
        const int n = f.strings;
        std::printf("open at %d strings: ratio %.2f\n", n, ratios(f.open, f.bareOpen));
        std::printf("view switch at %d strings: ratio %.2f\n", n, ratios(f.switchBack, f.bareBack));
        std::printf("search at %d strings: ratio %.2f\n", n, ratios(f.search, f.bareSearch));
        std::printf("clear search at %d strings: ratio %.2f\n", n, ratios(f.clear, f.bareClear));
        std::printf("next item at %d strings: ratio %.2f\n", n,
                    Median(f.moves) / Median(f.moveFloor));
        std::printf("save at %d strings: ratio %.2f\n", n, Median(f.saves) / Median(f.updateFloor));
    }

    SetSetupPathsOverride(nullptr);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\" + counterKey);
    SetStartCounterKey(nullptr);
    RemoveFolder(g_root);
    return 0;
}

// Loading speed of the fragment store: databases of 1,000, 10,000 and 100,000 strings in
// folders of 100, loaded whole and filtered into a real tree view, against a floor measured
// in the same run: one plain scan of all rows plus inserting as many items into a bare tree
// view. Prints the figures; it judges nothing.
#include "bench/bench_tree.h"
#include "engine/clipboard.h"
#include "framework/msgbox.h"
#include "store/cppsqlite3.h"
#include "store/mytreectrl.h"
#include "store/schema.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5; // rounds of every measurement, one after the other

struct Figures {
    int strings = 0;
    UINT items = 0;
    double depthFirst = 0;
    // One sample per round.
    std::vector<double> scanNames, scanAll, insert, load, fewMatches, allMatch;
    // Per round: the load against the floor of the same round.
    std::vector<double> loadRatio, fewRatio, allRatio;
};

} // namespace

int wmain() {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    SetMessageBoxHandler([](HWND, const CString& text, const CString&, UINT) {
        std::printf("message box: %s\n", text.ToUtf8().c_str());
        return IDOK;
    });

    // A plain parent window: the tree's notifications (one per deleted item) take no detour.
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"StoreBenchFrame";
    RegisterClassExW(&wc);
    HWND frame =
        CreateWindowExW(0, wc.lpszClassName, L"Store bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                        20, 840, 620, nullptr, nullptr, wc.hInstance, nullptr);
    if (!frame) {
        std::printf("no window\n");
        return 1;
    }
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS |
                        TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    MyCTreeCtr tree;
    tree.CreateEx(0, WC_TREEVIEWW, L"", style, 0, 0, 400, 580, frame,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1006)));
    HWND bare = CreateWindowExW(0, WC_TREEVIEWW, L"", style, 410, 0, 400, 580, frame,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1007)), wc.hInstance,
                                nullptr);
    PumpMessages(0, 0);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::vector<Figures> all;
    for (int strings : {1000, 10000, 100000}) {
        CString path;
        path.Format(L"%sstore_bench_%lu_%d.db", temp, GetCurrentProcessId(), strings);
        MakeDatabase(path, strings);
        CppSQLite3DB db;
        db.Open(path);
        ScanRows(db, true); // warms the system's file cache
        // Every run starts on a new connection, whose page cache is empty, as the selection
        // tree's rebuild does.
        auto reopen = [&] {
            db.Close();
            db.Open(path);
        };

        Figures f;
        f.strings = strings;
        f.depthFirst = InsertBare(bare, strings, false);
        auto timed = [&](auto load) {
            reopen();
            const double start = Now();
            load();
            const double elapsed = Now() - start;
            f.items = tree.GetCount();
            tree.DeleteAllItems();
            PumpMessages(0, 0);
            return elapsed;
        };
        // The rounds interleave the floor and the loads, so that a slower spell of the machine
        // weighs on both alike.
        for (int round = 0; round < kRounds; ++round) {
            reopen();
            const double scanNames = ScanRows(db, false);
            reopen();
            const double scanAll = ScanRows(db, true);
            const double insert = InsertBare(bare, strings, true);
            // "-42:" is in the text of one string per folder; "köln" is in every text (its
            // capital is lower-cased).
            const double few =
                timed([&] { tree.LoadCommonFiltered(db, L"-42:", false, 0, nullptr); });
            const double every =
                timed([&] { tree.LoadCommonFiltered(db, L"köln", false, 0, nullptr); });
            const double load = timed([&] { tree.LoadCommon(db, false, 0, nullptr); });
            f.scanNames.push_back(scanNames);
            f.scanAll.push_back(scanAll);
            f.insert.push_back(insert);
            f.load.push_back(load);
            f.fewMatches.push_back(few);
            f.allMatch.push_back(every);
            f.loadRatio.push_back(load / (scanNames + insert));
            f.fewRatio.push_back(few / (scanAll + insert));
            f.allRatio.push_back(every / (scanAll + insert));
        }
        db.Close();
        DeleteFileW(path);
        all.push_back(f);
    }

    std::printf("Times in ms, the best of %d rounds; ratio: the median of the rounds' time / "
                "floor of the same round.\n"
                "Each run reads through a new connection (empty page cache).\n"
                "scan: one plain scan of all rows, names only / names and texts.\n"
                "insert: as many items into a bare tree view, drawing off, folders first "
                "(depth-first for comparison, one run).\n"
                "floor: names scan + insert for the whole load, names-and-texts scan + insert "
                "for the filtered loads.\n\n",
                kRounds);
    std::printf("strings   items | scan names   all |  insert (depth-1st) |  floor filter |"
                "   load ratio | filter 1%% ratio | filter all ratio\n");
    for (const Figures& f : all) {
        const double floor = Best(f.scanNames) + Best(f.insert);
        const double filterFloor = Best(f.scanAll) + Best(f.insert);
        std::printf("%7d %7u | %10.1f %5.1f | %7.1f (%9.1f) | %6.1f %6.1f | %6.1f %5.2f | "
                    "%10.1f %5.2f | %10.1f %5.2f\n",
                    f.strings, f.items, Best(f.scanNames), Best(f.scanAll), Best(f.insert),
                    f.depthFirst, floor, filterFloor, Best(f.load), Median(f.loadRatio),
                    Best(f.fewMatches), Median(f.fewRatio), Best(f.allMatch), Median(f.allRatio));
    }
    std::printf("\ngrowth for 10x strings:   floor      load  filter 1%%  filter all\n");
    for (size_t i = 1; i < all.size(); ++i) {
        const Figures& a = all[i - 1];
        const Figures& b = all[i];
        std::printf("%7d -> %7d  %8.1fx %8.1fx %9.1fx %10.1fx\n", a.strings, b.strings,
                    (Best(b.scanNames) + Best(b.insert)) / (Best(a.scanNames) + Best(a.insert)),
                    Best(b.load) / Best(a.load), Best(b.fewMatches) / Best(a.fewMatches),
                    Best(b.allMatch) / Best(a.allMatch));
    }
    tree.DestroyWindow();
    DestroyWindow(frame);
    return 0;
}

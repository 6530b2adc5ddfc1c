// Loading speed of the fragment store: databases of 1,000, 10,000 and 100,000 strings in
// folders of 100, loaded whole and filtered into a real tree view, against a floor measured
// in the same run: one plain scan of all rows plus inserting as many items into a bare tree
// view. Prints the figures; it judges nothing.
#include "framework/msgbox.h"
#include "store/cppsqlite3.h"
#include "store/mytreectrl.h"
#include "store/schema.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFolderSize = 100;
constexpr int kRounds = 5; // rounds of every measurement, one after the other

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

double Best(const std::vector<double>& samples) {
    return *std::min_element(samples.begin(), samples.end());
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

CString FolderName(int folder) {
    CString name;
    name.Format(L"Folder %d", folder);
    return name;
}

CString StringName(int folder, int index) {
    CString name;
    name.Format(L"String %d-%02d", folder, index);
    return name;
}

// count strings in top-level folders of 100; ids: the folders first, then the strings.
void MakeDatabase(const CString& path, int count) {
    DeleteFileW(path);
    CppSQLite3DB db;
    db.Open(path);
    CreateTables(db);
    const int folders = count / kFolderSize;
    db.ExecuteCommand(L"begin transaction;");
    int id = folders + 1;
    for (int folder = 1; folder <= folders; ++folder) {
        CString sql;
        sql.Format(L"INSERT INTO common VALUES(%d,0,%d,0,'%s','',0,0,0,0,'','');", folder, folder,
                   FolderName(folder).GetString());
        db.ExecuteCommand(sql);
        sql = L"INSERT INTO common VALUES";
        for (int index = 1; index <= kFolderSize; ++index, ++id) {
            sql.AppendFormat(L"%s(%d,%d,%d,2,'%s','Text of string %d-%02d: Grüße aus Köln',%d,0,0,"
                             L"0,'','')",
                             index > 1 ? L"," : L"", id, folder, index,
                             StringName(folder, index).GetString(), folder, index,
                             index % 10 == 0 ? 1 : 0);
        }
        db.ExecuteCommand(sql + L";");
    }
    db.ExecuteCommand(L"commit transaction;");
    db.Close();
}

// One plain scan of all rows, reading the columns that the whole load (names) or the filtered
// load (names and texts) reads.
double ScanRows(CppSQLite3DB& db, bool withData) {
    const double start = Now();
    size_t characters = 0;
    for (CppSQLite3Query q =
             db.ExecuteQuery(withData ? L"SELECT id, pid, pos, type, int1, name, data FROM common"
                                      : L"SELECT id, pid, pos, type, int1, name FROM common");
         !q.IsEof(); q.MoveNext()) {
        const int numbers = q.GetInt(0) + q.GetInt(1) + q.GetInt(2) + q.GetInt(3) + q.GetInt(4);
        CString name = q.GetText(5);
        CString data = withData ? CString(q.GetText(6)) : CString();
        characters += static_cast<size_t>(name.GetLength() + data.GetLength() + (numbers & 1));
    }
    const double elapsed = Now() - start;
    if (characters == 0)
        std::printf("(no rows)\n");
    return elapsed;
}

// Inserts the database's shape into a bare tree view with its drawing off (and on again at the
// end, when the control measures its items), text only: the
// folders at the top level first, then each folder's strings (the cheapest order for Wine's
// tree view, which validates each parent by a linear search of its items), or depth-first.
double InsertBare(HWND tree, int count, bool foldersFirst) {
    const int folders = count / kFolderSize;
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    const double start = Now();
    TVINSERTSTRUCTW insert = {};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    auto add = [&](HTREEITEM parent, const CString& text) {
        insert.hParent = parent;
        insert.item.pszText = const_cast<wchar_t*>(text.GetString());
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    };
    std::vector<HTREEITEM> parents;
    for (int folder = 1; folder <= folders; ++folder) {
        HTREEITEM parent = add(TVI_ROOT, FolderName(folder));
        if (foldersFirst) {
            parents.push_back(parent);
            continue;
        }
        for (int index = 1; index <= kFolderSize; ++index)
            add(parent, StringName(folder, index));
    }
    for (size_t folder = 0; folder < parents.size(); ++folder) {
        for (int index = 1; index <= kFolderSize; ++index)
            add(parents[folder], StringName(static_cast<int>(folder) + 1, index));
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
    const double elapsed = Now() - start;
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    PumpMessages();
    return elapsed;
}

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
    PumpMessages();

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
            PumpMessages();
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

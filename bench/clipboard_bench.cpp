// Speed of the clipboard snapshot: 1 MB and 50 MB spread over four formats, captured and put
// back, against floors measured in the same run: copying the same bytes once (memcpy); merely
// fetching every format's block from the clipboard without copying it; and putting the same
// blocks on the clipboard by hand (allocate, copy, SetClipboardData). The data is put on the
// clipboard by this process or by a child process (the usual case: the user's clipboard
// belongs to another program). Prints the figures; it judges nothing.
//
//   clipboard_bench            runs the benchmark
//   clipboard_bench --put S N  (internal) puts format set S with N bytes and exits
#include "bench/bench_clock.h"
#include "engine/clipboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5; // each figure is the best of this many runs

struct Part {
    UINT format;
    std::string bytes;
};

std::string Filler(size_t size, unsigned seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        s[i] = static_cast<char>('A' + (seed >> 16) % 26);
    }
    return s;
}

std::string Text(size_t size) {
    // UTF-16 text with its terminating zero, size bytes in all.
    std::string s = Filler(size, 1);
    for (size_t i = 1; i < size; i += 2)
        s[i] = '\0';
    s[size - 2] = s[size - 1] = '\0';
    return s;
}

std::string Dib(size_t size) {
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof(h);
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biWidth = 1024;
    h.biHeight = static_cast<LONG>((size - sizeof(h)) / (4 * 1024));
    h.biSizeImage = static_cast<DWORD>(h.biHeight) * 4 * 1024;
    return std::string(reinterpret_cast<const char*>(&h), sizeof(h)) + Filler(h.biSizeImage, 2);
}

// Set 0: registered formats only. Set 1: text, rich text, HTML and a picture, from which the
// system derives further formats (CF_TEXT, CF_OEMTEXT, CF_LOCALE, CF_DIBV5, CF_BITMAP).
std::vector<Part> MakeParts(int set, size_t total) {
    const size_t quarter = (total / 4) & ~static_cast<size_t>(3);
    std::vector<Part> parts;
    parts.push_back({RegisterClipboardFormatW(L"Rich Text Format"), Filler(quarter, 3)});
    parts.push_back({RegisterClipboardFormatW(L"HTML Format"), Filler(quarter, 4)});
    if (set == 0) {
        parts.push_back({RegisterClipboardFormatW(L"Verbantine Bench Binary"), Filler(quarter, 5)});
        parts.push_back({RegisterClipboardFormatW(L"CSV"), Filler(quarter, 6)});
    } else {
        parts.push_back({CF_UNICODETEXT, Text(quarter)});
        parts.push_back({CF_DIB, Dib(quarter)});
    }
    return parts;
}

size_t TotalBytes(const std::vector<Part>& parts) {
    size_t total = 0;
    for (const Part& p : parts)
        total += p.bytes.size();
    return total;
}

bool OpenWait() {
    for (int i = 0; i < 5000; ++i) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(1);
    }
    return false;
}

void Put(const std::vector<Part>& parts) {
    if (!OpenWait())
        return;
    EmptyClipboard();
    for (const Part& p : parts) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, p.bytes.size());
        memcpy(GlobalLock(h), p.bytes.data(), p.bytes.size());
        GlobalUnlock(h);
        if (!SetClipboardData(p.format, h))
            GlobalFree(h);
    }
    CloseClipboard();
}

void PutFromChild(int set, size_t total) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    wchar_t command[MAX_PATH + 64];
    swprintf(command, MAX_PATH + 64, L"\"%ls\" --put %d %u", exe, set,
             static_cast<unsigned>(total));
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(exe, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        fprintf(stderr, "cannot start the child process\n");
        return;
    }
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

// Fetches every format's block without copying it: the clipboard's own cost of a read.
double FetchOnly() {
    const double start = Now();
    if (!OpenWait())
        return 0;
    volatile BYTE sink = 0;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) {
        if (f == CF_BITMAP)
            continue;
        if (HANDLE h = GetClipboardData(f))
            if (const auto* p = static_cast<const BYTE*>(GlobalLock(h))) {
                sink = sink + p[0];
                GlobalUnlock(h);
            }
    }
    CloseClipboard();
    return Now() - start;
}

void Run(int set, size_t total, bool foreign) {
    const std::vector<Part> parts = MakeParts(set, total);
    const size_t bytes = TotalBytes(parts);
    auto refill = [&] {
        if (foreign)
            PutFromChild(set, total);
        else
            Put(parts);
    };

    std::vector<char> source(bytes, 1), target(bytes, 0);
    const double floor = BestOf(kRounds, [&] {
        const double start = Now();
        memcpy(target.data(), source.data(), bytes);
        return Now() - start;
    });
    const double fetch = BestOf(kRounds, [&] {
        refill();
        return FetchOnly();
    });
    const double put = BestOf(kRounds, [&] {
        const double start = Now();
        Put(parts);
        return Now() - start;
    });
    const double wait = BestOf(kRounds, [] {
        const double start = Now();
        Sleep(5);
        return Now() - start;
    });

    ClipboardSnapshot snapshot;
    size_t saved = 0, formats = 0;
    double capture = 1e300, restore = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        refill();
        double start = Now();
        snapshot.Capture();
        capture = std::min(capture, Now() - start);
        saved = 0;
        for (const auto& e : snapshot.Entries())
            saved += e->size;
        formats = snapshot.Entries().size();
        start = Now();
        snapshot.RestoreAll(true);
        restore = std::min(restore, Now() - start);
    }
    const double work = capture - wait + restore;
    printf("%-10s %2.0f MB from %-12s | memcpy %7.3f  fetch %7.3f  put %7.3f | capture %7.3f "
           "(%7.3f without the wait)  restore %7.3f | saved %u formats %4.1f MB | "
           "work/memcpy %5.1f  work/(fetch+put) %4.2f\n",
           set == 0 ? "registered" : "mixed", total / 1048576.0,
           foreign ? "a child" : "this process", floor, fetch, put, capture, capture - wait,
           restore, static_cast<unsigned>(formats), saved / 1048576.0, work / floor,
           work / (fetch + put));
    fflush(stdout);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && wcscmp(argv[1], L"--put") == 0) {
        Put(MakeParts(_wtoi(argv[2]), static_cast<size_t>(_wtoi(argv[3]))));
        return 0;
    }
    printf("Clipboard snapshot, best of %d runs, times in ms. memcpy: the data copied once; "
           "fetch: GetClipboardData of every format, no copy; put: the blocks set by hand; "
           "work: capture without its 5 ms wait + restore\n",
           kRounds);
    for (size_t total : {static_cast<size_t>(1) << 20, static_cast<size_t>(50) << 20})
        for (int set : {0, 1})
            for (bool foreign : {false, true})
                Run(set, total, foreign);
    return 0;
}

// Speed of value-macro expansion: texts of 10 KB, 100 KB and 1 MB holding 10, 100 and 1,000
// %Dictionary()% and %Env()% macros, expanded in a plain string against a floor measured in
// the same run: one pass that copies the text character by character. For contrast the plain
// figures also show a scan that starts again at the beginning after every replacement. The
// rich-edit variant runs on a control without word wrap (a 1 x 1 pixel control that wraps
// spends its time laying out lines) for the two smaller sizes. Prints the figures; it judges
// nothing.
#include "bench/bench_clock.h"
#include "engine/value_macros.h"
#include "shell/seldlg.h"
#include "store/item_record.h"

#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

constexpr int kRounds = 3; // each figure is the best of this many runs

// About size characters of words and line breaks with a stray percent sign now and then, with
// count macros spread evenly: one dictionary macro to three environment macros, short enough
// that 1,000 of them fit in 10 KB (the gaps are at least one character).
CString MakeText(int size, int count) {
    static const wchar_t filler[] = L"lorem ipsum dolor 50% sit\r\n";
    const wchar_t* const macros[] = {L"%Dictionary(k)%", L"%Env(B)%", L"%Env(B)%", L"%Env(B)%"};
    int macroChars = 0;
    for (int i = 0; i < count; ++i)
        macroChars += static_cast<int>(wcslen(macros[i % 4]));
    const int gap = std::max((size - macroChars) / (count + 1), 1);
    std::wstring text;
    text.reserve(static_cast<size_t>(size) + 64);
    size_t next = 0;
    auto fill = [&](int chars) {
        for (int i = 0; i < chars; ++i) {
            text += filler[next];
            next = (next + 1) % (std::size(filler) - 1);
        }
    };
    for (int i = 0; i < count; ++i) {
        fill(gap);
        text += macros[i % 4];
    }
    fill(std::max(size - static_cast<int>(text.size()), gap));
    return CString(std::move(text));
}

// The floor: read every character once and append it to a new string.
double CopyFloor(const CString& text) {
    return BestOf(kRounds, [&] {
        const double start = Now();
        std::wstring copy;
        copy.reserve(static_cast<size_t>(text.GetLength()));
        for (wchar_t ch : text.str())
            copy += ch;
        const double elapsed = Now() - start;
        if (copy.size() != text.str().size())
            std::printf("copy failed\n");
        return elapsed;
    });
}

// The loop rule read literally: find the first macro from the beginning after every
// replacement, and rebuild the string around the value.
void ExpandFromTheStart(std::wstring& text, const std::wstring& prefix, const std::wstring& value) {
    for (;;) {
        const size_t start = text.find(prefix);
        if (start == std::wstring::npos)
            return;
        size_t close = text.find(L")%", start + prefix.size());
        while (close != std::wstring::npos && text[close - 1] == L'\\')
            close = text.find(L")%", close + 1);
        if (close == std::wstring::npos)
            return;
        text = text.substr(0, start) + value + text.substr(close + 2);
    }
}

} // namespace

int wmain() {
    CSelDlg dlg;
    g_pSelDlg = &dlg;
    CWnd frame;
    frame.CreateEx(0, nullptr, L"macro bench", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                   nullptr);
    const RECT pixel = {0, 0, 1, 1};
    dlg.m_richEdit.Create(WS_CHILD | WS_DISABLED, pixel, &frame, 32828);
    dlg.m_richEdit.GetRichEditCtrl().LimitText(64 * 1024 * 1024);
    dlg.m_richEdit.GetRichEditCtrl().SendMessage(EM_SETTARGETDEVICE, 0, 1);
    dlg.m_dictionary[L"k"] = {L"dictionary value", static_cast<int>(ItemType::TextString), false};
    _wputenv(L"B=environment value");

    std::printf("value macros: best of %d runs, milliseconds\n", kRounds);
    std::printf("%9s %7s %10s %10s %8s %12s %10s %8s\n", "size", "macros", "floor", "plain",
                "x floor", "from start", "rich edit", "rich set");
    for (int size : {10 * 1024, 100 * 1024, 1024 * 1024}) {
        for (int count : {10, 100, 1000}) {
            const CString text = MakeText(size, count);
            const double floor = CopyFloor(text);

            CString expected;
            const double plain = BestOf(kRounds, [&] {
                CString work = text;
                const double start = Now();
                dlg.ExpandValueMacrosText(work, true);
                const double elapsed = Now() - start;
                expected = work;
                return elapsed;
            });

            const double fromStart = BestOf(1, [&] {
                std::wstring work = text.str();
                const double start = Now();
                ExpandFromTheStart(work, kDictionaryPrefix, L"dictionary value");
                ExpandFromTheStart(work, kEnvPrefix, L"environment value");
                if (work.find(L"%Dictionary(") != std::wstring::npos)
                    std::printf("not expanded\n");
                const double elapsed = Now() - start;
                if (CString(work) != expected)
                    std::printf("results differ\n");
                return elapsed;
            });

            // The rich edit holds the same text as plain text; loading it is shown apart.
            double load = 0;
            const double rich = BestOf(size > 100 * 1024 ? 0 : kRounds, [&] {
                double start = Now();
                dlg.m_richEdit.SetWindowText(text);
                load = Now() - start;
                start = Now();
                dlg.ExpandValueMacrosRtf(true);
                const double elapsed = Now() - start;
                // The control keeps a line break as one paragraph mark.
                CString plainResult = expected;
                plainResult.Replace(L"\r\n", L"\r");
                plainResult.Replace(L'\n', L'\r');
                CString richResult = dlg.m_richEdit.GetPlainText();
                richResult.Replace(L"\r\n", L"\r");
                if (richResult != plainResult)
                    std::printf("rich result differs\n");
                return elapsed;
            });

            std::printf("%9d %7d %10.3f %10.3f %8.1f %12.3f", text.GetLength(), count, floor, plain,
                        plain / floor, fromStart);
            if (size > 100 * 1024)
                std::printf(" %10s %8s\n", "-", "-");
            else
                std::printf(" %10.3f %8.3f\n", rich, load);
            std::fflush(stdout);
        }
    }
    frame.DestroyWindow();
    g_pSelDlg = nullptr;
    return 0;
}

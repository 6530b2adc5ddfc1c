/*
 * Computes the text that date, random-number and random-line macros turn into. FormatExTime
 * rewrites its parameter to runtime conversions, strips a day offset, adds it to the current time
 * in seconds and formats the rest under a temporary locale. The random functions come in pairs
 * that share their arithmetic and differ in where the draw comes from, so a given draw makes the
 * result repeatable. The locale and the invalid-parameter handler are process state, changed for
 * one formatting call and put back by destructors.
 */
#include "engine/macro_evaluators.h"

#include "settings/startup_settings.h"

#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr size_t kExTimeBufferSize = 128;
constexpr int64_t kSecondsPerDay = 86400;
// Far beyond any date the local-time conversion accepts; keeps the sum of offsets in range.
constexpr int64_t kDayOffsetLimit = int64_t(1) << 40;
constexpr int kRandMax = 32767;

void __cdecl IgnoreInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned,
                                    uintptr_t) {}

// While it lives, a rejected argument of a C-runtime call makes the call fail instead of
// ending the program.
class QuietInvalidParameters {
public:
    QuietInvalidParameters() : m_previous(_set_invalid_parameter_handler(IgnoreInvalidParameter)) {}
    ~QuietInvalidParameters() { _set_invalid_parameter_handler(m_previous); }
    QuietInvalidParameters(const QuietInvalidParameters&) = delete;
    QuietInvalidParameters& operator=(const QuietInvalidParameters&) = delete;

private:
    _invalid_parameter_handler m_previous;
};

// Switches every locale category to a name for its lifetime; an unknown name leaves the
// locale as it was.
class LocaleSwitch {
public:
    explicit LocaleSwitch(const wchar_t* name) {
        // The returned string belongs to the runtime and a later _wsetlocale call may overwrite
        // it, so it is copied before the switch.
        const wchar_t* current = _wsetlocale(LC_ALL, nullptr);
        m_saved = current != nullptr;
        if (m_saved)
            m_previous = current;
        _wsetlocale(LC_ALL, name);
    }
    ~LocaleSwitch() {
        if (m_saved)
            _wsetlocale(LC_ALL, m_previous.c_str());
    }
    LocaleSwitch(const LocaleSwitch&) = delete;
    LocaleSwitch& operator=(const LocaleSwitch&) = delete;

private:
    std::wstring m_previous;
    bool m_saved = false;
};

bool IsCSpace(wchar_t ch) {
    return ch == L' ' || (ch >= L'\t' && ch <= L'\r');
}

// Rewrites the "#" notation into the runtime's "%" conversions.
void RewriteExTimeEscapes(CString& parameter) {
    // The order matters: \# is parked as !*! so that the # step does not turn it into %, and ###
    // must go before the single #. So ###d becomes %!*!d and then %#d.
    parameter.Replace(L"\\#", L"!*!");
    parameter.Replace(L"\\)", L")");
    parameter.Replace(L"###", L"%!*!");
    parameter.Replace(L"#", L"%");
    parameter.Replace(L"!*!", L"#");
}

// Removes a leading "+...;" day offset and returns the days it names: each "D" or "d" ends a
// number.
int64_t TakeDayOffset(CString& parameter) {
    const std::wstring& text = parameter.str();
    if (text.empty() || text[0] != L'+')
        return 0;
    size_t semicolon = text.find(L';', 1);
    size_t stop = semicolon == std::wstring::npos ? text.size() : semicolon;
    int64_t days = 0;
    size_t numberStart = 1;
    for (size_t i = 1; i < stop; ++i) {
        if (text[i] != L'D' && text[i] != L'd')
            continue;
        // The numbers add up: +1D2d; gives 3 days, and a D without digits adds 0. Clamping after
        // each addition keeps the later product with 86400 within 64 bits.
        days += ReadCInteger(text.substr(numberStart, i - numberStart).c_str());
        if (days > kDayOffsetLimit)
            days = kDayOffsetLimit;
        if (days < -kDayOffsetLimit)
            days = -kDayOffsetLimit;
        numberStart = i + 1;
    }
    // Without a semicolon the whole parameter goes, which leaves FormatExTime an empty format and
    // so the invalid text.
    parameter.Delete(0, semicolon == std::wstring::npos ? parameter.GetLength()
                                                        : static_cast<int>(semicolon) + 1);
    return days;
}

// Empty when the time has no local form or the format gives nothing that fits the buffer.
CString FormatLocalTime(int64_t time, const CString& format, const CString& locale) {
    // Declared first and so destroyed last: the handler also covers the locale switch and its
    // undoing.
    QuietInvalidParameters quiet;
    __time64_t t = time;
    struct tm local = {};
    if (_localtime64_s(&local, &t) != 0)
        return CString();
    LocaleSwitch localeSwitch(locale.GetString());
    wchar_t buffer[kExTimeBufferSize] = {};
    size_t length = wcsftime(buffer, kExTimeBufferSize, format.GetString(), &local);
    // A result that does not fit comes back as the buffer size without a terminator.
    if (length == 0 || length >= kExTimeBufferSize)
        return CString();
    return CString(buffer, static_cast<int>(length));
}

// The first comma splits the argument. Refusing x > y keeps count at 1 or more, which
// RandomNumberFor needs for its division; the 64-bit sum lets the full int range be counted and
// refused.
bool ReadRandomBounds(const CString& argument, int& x, int64_t& count) {
    int comma = argument.Find(L',');
    if (comma < 0)
        return false;
    CString left = argument.Left(comma);
    CString right = argument.Mid(comma + 1);
    x = ReadCInteger(left.Trim().GetString());
    int y = ReadCInteger(right.Trim().GetString());
    if (x > y)
        return false;
    count = int64_t(y) - x + 1;
    return count <= INT_MAX;
}

int ClampDraw(int draw) {
    return draw < 0 ? 0 : draw > kRandMax ? kRandMax : draw;
}

CString RandomNumberFor(int x, int64_t count, int draw) {
    int n = static_cast<int>(count);
    // The divisor is greater than kRandMax / n, so the quotient stays below n and the result never
    // passes y. For 1,10 it is 3277: draw 32767 gives 9.99, cut to 9, hence 10; draw 0 gives 1.
    int64_t result =
        x + static_cast<int64_t>(ClampDraw(draw) / static_cast<double>(kRandMax / n + 1));
    CString text;
    text.Format(L"%i", static_cast<int>(result));
    return text;
}

CString LineFor(const std::vector<CString>& lines, int draw) {
    auto count = static_cast<int>(lines.size());
    // Scales the draw to a position counted from 1: with 3 lines, draw 16384 gives 2.5, cut to 2.
    // lines must not be empty, which both callers check.
    int index = static_cast<int>(ClampDraw(draw) * (1.0 / 32768.0) * count + 1.0);
    if (index > count)
        index = count;
    return lines[static_cast<size_t>(index - 1)];
}

} // namespace

int ReadCInteger(const wchar_t* text) {
    if (!text)
        return 0;
    while (IsCSpace(*text))
        ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-') {
        negative = *text == L'-';
        ++text;
    }
    int64_t value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        // A value beyond the int limits stops growing while its digits are still skipped, so no
        // length overflows 64 bits; 9999999999 ends as INT_MAX.
        if (value <= int64_t(INT_MAX) + 1)
            value = value * 10 + (*text - L'0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

void FormatExTime(CString& parameter, const CString& locale) {
    int64_t time = CurrentUnixTime();
    RewriteExTimeEscapes(parameter);
    // With +7D;#d.#m. the rewrite has given +7D;%d.%m., so this adds 604800 seconds and leaves
    // %d.%m. as the format.
    time += TakeDayOffset(parameter) * kSecondsPerDay;
    CString result = parameter.IsEmpty() ? CString() : FormatLocalTime(time, parameter, locale);
    parameter = result.IsEmpty() ? CString(kInvalidExTime) : result;
}

CString EvaluateRandomNumber(const CString& argument) {
    int x = 0;
    int64_t count = 0;
    if (!ReadRandomBounds(argument, x, count))
        return kInvalidRandomNumber;
    return RandomNumberFor(x, count, rand());
}

CString EvaluateRandomNumber(const CString& argument, int draw) {
    int x = 0;
    int64_t count = 0;
    if (!ReadRandomBounds(argument, x, count))
        return kInvalidRandomNumber;
    return RandomNumberFor(x, count, draw);
}

std::vector<CString> SplitListLines(const CString& text) {
    std::vector<CString> lines;
    const std::wstring& s = text.str();
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos)
            end = s.size();
        // A CR LF pair leaves an empty piece between its characters; this test drops it along with
        // blank lines.
        if (end > start)
            lines.emplace_back(s.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

CString PickRandomLine(const CString& argument) {
    std::vector<CString> lines = SplitListLines(argument);
    if (lines.empty())
        return CString();
    return LineFor(lines, rand());
}

CString PickRandomLine(const CString& argument, int draw) {
    std::vector<CString> lines = SplitListLines(argument);
    if (lines.empty())
        return CString();
    return LineFor(lines, draw);
}

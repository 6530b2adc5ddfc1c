#include "bench/bench_clock.h"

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
    // An even count gives the upper middle, index 2 of 4; samples must not be empty.
    return samples[samples.size() / 2];
}

double Percentile(std::vector<double> samples, int percent) {
    std::sort(samples.begin(), samples.end());
    return samples[(samples.size() - 1) * static_cast<size_t>(percent) / 100];
}

// The benchmarks' clock and sample statistics.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

// Milliseconds from the performance counter.
double Now();
double Best(const std::vector<double>& samples);
double Median(std::vector<double> samples);
// The sample below which percent of the samples lie.
double Percentile(std::vector<double> samples, int percent);
// The best of rounds runs of body, which returns its time.
template <typename Body> double BestOf(int rounds, Body body) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round)
        best = std::min(best, body());
    return best;
}

/*
 * Publishes a named shared-memory block through this process's environment, then turns the raw
 * counter values that started programs leave in it into milliseconds, grouped by step name. One
 * round is Reset, a run of the program, then Collect; Print summarises the rounds gathered since
 * Clear. If the block could not be created or mapped, Reset and Collect do nothing.
 */
#include "bench/step_mark_reader.h"

#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>

StepMarks::StepMarks(const wchar_t* prefix) {
    m_name.Format(L"Local\\%s_marks_%lu", prefix, GetCurrentProcessId());
    m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                   sizeof(StepMarkBlock), m_name);
    if (m_mapping)
        m_block = static_cast<StepMarkBlock*>(
            MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, sizeof(StepMarkBlock)));
    if (m_block)
        SetEnvironmentVariableW(kStepMarksVariable, m_name);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    m_msPerCount = 1000.0 / static_cast<double>(frequency.QuadPart);
}

StepMarks::~StepMarks() {
    SetEnvironmentVariableW(kStepMarksVariable, nullptr);
    if (m_block)
        UnmapViewOfFile(m_block);
    if (m_mapping)
        CloseHandle(m_mapping);
}

void StepMarks::Reset() {
    if (m_block)
        InterlockedExchange(&m_block->next, 0);
}

void StepMarks::Collect(double start, double end, const char* endName) {
    if (!m_block)
        return;
    // The block's counter is cut to kStepMarkSlots, so at most that many marks are read.
    const LONG count = std::min<LONG>(static_cast<LONG>(m_block->next), kStepMarkSlots);
    double previous = start;
    for (LONG i = 0; i < count; ++i) {
        const double at = static_cast<double>(m_block->marks[i].counter) * m_msPerCount;
        // With start 100, marks at 130 and 150 and end 160, the times are 30, 50 and 60 and the
        // costs 30, 20 and 10.
        Add(m_block->marks[i].name, at - start, at - previous);
        previous = at;
    }
    Add(endName, end - start, end - previous);
}

void StepMarks::Print(const char* heading) const {
    printf("%s\n", heading);
    for (const std::string& name : m_order) {
        const Step& step = m_steps.at(name);
        printf("  %-22s at %6.1f ms   step %6.1f ms  (median; quartiles %.1f-%.1f, %zu)\n",
               name.c_str(), Median(step.at), Median(step.cost), Percentile(step.cost, 25),
               Percentile(step.cost, 75), step.cost.size());
    }
}

void StepMarks::Clear() {
    m_steps.clear();
    m_order.clear();
}

void StepMarks::Add(const std::string& name, double at, double cost) {
    // The map sorts by name, so m_order keeps the order in which the names first appeared, which
    // Print follows.
    if (!m_steps.count(name))
        m_order.push_back(name);
    m_steps[name].at.push_back(at);
    m_steps[name].cost.push_back(cost);
}

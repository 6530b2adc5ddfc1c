// The program's step marks (framework/step_marks.h) as a benchmark reads them: a block of
// shared memory whose name the program finds in its environment (this process's, inherited by
// the programs it starts), and the steps' times collected over rounds.
#pragma once

#include "framework/cstring.h"
#include "framework/step_marks.h"

#include <map>
#include <string>
#include <vector>

class StepMarks {
public:
    // prefix names the block, with this process's id.
    explicit StepMarks(const wchar_t* prefix);
    ~StepMarks();
    StepMarks(const StepMarks&) = delete;
    StepMarks& operator=(const StepMarks&) = delete;

    void Reset();
    // The marks since Reset, each as the time since start (a Now() value) and the cost since
    // the mark before; end, a time the benchmark saw, closes the round.
    void Collect(double start, double end, const char* endName);
    void Print(const char* heading) const;
    void Clear();

private:
    struct Step {
        std::vector<double> at, cost;
    };
    void Add(const std::string& name, double at, double cost);

    CString m_name;
    HANDLE m_mapping = nullptr;
    StepMarkBlock* m_block = nullptr;
    double m_msPerCount = 0;
    std::map<std::string, Step> m_steps;
    std::vector<std::string> m_order;
};

// Timestamps of named steps, for measuring the program from outside. Off unless the
// environment variable VERBANTINE_STEP_MARKS names a shared memory block that a measuring
// program made (a StepMarkBlock); then each MarkStep writes the step's name and the
// performance counter into the next slot. Off, a mark costs one test of a flag.
#pragma once

#include <windows.h>

constexpr int kStepMarkSlots = 256;
constexpr int kStepMarkNameLength = 32;

struct StepMark {
    char name[kStepMarkNameLength];
    LONGLONG counter;
};

// The block's layout, shared by the program and whoever reads it.
struct StepMarkBlock {
    volatile LONG next;
    StepMark marks[kStepMarkSlots];
};

constexpr wchar_t kStepMarksVariable[] = L"VERBANTINE_STEP_MARKS";

// Records a step; a full block drops further marks until the reader sets next back to 0.
void MarkStep(const char* name);

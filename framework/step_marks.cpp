/*
 * Opens the shared block on the first mark, remembers the outcome for the rest of the run, and
 * lets threads claim slots without a lock.
 */
#include "framework/step_marks.h"

#include <cstring>

namespace {

StepMarkBlock* OpenBlock() {
    wchar_t name[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(kStepMarksVariable, name, MAX_PATH))
        return nullptr;
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    if (!mapping)
        return nullptr;
    // Kept for the life of the program.
    return static_cast<StepMarkBlock*>(
        MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(StepMarkBlock)));
}

StepMarkBlock* Block() {
    static StepMarkBlock* const block = OpenBlock();
    return block;
}

} // namespace

void MarkStep(const char* name) {
    StepMarkBlock* block = Block();
    if (!block)
        return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // The increment returns the new count, so the first mark gets 1 - 1 = slot 0 and concurrent
    // callers get different slots.
    const LONG slot = InterlockedIncrement(&block->next) - 1;
    if (slot < 0 || slot >= kStepMarkSlots)
        return;
    StepMark& mark = block->marks[slot];
    strncpy(mark.name, name, kStepMarkNameLength - 1);
    mark.name[kStepMarkNameLength - 1] = '\0';
    mark.counter = now.QuadPart;
}

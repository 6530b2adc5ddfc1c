// What the benchmarks share: the clock, sample statistics, the benchmark database of strings in
// folders of 100, and the floor of loading it: one plain scan of its rows and inserting as many
// items into a bare tree view.
#pragma once

#include "bench/bench_clock.h"
#include "framework/cstring.h"

#include <vector>

class CppSQLite3DB;

constexpr int kBenchFolderSize = 100;

CString FolderName(int folder);
CString StringName(int folder, int index);
// count strings in top-level folders of 100; ids: the folders first, then the strings.
void MakeDatabase(const CString& path, int count);
// One plain scan of all rows, reading the columns that the whole load (names) or the filtered
// load (names and texts) reads; the time it took.
double ScanRows(CppSQLite3DB& db, bool withData);
// Inserts the database's shape into a bare tree view with its drawing off, text only: the
// folders first, then each folder's strings, or depth-first; the time it took.
// With deleteTime, the time of emptying the tree view again (a whole-tree deletion) goes there.
double InsertBare(HWND tree, int count, bool foldersFirst, double* deleteTime = nullptr);

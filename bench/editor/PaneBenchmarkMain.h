// What the benchmarks of text views offscreen share: the program's main
// (Qt on its offscreen platform, the build tree's screenplay font, the
// engine on the Qt platform, preferences of its own) and a timer for one
// piece of work.
#pragma once

#include <chrono>

// How long the work took, in microseconds.
template <class F>
double TimedMicroseconds(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Runs the program's benchmarks inside one QApplication: main's result.
int RunPaneBenchmarks(int argc, char** argv);

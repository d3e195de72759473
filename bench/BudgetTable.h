#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RecordingReporter.h"

// A benchmark program's run and the summary it prints after the console output: for each
// benchmark listed, its time per iteration in microseconds, its share of the 16.7 ms frame budget,
// its ratio to a baseline measured in the same run, and its target. A benchmark that did not run
// (filtered out, or skipped with an error) has no line; a baseline that did not run shows "-".
class BudgetTable {
public:
    static constexpr double FRAME_US = 1e6 / 60;

    struct Line {
        std::string name;      // as RecordingReporter keeps it: "BM_Detector/rule"
        std::string baseline;  // the benchmark it is a ratio to, or empty for none
        std::string target;    // what the figure should be, or what it stands for
    };

    explicit BudgetTable(std::vector<Line> lines) : _lines(std::move(lines)) {}

    // Runs the benchmarks the command line selects (Google Benchmark's options) and prints the table.
    void run(int argc, char** argv) const {
        benchmark::Initialize(&argc, argv);
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        print(reporter.times);
    }

private:
    void print(const std::map<std::string, double>& times) const {
        const std::string heading = "benchmark";
        int width = static_cast<int>(heading.size());
        for (const Line& line : _lines)
            width = std::max(width, static_cast<int>(line.name.size()));
        std::printf("\n%-*s %10s %10s %12s\n", width, heading.c_str(), "us", "budget", "baseline");
        for (const Line& line : _lines) {
            auto found = times.find(line.name);
            if (found == times.end())
                continue;
            const double us = found->second;
            std::printf("%-*s %10.3f %#9.3g%%", width, line.name.c_str(), us, 100 * us / FRAME_US);
            auto base = line.baseline.empty() ? times.end() : times.find(line.baseline);
            if (base != times.end() && base->second > 0)
                std::printf(" %#11.3gx", us / base->second);
            else
                std::printf(" %12s", "-");
            std::string note = line.target;
            if (!line.baseline.empty())
                note += (note.empty() ? "baseline " : "; baseline ") + line.baseline;
            std::printf(note.empty() ? "\n" : "  %s\n", note.c_str());
        }
    }

    std::vector<Line> _lines;
};

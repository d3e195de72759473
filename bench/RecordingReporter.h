#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// The console reporter that also keeps each benchmark's real time per iteration, in microseconds
// whatever unit it prints in, so that a program can print ratios to its baselines after the run.
// A benchmark is kept under its name and arguments ("BM_FullRedrawTree", "LockCopy/frame/opengl"),
// without suffixes such as "/repeats:5". With repetitions, the aggregate chosen (the mean unless
// said otherwise) stands for the benchmark.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    explicit RecordingReporter(std::string aggregate = "mean") : _aggregate(std::move(aggregate)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0;
            const bool chosen = run.run_type == Run::RT_Aggregate && run.aggregate_name == _aggregate;
            if (!run.error_occurred && (single || chosen))
                times[nameOf(run)] = microseconds(run);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;  // µs per iteration, by benchmark name

private:
    static std::string nameOf(const Run& run) {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }
    static double microseconds(const Run& run) {
        return run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
               benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    std::string _aggregate;
};

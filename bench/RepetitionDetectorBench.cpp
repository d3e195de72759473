// How well and how cheaply the repetition detector counts, with each way of counting.
//
// Accuracy: synthetic traces with a known count (RepetitionTraces), clean and noisy; for each way
// of counting, on how many traces the count is exact and within one of the truth (targets for the
// smoothed counting on noisy traces: within one on at least 97 %, exact on at least 85 %).
//
// Cost: one reading through the detector, and through the detector and the count's text field
// (the text set and laid out again on every reading, more often than the screen ever does), as a
// share of the 16.7 ms frame (target: under 1 %).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BudgetTable.h"
#include "RepetitionTraces.h"
#include "app/utils/RepetitionDetector.h"
#include "platform/display/TextField.h"

namespace {

constexpr int NOISY_TRACES = 2000;
constexpr int CLEAN_TRACES = 500;

using Counting = RepetitionDetector::Counting;

int count(const RepetitionTraces::Trace& trace, Counting counting) {
    RepetitionDetector detector(counting);
    int repetitions = 0;
    for (const auto& reading : trace.readings)
        repetitions += detector.addReading(reading.z, reading.timeMs) ? 1 : 0;
    return repetitions;
}

struct Accuracy {
    int traces = 0;
    int exact = 0;
    int withinOne = 0;
};

Accuracy measure(Counting counting, bool noisy, int traces) {
    Accuracy accuracy;
    for (int i = 0; i < traces; ++i) {
        const auto trace = RepetitionTraces::make(std::uint32_t(noisy ? 100000 + i : i), noisy);
        const int error = std::abs(count(trace, counting) - trace.repetitions);
        ++accuracy.traces;
        accuracy.exact += error == 0;
        accuracy.withinOne += error <= 1;
    }
    return accuracy;
}

// One long noisy trace fed to a detector round and round, each round later than the one before.
class LongTraceFeed {
public:
    explicit LongTraceFeed(Counting counting) : _detector(counting) {}

    // Feeds the next reading; true when it completes a repetition.
    bool feedNext() {
        const auto& readings = trace().readings;
        const auto& reading = readings[_next];
        const bool counted = _detector.addReading(reading.z, reading.timeMs + _offsetMs);
        if (++_next == readings.size()) {
            _next = 0;
            _offsetMs += readings.back().timeMs + 20;
        }
        return counted;
    }

private:
    static const RepetitionTraces::Trace& trace() {
        static const RepetitionTraces::Trace trace = RepetitionTraces::make(7, true);
        return trace;
    }

    RepetitionDetector _detector;
    std::size_t _next = 0;
    std::int64_t _offsetMs = 0;
};

void BM_Detector(benchmark::State& state, Counting counting) {
    LongTraceFeed feed(counting);
    int repetitions = 0;
    for (auto _ : state)
        repetitions += feed.feedNext() ? 1 : 0;
    benchmark::DoNotOptimize(repetitions);
}

void BM_DetectorAndField(benchmark::State& state, Counting counting) {
    LongTraceFeed feed(counting);
    auto field = std::make_shared<platform::TextField>();
    field->setWidth(560);
    field->setHeight(200);
    int repetitions = 0;
    for (auto _ : state) {
        repetitions += feed.feedNext() ? 1 : 0;
        field->setText(std::to_string(repetitions));
        benchmark::DoNotOptimize(field->textWidth());
    }
}

BENCHMARK_CAPTURE(BM_Detector, rule, Counting::RULE);
BENCHMARK_CAPTURE(BM_Detector, smoothed, Counting::SMOOTHED);
BENCHMARK_CAPTURE(BM_DetectorAndField, rule, Counting::RULE);
BENCHMARK_CAPTURE(BM_DetectorAndField, smoothed, Counting::SMOOTHED);

const char* name(Counting counting) {
    return counting == Counting::RULE ? "rule" : "smoothed";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string target = "one reading; target < 1% of budget";
    const BudgetTable table({
        {"BM_Detector/rule", "", target},
        {"BM_Detector/smoothed", "", target},
        {"BM_DetectorAndField/rule", "", target},
        {"BM_DetectorAndField/smoothed", "", target},
    });
    table.run(argc, argv);

    std::printf("\n%-10s %-7s %7s %16s %16s\n", "counting", "traces", "count", "exact", "within one");
    for (bool noisy : {false, true}) {
        for (Counting counting : {Counting::RULE, Counting::SMOOTHED}) {
            const Accuracy a = measure(counting, noisy, noisy ? NOISY_TRACES : CLEAN_TRACES);
            std::printf("%-10s %-7s %7d %8d %6.1f%% %8d %6.1f%%\n", name(counting), noisy ? "noisy" : "clean",
                        a.traces, a.exact, 100.0 * a.exact / a.traces, a.withinOne,
                        100.0 * a.withinOne / a.traces);
        }
    }
    std::printf("targets: smoothed on noisy traces exact >= 85 %%, within one >= 97 %%\n");
    return 0;
}

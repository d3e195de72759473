// How well, how soon and how cheaply the repetition detector counts, with each way of counting.
//
// Accuracy: synthetic traces with a known count (RepetitionTraces), 500 of each kind; for each way
// of counting, on how many the count is exact and within one of the truth, and the latency: from
// the clean signal's fall below 0 to the reading that counted it, p50 and p90 over the repetitions
// of the traces counted exactly. Targets for the smoothed counting, over every kind but the clean
// one: exact on at least 97 %, within one on at least 99.5 %; handling at the start alone exact on
// at least 90 %; latency p90 at most 110 ms at 30 Hz and above, 150 ms at 20 Hz.
//
// Cost: one reading through the detector, and through the detector and the count's text field
// (the text set and laid out again on every reading, more often than the screen ever does), as a
// share of the 16.7 ms frame (target: under 1 %).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BudgetTable.h"
#include "RepetitionTraces.h"
#include "app/utils/RepetitionDetector.h"
#include "platform/display/TextField.h"
#include "platform/sensors/AccelerometerReading.h"

namespace {

constexpr int TRACES_PER_KIND = 500;

using Counting = RepetitionDetector::Counting;
using Kind = RepetitionTraces::Kind;

platform::AccelerometerReading toReading(const RepetitionTraces::Reading& r) {
    return {r.x, r.y, r.z, r.timeMs};
}

// How one way of counting did on the traces of one kind.
struct Accuracy {
    int traces = 0;
    int exact = 0;
    int withinOne = 0;
    // From the clean signal's fall below 0 to the reading that counted it, on the traces counted
    // exactly (where each count is the repetition of the same rank).
    std::vector<double> latenciesMs;

    double percentile(double p) {
        if (latenciesMs.empty())
            return 0;
        const auto at = latenciesMs.begin() + std::ptrdiff_t(p * double(latenciesMs.size() - 1));
        std::nth_element(latenciesMs.begin(), at, latenciesMs.end());
        return *at;
    }
};

Accuracy measure(Counting counting, Kind kind, int traces) {
    Accuracy accuracy;
    std::vector<double> countedMs;
    for (int i = 0; i < traces; ++i) {
        const auto trace = RepetitionTraces::make(std::uint32_t(i), kind);
        RepetitionDetector detector(counting);
        countedMs.clear();
        for (const auto& reading : trace.readings)
            if (detector.addReading(toReading(reading)))
                countedMs.push_back(double(reading.timeMs));
        const int error = std::abs(int(countedMs.size()) - trace.repetitions);
        ++accuracy.traces;
        accuracy.exact += error == 0;
        accuracy.withinOne += error <= 1;
        if (error == 0)
            for (std::size_t k = 0; k < countedMs.size(); ++k)
                accuracy.latenciesMs.push_back(countedMs[k] - trace.fallsMs[k]);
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
        auto next = toReading(reading);
        next.timeMs += _offsetMs;
        const bool counted = _detector.addReading(next);
        if (++_next == readings.size()) {
            _next = 0;
            _offsetMs += readings.back().timeMs + 20;
        }
        return counted;
    }

private:
    static const RepetitionTraces::Trace& trace() {
        static const RepetitionTraces::Trace trace = RepetitionTraces::make(7, Kind::NOISY);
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

// Per kind and way of counting: exact, within one, latency; then the totals over every kind but
// the clean one, which the targets are set on.
void printAccuracy() {
    std::printf("\n%-10s %-9s %7s %15s %15s %9s %9s\n", "kind", "counting", "traces", "exact", "within one",
                "p50 ms", "p90 ms");
    for (Counting counting : {Counting::RULE, Counting::SMOOTHED}) {
        Accuracy total;
        for (Kind kind : RepetitionTraces::KINDS) {
            Accuracy a = measure(counting, kind, TRACES_PER_KIND);
            std::printf("%-10s %-9s %7d %7d %6.1f%% %7d %6.1f%% %9.0f %9.0f\n", RepetitionTraces::name(kind),
                        name(counting), a.traces, a.exact, 100.0 * a.exact / a.traces, a.withinOne,
                        100.0 * a.withinOne / a.traces, a.percentile(0.5), a.percentile(0.9));
            if (kind == Kind::CLEAN)
                continue;
            total.traces += a.traces;
            total.exact += a.exact;
            total.withinOne += a.withinOne;
        }
        std::printf("%-10s %-9s %7d %7d %6.1f%% %7d %6.1f%%\n\n", "all", name(counting), total.traces,
                    total.exact, 100.0 * total.exact / total.traces, total.withinOne,
                    100.0 * total.withinOne / total.traces);
    }
    std::printf(
        "targets for smoothed: all but clean exact >= 97 %%, within one >= 99.5 %%; handling exact >= 90 "
        "%%;\n"
        "latency p90 <= 110 ms at 30 Hz and above, <= 150 ms at 20 Hz\n");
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

    printAccuracy();
    return 0;
}

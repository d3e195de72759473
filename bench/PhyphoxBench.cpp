// A phone on the network through phyphox, the whole way: a fake phone on loopback makes readings at
// 100 Hz in real time (filling its buffers in 20 ms batches, as a phone does), the source polls it,
// the repetition detector counts (rule) and the count's field is drawn on the next 60 Hz frame.
//
// Latency: from the reading where a repetition's z falls below 0 being made on the phone to the
// frame that shows the new count, p50 and p90 over a 20 s series (target on loopback: p90 <= 150
// ms). Baseline, in the same run: the same readings handed to the same detector and frame loop at
// the moment they are made, with no network, which is what the frame loop itself costs.
//
// Cost: the CPU time of this process (the poller, its HTTP worker, the detector and the drawing;
// the fake phone runs in a child process) as a share of one core over the series (target under
// 1 %), beside the same share for the baseline.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/utils/RepetitionDetector.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/sensors/PhyphoxAccelerometer.h"
#include "platform/time/Scheduler.h"
#include "support/FakePhyphox.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t SAMPLE_MS = 10;
constexpr std::int64_t SERIES_MS = 20000;
constexpr double PERIOD_MS = 1237;  // not a multiple of the batch, poll or frame times
constexpr double FRAME_MS = 1000.0 / 60;

// z swings between -0.3 and +0.3 g once a period, with y near 1 g: one repetition a period.
std::vector<platform::AccelerometerReading> series() {
    std::vector<platform::AccelerometerReading> readings;
    for (std::int64_t t = 0; t <= SERIES_MS; t += SAMPLE_MS) {
        const double phase = 2 * M_PI * double(t) / PERIOD_MS;
        readings.push_back({0.01, 0.95, -0.3 * std::cos(phase), t});
    }
    return readings;
}

// The trace times where the rule counts: the first reading below 0 after one above 0.1 g.
std::vector<std::int64_t> fallTimes(const std::vector<platform::AccelerometerReading>& readings) {
    std::vector<std::int64_t> times;
    bool up = false;
    for (const auto& r : readings) {
        if (!up && r.z > 0.1) {
            up = true;
        } else if (up && r.z < 0) {
            up = false;
            times.push_back(r.timeMs);
        }
    }
    return times;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}

struct Outcome {
    std::vector<double> latenciesMs;
    double cpuShare = 0;
    int missed = 0;
};

// The count's field on a root, drawn on every frame that has something new.
class CountScreen {
public:
    CountScreen() : _root(640, 1136), _renderer(640, 1136) {
        _field = std::make_shared<platform::TextField>();
        _field->setWidth(560);
        _field->setHeight(280);
        _field->setText("0");
        _root.addChild(_field);
        _renderer.renderAll(_root);
    }
    void show(int count) { _field->setText(std::to_string(count)); }
    void draw() { _renderer.render(_root); }

private:
    platform::DisplayRoot _root;
    platform::Renderer _renderer;
    std::shared_ptr<platform::TextField> _field;
};

// Runs the frame loop on the real clock for the series: `feed` is called before each frame with
// the trace time reached, the count drawn, and for each new count the time from
// its fall on the phone (`origin` + the trace time) to the frame recorded.
Outcome frameLoop(Clock::time_point origin, const std::vector<std::int64_t>& falls, const int& count,
                  const std::function<void(double traceMs)>& feed) {
    platform::Scheduler& scheduler = platform::Scheduler::instance();
    CountScreen screen;
    Outcome outcome;
    int shown = 0;
    const double cpuStart = cpuSeconds();
    const auto wallStart = Clock::now();
    auto nextFrame = wallStart;
    while (Clock::now() - origin < std::chrono::milliseconds(SERIES_MS + 500)) {
        const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(nextFrame - Clock::now());
        scheduler.waitForWork(std::max<std::int64_t>(0, wait.count()));
        scheduler.runDue();
        if (Clock::now() < nextFrame)
            continue;
        nextFrame += std::chrono::microseconds(std::int64_t(FRAME_MS * 1000));
        feed(std::chrono::duration<double, std::milli>(Clock::now() - origin).count());
        if (count != shown) {
            screen.show(count);
            screen.draw();
            const auto drawn = Clock::now();
            for (int i = shown; i < count && std::size_t(i) < falls.size(); ++i)
                outcome.latenciesMs.push_back(
                    std::chrono::duration<double, std::milli>(drawn - origin).count() -
                    double(falls[std::size_t(i)]));
            shown = count;
        } else {
            screen.draw();
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    outcome.cpuShare = (cpuSeconds() - cpuStart) / wall;
    outcome.missed = int(falls.size()) - shown;
    return outcome;
}

// The fake phone in a child process, so that its work is not counted as the poller's. Returns
// the child's pid; `port` and `origin` (when its series started, on the shared monotonic clock).
pid_t startPhone(const std::vector<platform::AccelerometerReading>& readings, int& port,
                 Clock::time_point& origin) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        tornevik::test::FakePhyphox phone(readings);
        phone.play();
        const std::int64_t message[2] = {
            std::int64_t(std::stoi(phone.url().substr(phone.url().rfind(':') + 1))),
            Clock::now().time_since_epoch().count()};
        if (write(pipeFds[1], message, sizeof message) != sizeof message)
            _exit(1);
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(SERIES_MS + 3000));
        _exit(0);
    }
    close(pipeFds[1]);
    std::int64_t message[2] = {0, 0};
    const bool ok = read(pipeFds[0], message, sizeof message) == sizeof message;
    close(pipeFds[0]);
    port = ok ? int(message[0]) : 0;
    origin = Clock::time_point(Clock::duration(message[1]));
    return child;
}

Outcome overTheNetwork() {
    const auto readings = series();
    int port = 0;
    Clock::time_point origin;
    const pid_t phone = startPhone(readings, port, origin);
    if (phone <= 0 || port == 0)
        return {};
    platform::PhyphoxAccelerometer source("http://127.0.0.1:" + std::to_string(port));
    RepetitionDetector detector(RepetitionDetector::Counting::RULE);
    int count = 0;
    auto listener = source.subscribe([&](const platform::AccelerometerReading& r) {
        count += detector.addReading(r.z, r.timeMs) ? 1 : 0;
    });
    Outcome outcome = frameLoop(origin, fallTimes(readings), count, [](double) {});
    listener = {};
    kill(phone, SIGTERM);
    waitpid(phone, nullptr, 0);
    return outcome;
}

Outcome withoutTheNetwork() {
    const auto readings = series();
    RepetitionDetector detector(RepetitionDetector::Counting::RULE);
    int count = 0;
    std::size_t next = 0;
    const auto origin = Clock::now();
    return frameLoop(origin, fallTimes(readings), count, [&](double traceMs) {
        while (next < readings.size() && double(readings[next].timeMs) <= traceMs) {
            count += detector.addReading(readings[next].z, readings[next].timeMs) ? 1 : 0;
            ++next;
        }
    });
}

Outcome _network;
Outcome _local;

void BM_PhoneToScreen(benchmark::State& state) {
    for (auto _ : state)
        _network = overTheNetwork();
    state.counters["p50_ms"] = percentile(_network.latenciesMs, 0.5);
    state.counters["p90_ms"] = percentile(_network.latenciesMs, 0.9);
    state.counters["cpu_pct"] = _network.cpuShare * 100;
}

void BM_LocalToScreen(benchmark::State& state) {
    for (auto _ : state)
        _local = withoutTheNetwork();
    state.counters["p50_ms"] = percentile(_local.latenciesMs, 0.5);
    state.counters["p90_ms"] = percentile(_local.latenciesMs, 0.9);
    state.counters["cpu_pct"] = _local.cpuShare * 100;
}

BENCHMARK(BM_LocalToScreen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhoneToScreen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void printLine(const char* name, const Outcome& o) {
    std::printf("%-30s %4zu repetitions %3d missed   p50 %6.1f ms   p90 %6.1f ms   CPU %5.2f %% of a core\n",
                name, o.latenciesMs.size(), o.missed, percentile(o.latenciesMs, 0.5),
                percentile(o.latenciesMs, 0.9), o.cpuShare * 100);
}

}  // namespace

int main(int argc, char** argv) {
    platform::Scheduler::instance().useRealClock();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nfall below 0 at the phone -> count on screen (rule, 100 Hz readings, loopback)\n");
    printLine("baseline: readings in-process", _local);
    printLine("phyphox over HTTP", _network);
    std::printf("targets: p90 <= 150 ms; polling under 1 %% of a core\n");
    if (!_local.latenciesMs.empty() && !_network.latenciesMs.empty())
        std::printf("over the baseline: p90 +%.1f ms, polling %.2f %% of a core\n",
                    percentile(_network.latenciesMs, 0.9) - percentile(_local.latenciesMs, 0.9),
                    (_network.cpuShare - _local.cpuShare) * 100);
    return 0;
}

/*
 * Prints a start timeline to standard error. The first mark sets the zero point and later marks
 * print their distance from it, all under one lock and only while the flag is on.
 */
#include "platform/debug/StartTrace.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Timeline {
    std::mutex lock;
    bool started = false;
    Clock::time_point zero;
};

Timeline& timeline() {
    static Timeline instance;
    return instance;
}

}  // namespace

bool StartTrace::enabled() {
    // Read once, on the first call, so changing the variable later has no effect; set but empty
    // counts as off.
    static const bool on = [] {
        const char* value = std::getenv("TORNEVIK_TRACE_START");
        return value != nullptr && *value != '\0';
    }();
    return on;
}

void StartTrace::mark(const char* phase) {
    if (!enabled()) {
        return;
    }
    Timeline& line = timeline();
    std::lock_guard<std::mutex> hold(line.lock);
    // Taken with the lock held, so the printed times never run backwards from line to line.
    const Clock::time_point now = Clock::now();
    if (!line.started) {
        line.started = true;
        line.zero = now;
        std::fprintf(stderr, "start %8.2f ms  %s (%.1f ms CPU before)\n", 0.0, phase, cpuMs());
        return;
    }
    const double ms = std::chrono::duration<double, std::milli>(now - line.zero).count();
    std::fprintf(stderr, "start %8.2f ms  %s\n", ms, phase);
}

}  // namespace platform

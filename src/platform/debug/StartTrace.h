#pragma once

namespace platform {

// A timeline of the program's start, for finding where the time to the first frame goes. When
// TORNEVIK_TRACE_START is set, every mark writes one line to standard error: the milliseconds
// since the first mark (the program's entry) on the monotonic clock and the phase that just
// ended. The first mark also gives the CPU time spent before it, which
// is the dynamic loader's and the static initialisers' share. Without the variable a mark costs
// one test of a flag read once. Safe to call from any thread.
class StartTrace {
public:
    static void mark(const char* phase);
    static bool enabled();
};

}  // namespace platform

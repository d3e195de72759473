#include "platform/debug/DebugOutput.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

// One lock for both the sink and the writes, so that a line is never cut by another thread's
// line and a sink is never replaced while it runs.
std::mutex& outputMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugOutput::Sink& currentSink() {
    static DebugOutput::Sink sink;
    return sink;
}

}  // namespace

void DebugOutput::writeLine(const std::string& text) {
    std::string line = text;
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    std::lock_guard<std::mutex> lock(outputMutex());
    if (currentSink()) {
        currentSink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

DebugOutput::Sink DebugOutput::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(outputMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace platform

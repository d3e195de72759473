#pragma once

#include <functional>
#include <string>

namespace platform {

// The platform's debug output: plain text lines, written to standard error by default.
// Tests replace the destination with a sink (see DebugCapture). Safe to call from any thread;
// lines are delivered one at a time, never interleaved.
class DebugOutput {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Writes one line; a trailing newline in `text` is not doubled.
    static void writeLine(const std::string& text);
    // Replaces the destination and returns the previous one; an empty sink restores stderr.
    static Sink setSink(Sink sink);
};

}  // namespace platform

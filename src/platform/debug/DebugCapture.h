#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/debug/DebugOutput.h"

namespace platform {

// Collects the debug output's lines while it lives (instead of printing them), then puts the
// previous destination back. Meant for tests: `DebugCapture capture; ...; capture.lines()`.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some captured line contains `part`.
    bool contains(const std::string& part) const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    DebugOutput::Sink _previous;
};

}  // namespace platform

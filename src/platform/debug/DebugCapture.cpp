/*
 * Appends each debug line to a list under a lock while the object lives, by swapping its own sink
 * into the debug output.
 */
#include "platform/debug/DebugCapture.h"

namespace platform {

DebugCapture::DebugCapture() {
    _previous = DebugOutput::setSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back(line);
    });
}

DebugCapture::~DebugCapture() {
    // Nested captures must end in reverse order of creation, since each puts back the sink it
    // found.
    DebugOutput::setSink(std::move(_previous));
}

std::vector<std::string> DebugCapture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

bool DebugCapture::contains(const std::string& part) const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const std::string& line : _lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace platform

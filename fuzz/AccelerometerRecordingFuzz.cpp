// Recorded readings: parsed; an accepted recording's times never go backwards, a rejected one keeps
// no readings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sensors/AccelerometerRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::AccelerometerRecording recording;
    if (!recording.parse(std::string(reinterpret_cast<const char*>(data), size))) {
        if (!recording.empty()) {
            std::abort();
        }
        return 0;
    }
    const auto& readings = recording.readings();
    for (std::size_t i = 1; i < readings.size(); ++i) {
        if (readings[i].timeMs < readings[i - 1].timeMs) {
            std::abort();
        }
    }
    return 0;
}

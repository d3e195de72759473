#pragma once

#include <cstdint>

namespace platform {

// One accelerometer reading, in units of standard gravity (g = 9.80665 m/s²), gravity included.
// Axes as on a phone held upright in portrait in front of you: +x to the right, +y to the top of
// the screen, +z out of the screen towards the viewer. A phone lying face up on a table reads
// (0, 0, +1). `timeMs` is the scheduler's clock (Scheduler::now()) when the reading was taken.
struct AccelerometerReading {
    double x = 0;
    double y = 0;
    double z = 0;
    std::int64_t timeMs = 0;
};

}  // namespace platform

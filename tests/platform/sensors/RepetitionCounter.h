#pragma once

#include "platform/sensors/AccelerometerReading.h"

namespace platform {

// The tilt rule the app applies to readings: a rise of z above 0.1 g, then a fall below 0, is one
// repetition. Used here to check that the sources produce readings the app can count.
struct RepetitionCounter {
    int count = 0;
    bool up = false;
    void operator()(const AccelerometerReading& reading) {
        if (!up && reading.z > 0.1) {
            up = true;
        } else if (up && reading.z < 0) {
            up = false;
            ++count;
        }
    }
};

}  // namespace platform

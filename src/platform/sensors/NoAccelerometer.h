#pragma once

#include "platform/sensors/Accelerometer.h"

namespace platform {

// A device without an accelerometer: not supported, never delivers a reading.
class NoAccelerometer : public Accelerometer {
public:
    bool isSupported() const override { return false; }
    std::string label() const override { return "SIN ACELERÓMETRO"; }
};

}  // namespace platform

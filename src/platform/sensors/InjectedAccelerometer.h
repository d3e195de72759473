#pragma once

#include "platform/sensors/Accelerometer.h"

namespace platform {

// A source for tests and scripted runs: each push() delivers one reading at once, stamped with
// the scheduler's current time. Whether it reports itself supported can be set.
class InjectedAccelerometer : public Accelerometer {
public:
    bool isSupported() const override { return _supported; }
    void setSupported(bool supported) { _supported = supported; }

    void push(double x, double y, double z);
    // A reading with the phone upright: only z is given, y makes up the rest of 1 g.
    void pushZ(double z);

private:
    bool _supported = true;
};

}  // namespace platform

#pragma once

#include <memory>

#include "platform/sensors/PolledAccelerometer.h"
#include "platform/time/Scheduler.h"

namespace platform {

// The device's own accelerometer through SDL's sensor API. SDL reports m/s² with gravity
// included, on the axes of a phone held upright in portrait (+x right, +y up, +z out of the
// screen), which are the axes of AccelerometerReading; values are divided by standard gravity
// (9.80665 m/s²). The sensor is polled at the update interval.
class SdlAccelerometer : public PolledAccelerometer {
public:
    static constexpr double STANDARD_GRAVITY = 9.80665;

    // The first accelerometer SDL knows of, or nullptr when the device has none.
    static std::shared_ptr<SdlAccelerometer> open();
    ~SdlAccelerometer() override;

    std::string label() const override { return "ACELERÓMETRO DEL EQUIPO"; }
    bool isHardware() const override { return true; }

    // Converts SDL's three values (m/s²) into a reading.
    static AccelerometerReading fromSi(const float values[3], std::int64_t timeMs);

protected:
private:
    explicit SdlAccelerometer(void* sensor) : _sensor(sensor) {}
    void poll() override;

    void* _sensor;  // SDL_Sensor*
};

}  // namespace platform

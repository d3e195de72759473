#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sensors/GamepadSensorApi.h"
#include "platform/sensors/PolledAccelerometer.h"
#include "platform/time/Scheduler.h"

namespace platform {

// The accelerometer of a game controller with motion sensors (DualShock 4, DualSense, Switch Pro,
// Joy-Con and the others the library supports): the first controller, in device order, that has
// one. Controllers may come and go: while none is open, or the open one is pulled out, every
// rescan() looks again (the poll does so every RESCAN_MS while the source runs).
//
// Axes: the controller is meant to be strapped to the device face up, the end with its grips
// towards the user, the way a phone lies on it with its top away from the user. So the
// controller's right stays +x, the far end (away from the player, the controller's -z) becomes the
// phone's top (+y), and out of its face (+y) becomes out of the phone's screen (+z): reading =
// (x, -z, y) / standard gravity. A controller lying face up on a table reads (0, 0, +1), as a
// phone does. Values are polled at the update interval; one not finite or beyond ±MAX_G is dropped.
class GamepadAccelerometer : public PolledAccelerometer {
public:
    static constexpr double STANDARD_GRAVITY = 9.80665;
    static constexpr double MAX_G = 16;
    static constexpr std::int64_t RESCAN_MS = 500;

    explicit GamepadAccelerometer(std::shared_ptr<GamepadSensorApi> api);
    ~GamepadAccelerometer() override;

    bool isSupported() const override { return _controller != nullptr; }
    std::string label() const override;
    std::string hint() const override;
    bool isHardware() const override { return true; }
    void rescan() override;

    const std::string& controllerName() const { return _name; }
    // The controller's values (m/s², its own axes) as a reading on the phone's axes.
    static AccelerometerReading fromController(const float values[3], std::int64_t timeMs);

protected:
private:
    void poll() override;
    void closeController();

    std::shared_ptr<GamepadSensorApi> _api;
    GamepadSensorApi::Handle _controller = nullptr;
    std::string _name;
    std::int64_t _lastScanMs = 0;
};

}  // namespace platform
